/*
 * Exercises the stored settings of the application: seeding of the notification switches,
 * migration of the server address, the chat font's size rules and the reset of the document tools.
 * The tests write raw strings into the shared defaults store, call the configuration object and
 * then read the store, the getters or both. The store is the only channel between the two sides,
 * so what it holds before a call decides the result.
 */
#include "FirstState.h"
#include "app/AppDefaultsKeys.h"
#include "app/QNApplicationConfig.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

nk::UserDefaults& defaults() { return nk::UserDefaults::standard(); }
QString k(const char* name) { return QString::fromLatin1(name); }

class ApplicationConfigTest : public nk::test::FirstStateTest {
protected:
    // A reference to the process-wide object, not a copy made for each test, so whatever it holds
    // itself carries over from one test to the next.
    QNApplicationConfig& config = QNApplicationConfig::sharedInstance();
};

}  // namespace

// First start seeds every switch on; a switch the user turned off stays off;
// an unreadable value counts as off.
TEST_F(ApplicationConfigTest, SeedsMissingSwitchesAndKeepsStoredOnes) {
    // Both values are stored before seeding, so seeding meets keys that already exist. "0" is a
    // plain off, while "yes" is neither "0" nor "1", and both must read as false below.
    defaults().setString(k(nk::appkeys::kNotifChatPublic), QStringLiteral("0"));
    defaults().setString(k(nk::appkeys::kNotifChatPrivate), QStringLiteral("yes"));
    config.initlizeAllUserDefaultsConfigForKeyValues();
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kNotifUserSystem)), QStringLiteral("1"));
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kNotifUserHandup)), QStringLiteral("1"));
    EXPECT_TRUE(config.isNotifUserSystem());
    EXPECT_TRUE(config.isNotifUserHandup());
    EXPECT_FALSE(config.isNotifChatPublic());
    EXPECT_FALSE(config.isNotifChatPrivate());

    config.initlizeAllUserDefaultsConfigForKeyValues();  // a restart
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kNotifChatPublic)), QStringLiteral("0"));
    // The key goes and no seeding follows, so the getter must answer false. A switch is on by
    // default only because seeding stored "1", not because the getter assumes it.
    defaults().remove(k(nk::appkeys::kNotifUserSystem));
    EXPECT_FALSE(config.isNotifUserSystem());
}

// The old default address moves to the current one on port 443; a typed
// address, and no address, are left alone.
TEST_F(ApplicationConfigTest, MovesOnlyTheOldDefaultServerAddress) {
    struct Case {
        QString stored;
        QString port;
        QString expectedIP;
        QString expectedPort;
    };
    const QString old = QNApplicationConfig::oldDefaultServerIP();
    // In the first row 8443 becomes 443 along with the address. The second row keeps the same
    // 8443, which shows that the address decides the move and not the port. The third row checks
    // that seeding writes no address of its own.
    const Case cases[] = {
        {old, QStringLiteral("8443"), QNMeetingUtility::defualtServerIP(), QStringLiteral("443")},
        {QStringLiteral("meet.example.org"), QStringLiteral("8443"), QStringLiteral("meet.example.org"),
         QStringLiteral("8443")},
        {QString(), QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        // Clears what the previous row stored. The third row writes no key, so without this it
        // would read the address and port of the second.
        nk::resetAllForTests();
        // An empty field means the key is not written at all, so the third row covers a missing
        // key and not a stored empty string.
        if (!c.stored.isEmpty()) defaults().setString(k(nk::centerkeys::kServerIP), c.stored);
        if (!c.port.isEmpty()) defaults().setString(k(nk::centerkeys::kServerPort), c.port);
        config.initlizeAllUserDefaultsConfigForKeyValues();
        EXPECT_EQ(defaults().stringForKey(k(nk::centerkeys::kServerIP)), c.expectedIP) << c.stored.toStdString();
        EXPECT_EQ(defaults().stringForKey(k(nk::centerkeys::kServerPort)), c.expectedPort) << c.stored.toStdString();
    }
}

TEST_F(ApplicationConfigTest, ChatFontFallsBackToTwelvePixelsAndResetWritesTheDocumentTools) {
    for (double size : {0.0, -3.0}) EXPECT_EQ(QNApplicationConfig::chatInputFontOfSize(size).pixelSize(), 12);
    // A positive size below one pixel is raised to 1 and does not take the fallback of 12, which
    // is for zero and negative sizes.
    EXPECT_EQ(QNApplicationConfig::chatInputFontOfSize(0.3).pixelSize(), 1);
    const QFont font = QNApplicationConfig::chatInputFontOfSize(15);
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());

    // A value other than the expected 6 is stored first, so the check below proves that the reset
    // overwrites, where seeding would keep what it finds.
    defaults().setString(k(nk::appkeys::kAnnoBrushLineSize), QStringLiteral("9"));
    config.cleanAllParlonInfoWhenLogin();
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kDocPageScale)), QStringLiteral("10"));
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kAnnoRectLineSize)), QStringLiteral("3"));
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kAnnoBrushLineSize)), QStringLiteral("6"));
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kAnnoTextColor)), QStringLiteral("0"));
    EXPECT_EQ(defaults().stringForKey(k(nk::appkeys::kAnnoTextFontSize)), QStringLiteral("12"));
}
