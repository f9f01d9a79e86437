// The watcher's classification of logind and screen-saver events, and its
// subscription on a private session bus with a stand-in screen saver.

#include "app/QNWatcherHandler.h"

#include "../platform/NoSessionBus.h"
#include "../platform/PrivateSessionBus.h"
#include "TestSupport.h"

#include <QDBusArgument>
#include <gtest/gtest.h>

namespace {

// The name is worked out from interface, member and arguments alone, so no bus is needed. An empty
// name means that the event is ignored, as with PrepareForShutdown(false).
TEST(WatcherHandler, BusEventsAreClassifiedUnderTheirNotificationNames) {
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    // PropertiesChanged carries the interface whose properties changed, the changed values and the
    // names of invalidated ones. The interface that counts is this first argument, not the one the
    // signal is sent on, so Active of org.example.Other gives no name.
    const auto activeChange = [&](const QVariantMap& changed) {
        return QVariantList{session, changed, QStringList()};
    };
    // Short argument lists are covered too: PropertiesChanged without its map gives no name, and
    // ActiveChanged without its flag is taken as false, so it reads as didstop.
    const struct {
        QString interface;
        const char* member;
        QVariantList arguments;
        const char* name;
        bool workspace;
    } cases[] = {
        {manager, "PrepareForSleep", {true}, "NSWorkspaceWillSleepNotification", true},
        {manager, "PrepareForSleep", {false}, "NSWorkspaceDidWakeNotification", true},
        {manager, "PrepareForShutdown", {true}, "NSWorkspaceWillPowerOffNotification", true},
        {manager, "PrepareForShutdown", {false}, "", false},
        {session, "Lock", {}, "com.apple.screenIsLocked", false},
        {session, "Unlock", {}, "com.apple.screenIsUnlocked", false},
        {properties, "PropertiesChanged", activeChange({{QStringLiteral("Active"), true}}),
         "NSWorkspaceSessionDidBecomeActiveNotification", true},
        {properties, "PropertiesChanged", activeChange({{QStringLiteral("Active"), false}}),
         "NSWorkspaceSessionDidResignActiveNotification", true},
        {properties, "PropertiesChanged", activeChange({{QStringLiteral("IdleHint"), true}}), "", false},
        {properties, "PropertiesChanged", {QStringLiteral("org.example.Other"), QVariantMap{{"Active", true}}}, "",
         false},
        {properties, "PropertiesChanged", {session}, "", false},
        {saver, "ActiveChanged", {true}, "com.apple.screensaver.didstart", false},
        {saver, "ActiveChanged", {false}, "com.apple.screensaver.didstop", false},
        {saver, "ActiveChanged", {}, "com.apple.screensaver.didstop", false},
        {manager, "SessionNew", {}, "", false},
    };
    QNWatcherHandler handler;
    for (const auto& c : cases) {
        const QString name =
            QNWatcherHandler::notificationNameForSignal(c.interface, QLatin1String(c.member), c.arguments);
        EXPECT_EQ(name, QLatin1String(c.name)) << c.member;
        if (name.isEmpty()) continue;
        // The lookups return an index, or -1 for an unknown name, and each name in the table
        // belongs to exactly one of the two lists. Index 0 is a hit, as AppleSystemUIModeChanged
        // shows below, so the test is >= 0.
        EXPECT_EQ(handler.allWorkspaceNotification(name) >= 0, c.workspace) << c.name;
        EXPECT_EQ(handler.allDistributedNotification(name) >= 0, !c.workspace) << c.name;
    }
    EXPECT_EQ(handler.allDistributedNotification(QStringLiteral("AppleSystemUIModeChanged")), 0);
    EXPECT_EQ(handler.allWorkspaceNotification(QStringLiteral("com.apple.screenIsLocked")), -1);
}

// Needs no members: it is there to be registered under the screen saver's name and path, and the
// signal itself is sent by the bus helper.
class StandInScreenSaver : public QObject {};

TEST(WatcherHandler, ObservesTheSessionScreenSaverUntilUninstalled) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    StandInScreenSaver saver;
    // Served before the handler is installed, so the name already has an owner when the handler
    // subscribes.
    ASSERT_TRUE(bus.serve(&saver, QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver")));

    QNWatcherHandler handler;
    handler.installWatcherHandler();
    ASSERT_TRUE(handler.isObserving());
    EXPECT_TRUE(handler.isCallOnDispatchQueue());
    ASSERT_TRUE(bus.emitSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                               QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), {true}));
    // The signal crosses the bus and arrives asynchronously, so the name is polled for instead of
    // being read once.
    EXPECT_TRUE(nk::test::waitFor([&] { return handler.lastNotificationName() == "com.apple.screensaver.didstart"; }));

    handler.uninstallWatcherHandler();
    EXPECT_FALSE(handler.isObserving());
}

// Without a session bus the watcher observes what the system bus has and
// starts nothing to make a session bus.
TEST(WatcherHandler, WithoutASessionBusStartsNothing) {
    NoSessionBus none;
    // The count is taken once the session bus is out of reach and before the handler exists, so
    // any process forked by the installation raises it. A negative count would mean that there is
    // nothing to compare with.
    const int before = NoSessionBus::forks();
    ASSERT_GE(before, 0);
    QNWatcherHandler handler;
    handler.installWatcherHandler();
    EXPECT_EQ(NoSessionBus::forks(), before);
    handler.uninstallWatcherHandler();
}

}  // namespace
