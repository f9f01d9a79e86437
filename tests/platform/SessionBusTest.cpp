// Where the session bus is looked for, and that without one no caller makes
// libdbus start a bus: the keep-awake and the notices answer false and fork
// nothing (a bus auto-launched from a many-threaded process may leave the
// connect waiting for good on a child stopped before its exec).
#include "NoSessionBus.h"
#include "platform/KeepAwake.h"
#include "platform/SessionBus.h"
#include "platform/UserNotifications.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(SessionBus, TheAddressComesFromTheEnvironmentElseTheRuntimeFoldersSocketElseThereIsNone) {
    NoSessionBus none;
    EXPECT_EQ(nk::existingSessionBusAddress(), QString());
    const QString socket = none.runtimeDir() + QStringLiteral("/bus");
    QFile marker(socket);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(nk::existingSessionBusAddress(), QStringLiteral("unix:path=") + socket);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/other");
    EXPECT_EQ(nk::existingSessionBusAddress(), QStringLiteral("unix:path=/run/user/1000/other"));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(nk::existingSessionBusAddress(), QString());
}

TEST(SessionBus, WithoutABusTheKeepAwakeAndTheNoticesStartNothing) {
    NoSessionBus none;
    const int before = NoSessionBus::forks();
    ASSERT_GE(before, 0);
    nk::KeepAwake keepAwake;
    EXPECT_FALSE(keepAwake.inhibit(QStringLiteral("meeting")));
    nk::UserNotifications notices;
    EXPECT_FALSE(notices.deliver(QStringLiteral("title"), QStringLiteral("body")));
    EXPECT_EQ(NoSessionBus::forks(), before);
}

}  // namespace
