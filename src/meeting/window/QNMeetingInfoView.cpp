/*
 * Shows the meeting's name and a masked password, both driven by two notifications: a successful
 * join reads the login dictionary of QNMeetingCenter, and my own leave empties the fields. Both
 * handlers go through the setters, which store the value first and then write to the line if it
 * exists. The share action takes the name and the link from the login dictionary again, but the
 * password from the stored member.
 */
#include "meeting/window/QNMeetingInfoView.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseTextField.h"
#include "util/NSContorlUtility.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QNBaseTextField* infoLine(QWidget* parent, double pointSize, const QColor& colour) {
    QNBaseTextField* field = MyCommonView::selectLabelWithRect(QRectF(), QString());
    QFont font = NSContorlUtility::systemFont(pointSize);
    // The label is made without a parent and adopted here. Qt hides a widget when its parent is
    // set, so show() has to come after setParent.
    font.setBold(true);
    field->setFont(font);
    field->setTextColor(colour);
    field->setText(QString());
    field->setParent(parent);
    field->show();
    return field;
}

// A missing key gives an empty string, so callers need no test for it.
QString textOf(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toString(); }

}  // namespace

QNMeetingInfoView::QNMeetingInfoView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
    installNotification();
}

// The handlers capture this, so the observers must be gone before the view is.
QNMeetingInfoView::~QNMeetingInfoView() { uninstallNotification(); }

void QNMeetingInfoView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_inputName = infoLine(this, 28, Qt::black);
    m_inputPassword = infoLine(this, 20, QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1.0f));
    layoutAllSubviews();
}

void QNMeetingInfoView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The base class's set-up runs before the lines are made, so a layout may find none. They are
    // made together, so one test serves both.
    if (!m_inputName) return;
    const QRectF b = bounds();
    // y up: the name 10 below the top edge, the password 8 below the name.
    m_inputName->setFrame(QRectF(0, b.height() - 10 - 42, b.width(), 42));
    // In a view 200 high the name starts at y = 148 and the password at y = 108, which leaves 8
    // between them.
    m_inputPassword->setFrame(QRectF(0, b.height() - 10 - 42 - 8 - 32, b.width(), 32));
}

void QNMeetingInfoView::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(QNNotificationName::didReceiveJoinResultSuccess), this,
                       [this](const nk::Notification& n) { broadcastManagerDidReceiveJoinResultSuccess(n); });
    center.addObserver(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor), this,
                       [this](const nk::Notification& n) { broadcastManagerDidSelfLeaveBroadcastFor(n); });
}

void QNMeetingInfoView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNMeetingInfoView::setMeetingName(const QString& name) {
    if (name != m_strMeetingName) m_strMeetingName = name;
    if (m_inputName) m_inputName->setText(m_strMeetingName);
}

void QNMeetingInfoView::setMeetingHostName(const QString& name) { m_strMeetingHost = name; }

// The mask has six stars whatever the password's length, so the line tells only whether there is
// one.
void QNMeetingInfoView::setMeetingPassword(const QString& password) {
    m_strMeetingPassword = password;
    if (m_inputPassword)
        m_inputPassword->setText(password.isEmpty() ? QString() : QStringLiteral("会议密码：******"));
}

void QNMeetingInfoView::broadcastManagerDidReceiveJoinResultSuccess(const nk::Notification&) {
    const QVariantMap login = QNMeetingCenter::sharedInstance()->loginInfoDictionary();
    setMeetingName(textOf(login, "confName"));
    setMeetingHostName(textOf(login, "hostName"));
    // The presence of gPcode decides, not its value: with the key there, pcode is not looked at.
    setMeetingPassword(login.contains(QStringLiteral("gPcode")) ? textOf(login, "gPcode") : textOf(login, "pcode"));
}

void QNMeetingInfoView::broadcastManagerDidSelfLeaveBroadcastFor(const nk::Notification&) {
    setMeetingName(QString());
    setMeetingHostName(QString());
    setMeetingPassword(QString());
}

void QNMeetingInfoView::shareMeetingInfoOnLongPressTap() {
    const QVariantMap login = QNMeetingCenter::sharedInstance()->loginInfoDictionary();
    // One arg call with three values fills the places in a single pass, so a "%2" inside a meeting
    // name stays as typed.
    const QString text = QStringLiteral("会议主题:%1\n会议链接:%2\n会议密码:%3\n")
                             .arg(textOf(login, "confName"), textOf(login, "shortUrl"), m_strMeetingPassword);
    auto* data = new QMimeData();
    data->setText(text);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    QNMeetingDelegate::sharedInstance()->showMainViewDismissAlert(QStringLiteral("复制会议链接成功"));
}
