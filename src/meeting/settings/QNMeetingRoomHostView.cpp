#include "meeting/settings/QNMeetingRoomHostView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "center/QuickLoginCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "util/QNDesUtility.h"

namespace {

QString credential(const char* key) { return nk::CredentialStore::standard().secret(QString::fromLatin1(key)); }

// The login answer's "hPcode" in the clear: the answer carries it encrypted
// with its "deskey" (plain when the answer has no key); null when absent or
// when it does not decrypt.
QString hostCodeOfAnswer(const QVariant& answer) {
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
    resetCachedPassword();
}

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
    constexpr qint64 kLaunchBits = 2 | 4 | 32 | 64;
    if ((QNMeetingDelegate::sharedInstance()->launcherState & kLaunchBits) == 0) {
        const QString login = credential(nk::settingskeys::kLoginPassword);
        if (!login.isEmpty() && login == h) m_hostPassword->setText(h);
    }
    const QString cached = credential(nk::settingskeys::kCachedHostPassword);
    if (!cached.isEmpty() && cached == h) m_hostPassword->setText(h);
}

void QNMeetingRoomHostView::textFieldDidChange(QNBaseTextField* field) {
    if (field == m_hostPassword) filterDigits(m_hostPassword, kMaxPasswordLength);
}

bool QNMeetingRoomHostView::constantTimeEquals(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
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
    if (center->isMyUserRoleOrganizer() || m_claiming) return;
    if (!checkNetworkReachable()) return;
    const QString typed = m_hostPassword->text();
    if (typed.isEmpty()) {
        showDismissWarningMessage(QStringLiteral("主持人密码不能为空，请先输入主持人密码"));
        return;
    }
    if (!checkInMeeting()) return;
    // Only a host login's answer carries "hPcode", and the service grants a
    // self-claim only soon after a host login under my name.
    const auto session = center->getUserSessionByID(center->myUserID());
    const QString myName = session ? session->userName() : QString();
    QPointer<QNMeetingRoomHostView> self(this);
    // One claim at a time; the answer may come at once.
    m_claiming = true;
    enterButton()->setEnabled(false);
    const bool sent = QuickLoginCalls::current().recontentLoginOperation(
        QNMeetingUtility::kClientTypeCheck, myName, typed,
        [self, typed](const QVariant& answer) {
            if (self) self->claimAnswered(typed, hostCodeOfAnswer(answer));
        },
        [self, typed](const QVariant&, qint64) {
            // A refused login is a password that is not the host's.
            if (self) self->claimAnswered(typed, QString());
        },
        [self](const QString&) {
            if (self) self->claimFailed(QStringLiteral("主持人密码获取错误，请重新入会并再次偿试"));
        });
    if (!sent && self && m_claiming) claimFailed(QStringLiteral("主持人密码获取错误，请重新入会并再次偿试"));
}

void QNMeetingRoomHostView::claimFailed(const QString& message) {
    m_claiming = false;
    enterButton()->setEnabled(true);
    showDismissWarningMessage(message);
}

void QNMeetingRoomHostView::claimAnswered(const QString& typed, const QString& hostCode) {
    m_claiming = false;
    enterButton()->setEnabled(true);
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 myID = center->myUserID();
    if (myID == 0) {
        showDismissWarningMessage(QString::fromUtf8(kNotInMeetingMessage));
        return;
    }
    if (hostCode.isEmpty()) {
        // An attendee login carries no host code: the text is not the host password.
        showDismissWarningMessage(QStringLiteral("主持人密码输入错误，请重新输入主持人密码"));
        return;
    }
    if (!constantTimeEquals(typed, hostCode)) {
        showDismissWarningMessage(QStringLiteral("主持人密码输入错误，请重新输入主持人密码"));
        return;
    }
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(nk::settingskeys::kCachedHostPassword), typed);
    // This meeting's host password is now known: the next opening prefills it.
    center->loginInfoDictionary().insert(QStringLiteral("hPcode"), hostCode);
    if (QNMeetingManager* manager = center->broadcastManager()) {
        manager->changeRoomHostWithUserID(myID);
        manager->setBroadcastInfo(QString::fromLatin1(nk::settingskeys::kRoomTransferHost), myID);
    }
    nk::log::write(QStringLiteral("[host] claimed the host role for %1").arg(myID));
    closeWindow();
}

void QNMeetingRoomHostView::cancelButtonDidPressed(QObject*) {
    returnCode = 0;
    closeWindow();
}
