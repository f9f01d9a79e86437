#pragma once
// The alert's content: the logo at the upper left, a bold blue message, a
// grey informative text under it and up to three buttons at the lower
// right. Its size follows from its texts and titles (alertSizeWithFrame).
// The answer (responesCode): -1000 default button, Return or keypad Enter;
// -1001 alternate; -1002 other; 0 Escape or a closed window. Each answer
// closes the window first, then tells the delegate. Unflipped. Main thread.

#include "ui/QNView.h"

#include <QPointer>

class MyStateButton;
class QNBaseLabel;
class QNBaseView;
class QNMeetingAlertView;

class QNAlertViewDelegate {
public:
    virtual ~QNAlertViewDelegate() = default;
    virtual void alertViewCancel(QNMeetingAlertView*) {}
    virtual void alertViewSelect(QNMeetingAlertView*, qint64) {}
};

class QNMeetingAlertView : public QNView {
    Q_OBJECT

public:
    QNMeetingAlertView(const QRectF& frame, const QString& message, const QString& informativeText,
                       const QString& defaultButton, const QString& alternateButton = QString(),
                       const QString& otherButton = QString(), QWidget* parent = nullptr);

    static double buttonWidth(const QString& title);
    static double alertWidthWith(const QRectF& frame, const QString& defaultButton, const QString& alternateButton,
                                 const QString& otherButton);
    static double alertHeightWith(const QRectF& frame, const QString& message, const QString& informativeText);
    static QSizeF alertSizeWithFrame(const QRectF& frame, const QString& message, const QString& informativeText,
                                     const QString& defaultButton, const QString& alternateButton,
                                     const QString& otherButton);
    static QFont messageFont();
    static QFont informativeFont();

    void installAllSubviews() override;
    void defaultButtonDidPressed(QObject* sender);
    void alternateButtonDidPressed(QObject* sender);
    void otherButtonDidPressed(QObject* sender);
    void cancelButtonDidPressed(QObject* sender);

    qint64 responesCode = 0;
    bool isActionKeyDownEvent = true;
    QString strMessage, strInformative, strDefault, strAlternate, strOther;
    void setMyDelegate(QNAlertViewDelegate* d) { m_delegate = d; }

    QNBaseView* iconLogoView() const { return m_logo; }
    QNBaseLabel* messageView() const { return m_message; }
    QNBaseLabel* informativeView() const { return m_informative; }
    MyStateButton* defaultButton() const { return m_default; }
    MyStateButton* alternateButton() const { return m_alternate; }
    MyStateButton* otherButton() const { return m_other; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(qint64 code, bool cancel);

    QNBaseView* m_logo = nullptr;
    QNBaseLabel* m_message = nullptr;
    QNBaseLabel* m_informative = nullptr;
    MyStateButton* m_default = nullptr;
    MyStateButton* m_alternate = nullptr;
    MyStateButton* m_other = nullptr;
    QNAlertViewDelegate* m_delegate = nullptr;
};
