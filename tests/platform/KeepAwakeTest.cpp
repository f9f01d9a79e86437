// The keep-awake piece against a private session bus (dbus-daemon started by
// the test) with a stand-in screen-saver service on its own thread.
#include "TestSupport.h"
#include "PrivateSessionBus.h"
#include "platform/KeepAwake.h"

#include <gtest/gtest.h>
#include <mutex>
#include <set>

namespace {

class FakeScreenSaver : public QObject {
    Q_OBJECT
public:
    std::mutex mutex;
    std::set<uint> held;
    uint next = 41;

public slots:
    uint Inhibit(const QString& app, const QString& reason) {
        (void)app;
        (void)reason;
        std::lock_guard<std::mutex> lock(mutex);
        held.insert(++next);
        return next;
    }
    void UnInhibit(uint cookie) {
        std::lock_guard<std::mutex> lock(mutex);
        held.erase(cookie);
    }
};

class KeepAwakeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.running()); }
    void startScreenSaver() {
        ASSERT_TRUE(bus.serve(&saver, QStringLiteral("org.freedesktop.ScreenSaver"),
                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                              QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    size_t heldCount() {
        std::lock_guard<std::mutex> lock(saver.mutex);
        return saver.held.size();
    }

    FakeScreenSaver saver;  // outlives the bus's service thread
    PrivateSessionBus bus;
};

}  // namespace

// The portal is absent on the test bus, so the screen-saver interface holds
// the inhibition; a second inhibit keeps the one held; release gives it back.
TEST_F(KeepAwakeTest, HoldsOneInhibitionThroughTheScreenSaverAndGivesItBack) {
    startScreenSaver();
    nk::KeepAwake keepAwake;
    ASSERT_TRUE(keepAwake.inhibit(QStringLiteral("meeting")));
    EXPECT_EQ(keepAwake.heldBy(), QStringLiteral("screensaver"));
    EXPECT_TRUE(keepAwake.inhibit(QStringLiteral("meeting")));
    EXPECT_EQ(heldCount(), 1u);

    keepAwake.release();
    EXPECT_FALSE(keepAwake.isInhibited());
    EXPECT_EQ(heldCount(), 0u);
    keepAwake.release();  // nothing held: no call

    ASSERT_TRUE(keepAwake.inhibit(QStringLiteral("again")));
    EXPECT_EQ(heldCount(), 1u);
}

// With no service on the bus, and with no bus at all, inhibit answers false,
// logs the missing service once per process and holds nothing.
TEST_F(KeepAwakeTest, WithoutAServiceAnswersFalseAndLogsOnce) {
    nk::test::LogCapture log;
    nk::KeepAwake keepAwake;
    EXPECT_FALSE(keepAwake.inhibit(QStringLiteral("meeting")));
    EXPECT_FALSE(keepAwake.isInhibited());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    EXPECT_FALSE(keepAwake.inhibit(QStringLiteral("meeting")));
    keepAwake.release();
    EXPECT_EQ(log.count(QStringLiteral("[keep-awake] no inhibit service")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[keep-awake] inhibited")), 0);
}

#include "KeepAwakeTest.moc"
