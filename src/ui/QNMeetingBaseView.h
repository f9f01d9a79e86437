#pragma once
// The content view every dialog derives from: a title bar with the title at
// the top, a tools row with "确定" and "取消" at the bottom, and a content area
// between them. OK (button, Return or keypad Enter) records -1000, Cancel
// (button or Escape) records 0; either then closes the window, whose
// controller ends a modal run or sheet. Unflipped (y up). Main thread.

#include "ui/QNView.h"

class MyStateButton;
class QNBaseLabel;
class QNBaseView;

class QNMeetingBaseView : public QNView {
    Q_OBJECT

public:
    explicit QNMeetingBaseView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    virtual void initAllVariable();
    virtual QString viewTitleString() const { return QStringLiteral("设置"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    virtual void enterButtonDidPressed(QObject* sender);
    virtual void cancelButtonDidPressed(QObject* sender);
    // Shows nothing here.
    void showAlertViewMessage(const QString&) {}

    bool isToolsAlginTop = false;
    bool isActionKeyDownEvent = true;
    qint64 returnCode = 0;
    double leftContainer = 30.0;

    QNBaseView* titleContainer() const { return m_titleContainer; }
    QNBaseLabel* labelTitle() const { return m_labelTitle; }
    QNBaseView* toolsContainer() const { return m_toolsContainer; }
    MyStateButton* enterButton() const { return m_enterButton; }
    MyStateButton* cancelButton() const { return m_cancelButton; }
    QNBaseView* containerView() const { return m_containerView; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QNBaseView* m_titleContainer = nullptr;
    QNBaseLabel* m_labelTitle = nullptr;
    QNBaseView* m_toolsContainer = nullptr;
    MyStateButton* m_enterButton = nullptr;
    MyStateButton* m_cancelButton = nullptr;
    QNBaseView* m_containerView = nullptr;
};
