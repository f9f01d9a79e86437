#include "QNApplicationConfig.h"

#include "app/AppDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "meeting/chat/QNChatStyle.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

bool switchIsOn(const char* name) {
    const QVariant value = QNMeetingCenter::userDefaults(key(name));
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    return ok && number != 0;
}

}  // namespace

QNApplicationConfig& QNApplicationConfig::sharedInstance() {
    static QNApplicationConfig config;
    // Its settings live in the user defaults, which reset themselves.
    static const bool resettable =
        (nk::addTestReset("QNApplicationConfig", nk::TestResetKind::Singleton, [] {}), true);
    (void)resettable;
    return config;
}

QString QNApplicationConfig::oldDefaultServerIP() {
    const QString stored = nk::UserDefaults::standard().stringForKey(key(nk::appkeys::kOldDefaultServerIP));
    return stored.isEmpty() ? key(nk::appkeys::kOldDefaultServerIPValue) : stored;
}

void QNApplicationConfig::initlizeAllUserDefaultsConfigForKeyValues() {
    for (const char* name : {nk::appkeys::kNotifUserSystem, nk::appkeys::kNotifUserHandup,
                             nk::appkeys::kNotifChatPublic, nk::appkeys::kNotifChatPrivate})
        QNMeetingCenter::checkDefaults(key(name), QStringLiteral("1"));

    const QString serverIP = nk::UserDefaults::standard().stringForKey(key(nk::centerkeys::kServerIP));
    if (!serverIP.isEmpty() && serverIP == oldDefaultServerIP()) {
        QNMeetingCenter::resetDefaults(key(nk::centerkeys::kServerIP), QNMeetingUtility::defualtServerIP());
        QNMeetingCenter::resetDefaults(key(nk::centerkeys::kServerPort), QStringLiteral("443"));
        nk::log::write(QStringLiteral("[app] the old default server address moved to %1:443")
                          .arg(QNMeetingUtility::defualtServerIP()));
    }
}

bool QNApplicationConfig::isNotifUserSystem() const { return switchIsOn(nk::appkeys::kNotifUserSystem); }
bool QNApplicationConfig::isNotifUserHandup() const { return switchIsOn(nk::appkeys::kNotifUserHandup); }
bool QNApplicationConfig::isNotifChatPublic() const { return switchIsOn(nk::appkeys::kNotifChatPublic); }
bool QNApplicationConfig::isNotifChatPrivate() const { return switchIsOn(nk::appkeys::kNotifChatPrivate); }

QFont QNApplicationConfig::chatInputFontOfSize(double size) { return QNChatStyle::chatInputFontOfSize(size); }

void QNApplicationConfig::cleanAllParlonInfoWhenLogin(const QVariant&) {
    using namespace nk::appkeys;
    const auto put = [](const char* name, const char* value) {
        QNMeetingCenter::resetDefaults(key(name), QString::fromLatin1(value));
    };
    put(kDocPageScale, "10");
    for (const char* name : {kAnnoPenLineSize, kAnnoLineLineSize, kAnnoRectLineSize}) put(name, "3");
    put(kAnnoBrushLineSize, "6");
    for (const char* name : {kAnnoPenLineColor, kAnnoBrushLineColor, kAnnoLineLineColor, kAnnoRectLineColor,
                             kAnnoTextColor})
        put(name, "0");
    put(kAnnoTextFontSize, "12");
}
