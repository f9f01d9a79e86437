/*
 * Lets a participant claim the host role by typing the host password. OK sends a host login with
 * the typed text; the answer brings the meeting's host code, and only if that matches the text is
 * the manager asked for the role. The role arrives separately, so checkGranted looks for it right
 * after the request and at each user info update, while m_grantWait limits the wait. m_claiming
 * marks a claim from the login to its end, and the two m_granted strings hold the matched values
 * while the role is awaited.
 */
#include "meeting/settings/QNMeetingRoomHostView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "center/QuickLoginCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "util/QNDesUtility.h"

#include <QTimer>

namespace {

QString credential(const char* key) { return nk::CredentialStore::standard().secret(QString::fromLatin1(key)); }

// The login answer's "hPcode" in the clear: the answer carries it encrypted
// with its "deskey" (plain when the answer has no key); null when absent or
// when it does not decrypt.
QString hostCodeOfAnswer(const QVariant& answer) {
    // An answer that is not a map reads as an empty one, so the code comes out null and the claim
    // fails as a wrong password.
    const QVariantMap map = answer.toMap();
    const QString code = map.value(QStringLiteral("hPcode")).toString();
    const QString key = map.value(QStringLiteral("deskey")).toString();
    if (code.isEmpty() || key.isEmpty()) return code;
    return QNDesUtility::decryptUseDES(code, key);
}

}  // namespace

QNMeetingRoomHostView::QNMeetingRoomHostView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    m_hostPassword->setCallDelegate(this);
    // The delegate is already attached, so a prefilled password passes through textFieldDidChange
    // like a typed one.
    resetCachedPassword();
    m_grantWait = new QTimer(this);
    m_grantWait->setSingleShot(true);
    m_grantWait->setInterval(kGrantWaitMs);
    connect(m_grantWait, &QTimer::timeout, this, [this] { grantTimedOut(); });
    // Registered last, because checkGranted stops the timer, which must exist by then.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didUpdateUserInfoUpdateFlag), this,
        [this](const nk::Notification&) { checkGranted(); });
}

// The observer captures a bare this and must not outlive the pane.
QNMeetingRoomHostView::~QNMeetingRoomHostView() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNMeetingRoomHostView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    m_hostPassword = installSingleField(QStringLiteral("请输入主持人密码"));
    m_hostPassword->setIsSecure(true);
    layoutAllSubviews();
}

void QNMeetingRoomHostView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutSingleField(m_hostPassword);
}

void QNMeetingRoomHostView::resetCachedPassword() {
    const QString h = QNMeetingCenter::sharedInstance()->loginInfoDictionary().value(QStringLiteral("hPcode")).toString();
    if (h.isEmpty()) return;
    // The mask is 2 + 4 + 32 + 64 = 102, and a single one of these bits is enough to skip the
    // login password: a launcherState of 36 gives 36 & 102 = 36 and skips it, while 17 gives 0 and
    // lets it be compared.
    constexpr qint64 kLaunchBits = 2 | 4 | 32 | 64;
    if ((QNMeetingDelegate::sharedInstance()->launcherState & kLaunchBits) == 0) {
        const QString login = credential(nk::settingskeys::kLoginPassword);
        if (!login.isEmpty() && login == h) m_hostPassword->setText(h);
    }
    const QString cached = credential(nk::settingskeys::kCachedHostPassword);
    // The cached password is compared whatever the launch bits say. One kept from another meeting
    // differs from this meeting's code and stays out of the field.
    if (!cached.isEmpty() && cached == h) m_hostPassword->setText(h);
}

void QNMeetingRoomHostView::textFieldDidChange(QNBaseTextField* field) {
    if (field == m_hostPassword) filterDigits(m_hostPassword, kMaxPasswordLength);
}

bool QNMeetingRoomHostView::constantTimeEquals(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The loop covers the longer text and gathers all differences, so its length does not depend
    // on where the first one lies. "12" against "123" already differs here, as 2 ^ 3 = 1. Without
    // this term a text with a trailing zero byte would equal the one without it, since missing
    // bytes count as 0.
    unsigned diff = unsigned(x.size() ^ y.size());
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned cx = i < x.size() ? uchar(x[i]) : 0u;
        const unsigned cy = i < y.size() ? uchar(y[i]) : 0u;
        diff |= cx ^ cy;
    }
    return diff == 0;
}

void QNMeetingRoomHostView::enterButtonDidPressed(QObject*) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // A host has nothing to claim, and a press during a running claim is dropped.
    if (center->isMyUserRoleOrganizer() || m_claiming) return;
    if (!checkNetworkReachable()) return;
    const QString typed = m_hostPassword->text();
    if (typed.isEmpty()) {
        showDismissWarningMessage(QStringLiteral("主持人密码不能为空，请先输入主持人密码"));
        return;
    }
    if (!checkInMeeting()) return;
    // The service grants a self-claim only soon after a host login for the
    // name it admitted me under; a rename since changed only my shown name.
    QString loginName = center->joinedUserName();
    if (loginName.isEmpty()) {
        const auto session = center->getUserSessionByID(center->myUserID());
        loginName = session ? session->userName() : QString();
    }
    // The answer can come after the pane is gone; the QPointer is then null and the callbacks do
    // nothing. The typed text is captured by value, so the host code is compared with what was
    // sent and not with what the field holds by then.
    QPointer<QNMeetingRoomHostView> self(this);
    // One claim at a time; the answer may come at once.
    m_claiming = true;
    enterButton()->setEnabled(false);
    const bool sent = QuickLoginCalls::current().recontentLoginOperation(
        QNMeetingUtility::kClientTypeCheck, loginName, typed,
        [self, typed](const QVariant& answer) {
            if (self) self->claimAnswered(typed, hostCodeOfAnswer(answer));
        },
        [self](const QVariant& answer, qint64 errorCode) {
            if (self) self->claimRefused(answer, errorCode);
        },
        [self](const QString&) {
            if (self) self->claimFailed(QStringLiteral("主持人密码获取错误，请重新入会并再次偿试"));
        });
    // A callback may already have run inside the call and ended the claim or the pane. The failure
    // is reported only if the pane still exists and the claim is still open.
    if (!sent && self && m_claiming) claimFailed(QStringLiteral("主持人密码获取错误，请重新入会并再次偿试"));
}

// Every failed claim ends here, whether or not the wait had begun; stopping an idle timer does
// nothing. The typed text stays in the field for another try.
void QNMeetingRoomHostView::claimFailed(const QString& message) {
    m_claiming = false;
    m_grantWait->stop();
    m_grantedPassword.clear();
    m_grantedHostCode.clear();
    enterButton()->setEnabled(true);
    showDismissWarningMessage(message);
}

// The first source that has something to say wins: the answer's "msg", then the two password
// codes, then the general error text. Code 90002 with an empty "msg" gives the wrong-password
// message without asking errorMessage.
void QNMeetingRoomHostView::claimRefused(const QVariant& answer, qint64 errorCode) {
    // The service's own words when it gives them (too many tries, say); a
    // password that is no meeting's, or none, is the wrong host password.
    const QString said = answer.toMap().value(QStringLiteral("msg")).toString();
    if (!said.isEmpty()) {
        claimFailed(said);
        return;
    }
    constexpr qint64 kInvalidPassword = 90001, kWrongPassword = 90002;
    if (errorCode == kInvalidPassword || errorCode == kWrongPassword) {
        claimFailed(QStringLiteral("主持人密码输入错误，请重新输入主持人密码"));
        return;
    }
    const QString text = QuickLoginCalls::current().errorMessage(answer);
    claimFailed(text.isEmpty() ? QStringLiteral("主持人密码输入错误，请重新输入主持人密码") : text);
}

void QNMeetingRoomHostView::claimAnswered(const QString& typed, const QString& hostCode) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 myID = center->myUserID();
    if (myID == 0) {
        claimFailed(QString::fromUtf8(kNotInMeetingMessage));
        return;
    }
    // An attendee login carries no host code: the text is not the host password.
    if (hostCode.isEmpty() || !constantTimeEquals(typed, hostCode)) {
        claimFailed(QStringLiteral("主持人密码输入错误，请重新输入主持人密码"));
        return;
    }
    QNMeetingManager* manager = center->broadcastManager();
    if (!manager) {
        claimFailed(QStringLiteral("主持人密码获取错误，请重新入会并再次偿试"));
        return;
    }
    // The strings are stored and the timer started before the request goes out. checkGranted
    // ignores a grant while the host code is empty, and a grant that comes at once must find a
    // timer it can stop.
    m_grantedPassword = typed;
    m_grantedHostCode = hostCode;
    m_grantWait->start();
    nk::log::write(QStringLiteral("[host] asking the service for the host role for %1").arg(myID));
    manager->changeRoomHostWithUserID(myID);
    // The service may have answered already.
    checkGranted();
}

void QNMeetingRoomHostView::checkGranted() {
    // User info updates also come outside a claim and before the password has been matched; those
    // are ignored. A second call after success ends here too.
    if (!m_claiming || m_grantedHostCode.isEmpty()) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->isMyUserRoleOrganizer()) return;
    // The claim is closed before anything is stored or sent, so an update set off by the steps
    // below finds m_claiming false and returns.
    m_grantWait->stop();
    m_claiming = false;
    const qint64 myID = center->myUserID();
    // Stored only now that the role is mine, so a password that won no role is not cached.
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(nk::settingskeys::kCachedHostPassword),
                                              m_grantedPassword);
    // This meeting's host password is now known: the next opening prefills it.
    center->loginInfoDictionary().insert(QStringLiteral("hPcode"), m_grantedHostCode);
    m_grantedPassword.clear();
    m_grantedHostCode.clear();
    if (QNMeetingManager* manager = center->broadcastManager())
        manager->setBroadcastInfo(QString::fromLatin1(nk::settingskeys::kRoomTransferHost), myID);
    nk::log::write(QStringLiteral("[host] the service gave me (%1) the host role").arg(myID));
    closeWindow();
}

void QNMeetingRoomHostView::grantTimedOut() {
    // A timeout that comes after the claim has ended is dropped.
    if (!m_claiming) return;
    nk::log::write(QStringLiteral("[host] the service gave me no host role"));
    claimFailed(QString::fromUtf8(kGrantRefusedMessage));
}

// Closing does not end a running claim: m_claiming and the timer are left alone, so a role that
// arrives later is still taken up by checkGranted.
void QNMeetingRoomHostView::cancelButtonDidPressed(QObject*) {
    returnCode = 0;
    closeWindow();
}
