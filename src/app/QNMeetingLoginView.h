#pragma once
// The login window's form: the participant name, the meeting password and the
// join button "快速入会". It prefills both fields from the last login, keeps
// the name to 30 UTF-16 code units and the password to at most 15 digits,
// and turns Return or Enter in either field into a press of the join button.
// Not flipped (y up). Main thread.

#include "ui/QNTextFieldDelegate.h"
#include "ui/QNView.h"

class MyStateButton;
class QNBaseTextField;

class QNMeetingLoginView : public QNView, public QNTextFieldDelegate, public QNTextFieldEventDelegate {
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 30;
    static constexpr int kMaxPasswordDigits = 15;

    explicit QNMeetingLoginView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isFlipped() const override { return false; }
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    double sizeScale() const { return m_sizeScale; }
    // Stores the factor and lays the form out again at once.
    void setSizeScale(double scale);

    MyStateButton* loginButton() const { return m_loginButton; }
    QNBaseTextField* userName() const { return m_userName; }
    QNBaseTextField* userPassword() const { return m_userPassword; }

    // The decimal digits '0' to '9' of the text, in order.
    static QString getStringIsNumber(const QString& text);

    // The input rules, after every change of a field's text.
    void textFieldDidChange(QNBaseTextField* field) override;
    // Return or keypad Enter released in a field presses the join button.
    bool keyUp(QNBaseTextField* field, QKeyEvent* event) override;

    // Puts the stored name and password into the fields; nothing calls it.
    void resetToCachedUserLoginInfo();

protected:
    // The join button takes the keyboard when the form first shows: a
    // centred field that held it would hide its hint until it lost it.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void pressLoginButton();

    double m_sizeScale = 0;
    bool m_shownOnce = false;
    MyStateButton* m_loginButton = nullptr;
    QNBaseTextField* m_userName = nullptr;
    QNBaseTextField* m_userPassword = nullptr;
};
