// User notifications against a stand-in notification service on a private
// session bus: a new notice replaces the one shown, close takes it away, a
// click on it is reported, and without a service nothing is shown.
#include "PrivateSessionBus.h"
#include "platform/UserNotifications.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

// Stands in for the desktop's service and writes each call as one line of text. The slots run on
// the bus's service thread, so the list is guarded by the mutex and the test takes it before
// reading.
class FakeNotifications : public QObject {
    Q_OBJECT
public:
    std::mutex mutex;
    QStringList calls;
    // The first notice gets 7, an id that cannot be confused with 0, which stands for no notice.
    uint next = 6;

public slots:
    // Qt derives the D-Bus signature from these parameter types, so the unnamed ones have to stay
    // even though nothing reads them.
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        std::lock_guard<std::mutex> lock(mutex);
        // A replacing call keeps its id: replaces 0 gives a new one, 7, and replaces 7 gives 7
        // again.
        const uint id = replaces ? replaces : ++next;
        calls << QStringLiteral("Notify %1 %2 %3 %4 -> %5").arg(app).arg(replaces).arg(summary, body).arg(id);
        return id;
    }
    void CloseNotification(uint id) {
        std::lock_guard<std::mutex> lock(mutex);
        calls << QStringLiteral("Close %1").arg(id);
    }
};

}  // namespace

TEST(UserNotifications, ReplacesClosesAndReportsAClick) {
    FakeNotifications service;  // outlives the bus's service thread
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    ASSERT_TRUE(bus.serve(&service, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"),
                          QStringLiteral("org.freedesktop.Notifications")));
    int clicks = 0;
    {
        nk::UserNotifications notices;
        // The lambda writes to clicks by reference; clicks is declared outside the block so that
        // it outlives the sender.
        QObject::connect(&notices, &nk::UserNotifications::activated, [&] { ++clicks; });
        ASSERT_TRUE(notices.deliver(QStringLiteral("举手信息"), QStringLiteral("张三")));
        ASSERT_TRUE(notices.deliver(QStringLiteral("举手信息"), QStringLiteral("张三 李四")));
        EXPECT_EQ(notices.shownId(), 7u);
        // Sent the way a service reports a click, with the id of the notice now shown.
        ASSERT_TRUE(bus.emitSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"),
                                   {uint(7), QStringLiteral("default")}));
        EXPECT_TRUE(nk::test::waitFor([&] { return clicks == 1; }));
        notices.close();
        // The second close finds nothing shown and must send nothing; the list below holds a
        // single "Close 7".
        notices.close();
        EXPECT_EQ(notices.shownId(), 0u);
    }
    std::lock_guard<std::mutex> lock(service.mutex);
    EXPECT_EQ(service.calls, (QStringList{QStringLiteral("Notify netkorvel 0 举手信息 张三 -> 7"),
                                          QStringLiteral("Notify netkorvel 7 举手信息 张三 李四 -> 7"),
                                          QStringLiteral("Close 7")}));
}

// The bus runs but nobody owns the service's name. Every delivery answers false, while the reason
// is logged for the first one only, so a repeated notice does not fill the log.
TEST(UserNotifications, WithoutAServiceShowsNothing) {
    PrivateSessionBus bus;
    // Set up before the notices so that it catches the line whenever they write it.
    nk::test::LogCapture log;
    nk::UserNotifications notices;
    EXPECT_FALSE(notices.deliver(QStringLiteral("举手信息"), QString()));
    EXPECT_FALSE(notices.deliver(QStringLiteral("举手信息"), QString()));
    EXPECT_EQ(notices.shownId(), 0u);
    EXPECT_EQ(log.count(QStringLiteral("[notifications] no notification service")), 1);
}

#include "UserNotificationsTest.moc"
