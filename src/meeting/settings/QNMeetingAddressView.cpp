/*
 * Fills two text fields from the stored server settings, restricts what is typed into them and
 * writes them back through QNMeetingUtility. OK runs its tests from the simplest to the strictest,
 * and the first failure shows its message and leaves the dialog open with nothing saved. Restoring
 * the defaults skips these tests and stores at once, so a later cancel does not bring the former
 * values back.
 */
#include "meeting/settings/QNMeetingAddressView.h"

#include "bridge/VLInitHelper.h"
#include "center/QNMeetingUtility.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"

QNMeetingAddressView::QNMeetingAddressView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    // The stored texts were set before the filters apply: they show as stored.
    m_myServerIP->setCallDelegate(this);
    m_myServerPort->setCallDelegate(this);
}

// The fields are deleted with the widget tree, after this destructor has run, so they must not
// keep a pointer to this pane as their delegate.
QNMeetingAddressView::~QNMeetingAddressView() {
    if (m_myServerIP) m_myServerIP->setCallDelegate(nullptr);
    if (m_myServerPort) m_myServerPort->setCallDelegate(nullptr);
}

void QNMeetingAddressView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    const QRectF cancel = cancelButton()->frame();
    // Places the button left of cancel with a gap of 30: for a cancel button at x 350 and 80 wide,
    // it starts at 240.
    const QRectF frame(cancel.x() - cancel.width() - 30, cancel.y(), cancel.width(), cancel.height());
    m_defualtButton = MyCommonView::normalButtonWithRect(frame, QStringLiteral("恢复默认"));
    m_defualtButton->setParent(toolsContainer());
    m_defualtButton->setFrame(frame);
    m_defualtButton->setTarget(this, [this](QNBaseButton* b) { defualtButtonDidPressed(b); });
    m_defualtButton->show();

    QNBaseView* content = containerView();
    m_myServerLabel = MyCommonView::stringLabelWithRect(QRectF(), QStringLiteral("服务器地址："));
    m_myServerLabel->setParent(content);
    m_myServerIP = MyCommonView::textFieldWithRect(QRectF(), QNMeetingUtility::defualtServerIP());
    m_myServerIP->setParent(content);
    m_myServerIP->setText(QNMeetingUtility::serverIPString());
    m_myPortLabel = MyCommonView::stringLabelWithRect(QRectF(), QStringLiteral("服务器端口："));
    m_myPortLabel->setParent(content);
    m_myServerPort = MyCommonView::textFieldWithRect(QRectF(), QNMeetingUtility::defualtServerPort());
    m_myServerPort->setParent(content);
    m_myServerPort->setText(QNMeetingUtility::serverPortString());
    for (QWidget* w : {static_cast<QWidget*>(m_myServerLabel), static_cast<QWidget*>(m_myServerIP),
                       static_cast<QWidget*>(m_myPortLabel), static_cast<QWidget*>(m_myServerPort)})
        w->show();
    layoutAllSubviews();
}

void QNMeetingAddressView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutWorkSubviews();
}

void QNMeetingAddressView::layoutWorkSubviews() {
    // The port field is created last, so once it exists the other three do too. An earlier layout
    // has nothing to place.
    if (!m_myServerPort) return;
    const double W = containerView()->frame().width(), H = containerView()->frame().height();
    // The y axis points up, so rows are measured down from H. With H = 100 the address field
    // covers 74 to 100 and the port field 26 to 52; each label shares its field's upper edge.
    m_myServerLabel->setFrame(QRectF(0, H - 24, 130, 24));
    m_myServerIP->setFrame(QRectF(130, H - 26, W - 130, 26));
    m_myPortLabel->setFrame(QRectF(0, H - 72, 130, 24));
    m_myServerPort->setFrame(QRectF(130, H - 74, W - 130, 26));
}

bool QNMeetingAddressView::stringIsNumber(const QString& text) {
    // The text is all digits when filtering drops nothing: "12a4" keeps three of four characters
    // and fails. The filter alone would pass an empty text, hence the first test.
    return !text.isEmpty() && getStringIsNumber(text).size() == text.size();
}

void QNMeetingAddressView::textFieldDidChange(QNBaseTextField* field) {
    if (field == m_myServerIP) limitLength(m_myServerIP, kMaxAddressLength);
    else if (field == m_myServerPort) filterDigits(m_myServerPort, kMaxPortLength);
}

void QNMeetingAddressView::defualtButtonDidPressed(QObject*) {
    QNMeetingUtility::setServerIP(QNMeetingUtility::defualtServerIP());
    m_myServerIP->setText(QNMeetingUtility::defualtServerIP());
    QNMeetingUtility::setServerPort(QNMeetingUtility::defualtServerPort());
    m_myServerPort->setText(QNMeetingUtility::defualtServerPort());
}

void QNMeetingAddressView::enterButtonDidPressed(QObject*) {
    const QString address = m_myServerIP->text();
    if (address.isEmpty()) {
        showDismissWarningMessage(QStringLiteral("服务器地址不能为空，请先输入服务器地址"));
        return;
    }
    const QString port = m_myServerPort->text();
    if (port.isEmpty()) {
        showDismissWarningMessage(QStringLiteral("服务器端口不能为空，请先输入服务器端口"));
        return;
    }
    // Typing is filtered, but a stored port is shown unfiltered, so it can still hold other
    // characters here.
    if (!stringIsNumber(port)) {
        showDismissWarningMessage(QStringLiteral("服务器端口内容错误，请输入服务器端口为纯数字"));
        return;
    }
    // Port 0 reaches no service; the requests refuse it, so it is not saved.
    bool ok = false;
    // For the same reason the text may be longer than 10 digits; ok turns false when the number
    // doesn't fit 64 bits.
    const qint64 value = port.toLongLong(&ok);
    if (!ok || value < 1 || value > 65535) {
        showDismissWarningMessage(QStringLiteral("服务器端口范围错误，请输入服务器端口(1-65535)"));
        return;
    }
    // Saved only when every request to the service can use it.
    if (!VLInitHelper::isValidDomain(address + QLatin1Char(':') + port)) {
        showDismissWarningMessage(QStringLiteral("服务器地址格式错误，请输入主机名或IP地址"));
        return;
    }
    // Both values are written only after every test has passed, so a refused entry never leaves a
    // new address beside an old port. The port is saved as typed, not as the parsed number.
    QNMeetingUtility::setServerIP(address);
    QNMeetingUtility::setServerPort(port);
    closeWindow();
}

void QNMeetingAddressView::cancelButtonDidPressed(QObject*) {
    returnCode = 0;
    closeWindow();
}
