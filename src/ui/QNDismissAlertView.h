#pragma once
// A toast: a one-line message in a translucent rounded box laid over its
// control view, fading in, staying, fading out and removing itself; its
// close button ends it early. It follows its control view's size. Timings
// run on QNMessageClock. Main thread.

#include "ui/QNBaseView.h"

#include <QFont>
#include <QPointer>

class QNBaseButton;
class QNBaseLabel;

class QNDismissAlertView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNDismissAlertView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNDismissAlertView() override;

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    bool isTopMode = false;
    bool isBottomMode = false;
    bool isCallFadeOut() const { return m_isCallFadeOut; }
    double topSpace = 0;
    double verticalAt = 0.5;
    QWidget* controlView() const { return m_controlView.data(); }
    void setControlView(QWidget* view);
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setTextFont(const QFont* font);
    void setTextColor(const QColor& color);
    QNBaseLabel* textLabel() const { return m_textLabel; }
    QNBaseButton* closeButton() const { return m_closeButton; }

    void closeButtonDidPress(QObject* sender);
    void fadeOutAway();
    void remove();
    void layoutMyViewByParentViewDidChangeSize();
    // Remembers the pending timed fade-out so that the close button cancels it.
    void setPendingFadeOut(quint64 id) { m_pendingFadeOut = id; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fadeTo(double seconds);

    bool m_isCallFadeOut = false;
    QPointer<QWidget> m_controlView;
    QString m_text;
    QNBaseLabel* m_textLabel = nullptr;
    QNBaseButton* m_closeButton = nullptr;
    quint64 m_pendingFadeOut = 0;
};
