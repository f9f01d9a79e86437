/*
 * Holds the name field, the password field and the login button. The fields start with the stored
 * name and password, and this view then becomes their delegate, so that it can trim what is typed
 * and react to Return. Every Return ends in the login button's action, which the view controller
 * supplies, so keyboard and mouse start a join the same way.
 */
#include "QNMeetingLoginView.h"

#include "center/CenterDefaultsKeys.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"
#include "util/MyColorConfig.h"
#include "util/TextCut.h"

#include <QKeyEvent>
#include <QtMath>

namespace {

// The key of the password in the credential store, read both at build time and on reset; under
// another key a stored password would no longer be found.
constexpr char kLoginPassword[] = "loginPassword";

QColor deviceRGB(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(r, g, b, a); }

// Makes a field with fully round ends: the radius of 14 is half the height of 28, so the two
// belong together. The width stays 0 until layoutAllSubviews sets it. The empty left and right
// views take up room at the two ends.
QNBaseTextField* makeField(QWidget* parent, const QString& placeholder, const QSizeF& sideSize) {
    auto* field = new QNBaseTextField(QRectF(0, 0, 0, 28), parent);
    field->setXRadius(14);
    field->setYRadius(14);
    field->setBorderStyle(1);
    field->setIsDrawFill(true);
    field->setIsDrawStroke(true);
    field->setRectStroke(deviceRGB(0.6, 0.6, 0.6));
    field->setDrawFocusRingMask(true);
    field->setFocusRingColor(deviceRGB(55 / 255.0, 95 / 255.0, 180 / 255.0, 159 / 255.0));
    field->setTextColor(deviceRGB(0.4, 0.4, 0.4));
    field->setAlignment(Qt::AlignCenter);
    QFont font = field->font();
    font.setPointSizeF(13);
    field->setFont(font);
    field->setPlaceholder(placeholder);
    field->setText(QString());
    for (const bool left : {true, false}) {
        auto* side = new QWidget(field);
        side->resize(sideSize.toSize());
        if (left)
            field->setLeftView(side);
        else
            field->setRightView(side);
    }
    field->setCanSetFirstResponder(false);
    // A click or Tab gives the field the keyboard.
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

}  // namespace

QNMeetingLoginView::QNMeetingLoginView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setWantsLayer(true);
    installAllSubviews();
    // Possible only now that the fields exist. It also means the stored texts were set before this
    // view became a delegate.
    m_userName->setCallDelegate(this);
    m_userPassword->setCallDelegate(this);
    m_userName->setEventDelegate(this);
    m_userPassword->setEventDelegate(this);
    setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(m_userName, m_userPassword);
    QWidget::setTabOrder(m_userPassword, m_loginButton);
}

// On the first show the login button takes the keyboard rather than a text field. Later shows,
// such as after an abandoned join, leave the focus alone.
void QNMeetingLoginView::showEvent(QShowEvent* event) {
    QNView::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    m_loginButton->setFocus(Qt::OtherFocusReason);
}

void QNMeetingLoginView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    const QString storedName =
        nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::centerkeys::kLoginUserName));
    const QString storedPassword = nk::CredentialStore::standard().secret(QString::fromLatin1(kLoginPassword));

    m_userName = makeField(this, QStringLiteral("参会姓名"), QSizeF(8, 1));
    // An empty stored value is skipped and the placeholder remains.
    if (!storedName.isEmpty()) m_userName->setText(storedName);
    m_userPassword = makeField(this, QStringLiteral("参会密码"), QSizeF(8, 8));
    // The meeting password is a secret: it is never shown in the clear.
    m_userPassword->setIsSecure(true);
    if (!storedPassword.isEmpty()) m_userPassword->setText(storedPassword);

    m_loginButton = MyCommonView::defualtButtonWithRect(QRectF(0, 0, 0, 28), QStringLiteral("快速入会"));
    m_loginButton->setParent(this);
    m_loginButton->setIsDrawStepSpace(false);
    QFont font = m_loginButton->font();
    font.setPointSizeF(14);
    m_loginButton->setFont(font);
    m_loginButton->setFontColor(QColor(238, 238, 238));
    const QColor blue(16, 95, 172);
    m_loginButton->setRectFill(blue);
    m_loginButton->setRectStroke(blue);
    const QColor hover = MyColorConfig::getScaleColor(QColor(3, 100, 189), 1.0f);
    m_loginButton->setOverFill(hover);
    m_loginButton->setOverStroke(hover);
    m_loginButton->setFocusPolicy(Qt::StrongFocus);
    m_loginButton->setTarget(this, [](QNBaseButton*) {});  // the view controller points it at the join
    m_loginButton->show();
    layoutAllSubviews();
}

void QNMeetingLoginView::setSizeScale(double scale) {
    m_sizeScale = scale;
    layoutAllSubviews();
}

void QNMeetingLoginView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The button is the last child to be created, so while it is missing a layout has nothing
    // complete to place.
    if (!m_loginButton) return;
    const double W = bounds().width();
    const double H = bounds().height();
    const double limit = 360 * m_sizeScale;
    // At most 360 scaled units and never wider than the view; a NaN limit gives the full width.
    // With a view 358.4 wide and scale 0.7 the controls are 252 wide at x 53.2.
    const double w = qIsNaN(limit) ? W : std::min(W, limit);
    const double x = (W - w) / 2;
    // With a height of 200 the three controls start at 152, 104 and 54, which leaves gaps of 20
    // between them.
    m_userName->setFrame(QRectF(x, H - 48, w, 28));
    m_userPassword->setFrame(QRectF(x, H - 96, w, 28));
    m_loginButton->setFrame(QRectF(x, H - 146, w, 30));
}

// Keeps only the ASCII digits 0 to 9, in their order; digits of other scripts are dropped, which
// QChar::isDigit would accept. "a1b2" gives "12".
QString QNMeetingLoginView::getStringIsNumber(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    return digits;
}

// Trims the name by length and the password to digits, and writes back only when something
// changes. If setText reports a change again, the second pass finds a text within the rules and
// returns.
void QNMeetingLoginView::textFieldDidChange(QNBaseTextField* field) {
    // The caret stays after the characters typed so far, so that typing
    // goes on where it was.
    const QString text = field->text();
    const int caret = field->cursorPosition();
    if (field == m_userName) {
        if (text.size() <= kMaxNameLength) return;
        // A character of two code units at the cut stays out whole.
        const QString kept = nk::leftWholeCharacters(text, kMaxNameLength);
        field->setText(kept);
        // The old caret position may lie beyond the shortened text, so it is limited to the new
        // end.
        field->setCursorPosition(std::min<int>(caret, kept.size()));
    } else if (field == m_userPassword) {
        // Filtered before it is cut, so that dropped characters do not use up the limit.
        const QString digits = getStringIsNumber(text).left(kMaxPasswordDigits);
        if (digits == text) return;
        field->setText(digits);
        // The caret goes after as many digits as stood before it: "12a3" with the caret at 3
        // becomes "123" with the caret at 2.
        field->setCursorPosition(std::min<int>(getStringIsNumber(text.left(caret)).size(), digits.size()));
    }
}

void QNMeetingLoginView::pressLoginButton() {
    if (m_loginButton) m_loginButton->callInvokeAction(nullptr);
}

// Answers false only for a Return or keypad Enter that it has turned into a button press; other
// keys get true.
bool QNMeetingLoginView::keyUp(QNBaseTextField* field, QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && (field == m_userName || field == m_userPassword)) {
        pressLoginButton();
        return false;
    }
    return true;
}

// Serves Return while the form itself has the keyboard, as it does after a click on the
// background.
void QNMeetingLoginView::keyPressEvent(QKeyEvent* event) {
    QNView::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) pressLoginButton();
}

void QNMeetingLoginView::mousePressEvent(QMouseEvent* event) {
    QNView::mousePressEvent(event);
    // A click on the background takes the keyboard away from a field.
    if (m_userName->hasFocus() || m_userPassword->hasFocus()) setFocus(Qt::MouseFocusReason);
}

// Puts the stored values back into the fields. A value that is not stored leaves its field as it
// is, including text the user has typed.
void QNMeetingLoginView::resetToCachedUserLoginInfo() {
    const QString name = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::centerkeys::kLoginUserName));
    const QString password = nk::CredentialStore::standard().secret(QString::fromLatin1(kLoginPassword));
    if (!name.isEmpty()) m_userName->setText(name);
    if (!password.isEmpty()) m_userPassword->setText(password);
}
