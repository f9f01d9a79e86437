#include "QNBaseLoginHelper.h"

#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "util/Trim.h"

#include <QAbstractButton>
#include <QWidget>

namespace {

constexpr char kLoginPassword[] = "loginPassword";

void writeSetting(const char* key, const QString& value) {
    nk::UserDefaults::standard().setString(QString::fromLatin1(key), value);
}

}  // namespace

QNBaseLoginHelper::QNBaseLoginHelper() { init(); }

QNBaseLoginHelper::~QNBaseLoginHelper() = default;

bool QNBaseLoginHelper::fastLoginButtonPress(QAbstractButton* sender, const QString& name, const QString& password) {
    const QString trimmed = Trim::trimRightWhitespaceAndNewline(Trim::trimLeftWhitespaceAndNewline(name));
    if (trimmed.isEmpty()) {
        alertNotice(QStringLiteral("用户名不能为空，请输入用户名"));
        return false;
    }
    if (password.isEmpty()) {
        alertNotice(QStringLiteral("会议密码不能为空，请输入会议密码"));
        return false;
    }
    if (sender) sender->setEnabled(false);
    userName = trimmed;
    userPassword = password;
    return callfastLoginButtonOnClick(sender);
}

void QNBaseLoginHelper::showProgress(bool visible) {
    if (progressIndicator) progressIndicator->setVisible(visible);
}

bool QNBaseLoginHelper::callfastLoginButtonOnClick(QAbstractButton*) {
    isLoading = true;
    showProgress(true);
    showWindowStateLabel(QStringLiteral("连接到会议服务器"), 0);
    // The form shows what was typed last time.
    writeSetting(nk::centerkeys::kLoginUserName, userName);
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(kLoginPassword), userPassword);
    sendQuickLogin(QNMeetingUtility::serverIPString(), QNMeetingUtility::serverPortString());
    return true;
}

void QNBaseLoginHelper::resetToCachedNetworkInfo(const QVariant&) {
    writeSetting(nk::centerkeys::kServerIP, QNMeetingUtility::defualtServerIP());
    writeSetting(nk::centerkeys::kServerPort, QStringLiteral("443"));
}

void QNBaseLoginHelper::failedHideJoinMeetingView(const QVariant& object) {
    if (loginButton) loginButton->setEnabled(true);
    QNBaseLoginEvent::failedHideJoinMeetingView(object);
}

void QNBaseLoginHelper::successHideJoinMeetingView(const QVariant& object) {
    if (loginButton) loginButton->setEnabled(false);
    QNBaseLoginEvent::successHideJoinMeetingView(object);
}
