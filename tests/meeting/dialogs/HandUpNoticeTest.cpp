// The raised-hands notice from the event dispatch's hand-up event to the
// desktop's notification service: a stand-in org.freedesktop.Notifications
// on a private session bus records what the application delegate sends.

#include "CenterTest.h"
#include "PrivateSessionBus.h"
#include "app/QNAppDelegate.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/HandUpNoticeCalls.h"
#include "meeting/dialogs/QNHandUpViewController.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/Clock.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

// What a notification server was asked, one entry per call.
class RecordingNotificationServer : public QObject {
    Q_OBJECT
public:
    // One Notify call: replaces is the id the caller wants replaced, 0 for a new notice, and id is
    // what the server answered.
    struct Notice {
        uint replaces;
        QString summary, body;
        uint id;
    };
    // Guards notices and closed, because calls arrive on the bus's service thread while the test
    // reads on its own.
    std::mutex mutex;
    std::vector<Notice> notices;
    std::vector<uint> closed;

    // Returns a copy made under the lock, so a test can examine it while further calls arrive.
    std::vector<Notice> shown() {
        std::lock_guard<std::mutex> lock(mutex);
        return notices;
    }

public slots:
    // The parameter types and their order must match the desktop notification interface, or the
    // call from the bus finds no slot. The unnamed ones are not recorded.
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        std::lock_guard<std::mutex> lock(mutex);
        // A new notice gets 40 plus the number already recorded, so the first is 40. A call that
        // replaces 40 is answered with 40 again, and the id stays the same through a chain of
        // replacements.
        const uint id = replaces ? replaces : uint(40 + notices.size());
        notices.push_back({replaces, summary, body, id});
        return id;
    }
    void CloseNotification(uint id) {
        std::lock_guard<std::mutex> lock(mutex);
        closed.push_back(id);
    }
};

class HandUpNoticeTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        ASSERT_TRUE(bus.running());
        ASSERT_TRUE(bus.serve(&server, QStringLiteral("org.freedesktop.Notifications"),
                              QStringLiteral("/org/freedesktop/Notifications"),
                              QStringLiteral("org.freedesktop.Notifications")));
        delegate = std::make_unique<QNAppDelegate>();
        // As start-up installs them.
        HandUpListCalls::install(QNHandUpViewController::sharedInstance());
        HandUpNoticeCalls::install(delegate.get());
        setNotices("1");
        center->setMyUserID(1);
    }
    // The notice calls were installed with a plain pointer to the delegate, so the shared state is
    // reset while the delegate still exists. The base fixture goes last.
    void TearDown() override {
        nk::resetAllForTests();
        delegate.reset();
        CenterTest::TearDown();
    }
    static void setNotices(const char* value) {
        nk::UserDefaults::standard().setString(QString::fromLatin1(nk::settingskeys::kNotifUserHandup),
                                               QString::fromLatin1(value));
    }
    // `name` joins and raises a hand; the engine's event goes through the dispatch.
    void raise(qint64 id, const QString& name) {
        // The hand-up event carries only an id and empty extra data, so the name shown in the
        // notice has to come from this session record.
        center->insertOrUpdateUserSessionByInfo(record(id, 0, name));
        center->activeUserList().insert(QString::number(id), QString::number(id));
        QNMeetingDelegate::sharedInstance()->handUpUserExtraData(manager, id, QString());
        // The event must have been delivered before the clock moves, or the delay would not yet be
        // counting when the time is advanced.
        nk::MainDispatcher::drain();
        clock.advance(QNHandUpViewController::kDeliveryDelayMs);
    }

    // Members are destroyed in reverse order of declaration, so this must stay above bus.
    RecordingNotificationServer server;  // outlives the bus's service thread
    PrivateSessionBus bus;
    nk::ManualClock clock;
    std::unique_ptr<QNAppDelegate> delegate;
};

}  // namespace

TEST_F(HandUpNoticeTest, NamesTheFiveLatestRaisersAndTheCountInOneReplacedNotice) {
    for (int n = 1; n <= 7; ++n) raise(100 + n, QStringLiteral("P%1").arg(n));
    const std::vector<RecordingNotificationServer::Notice> notices = server.shown();
    ASSERT_EQ(notices.size(), 7u);
    EXPECT_EQ(notices[0].summary, QStringLiteral("举手信息"));
    EXPECT_EQ(notices[0].body, QStringLiteral("P1"));
    EXPECT_EQ(notices[0].replaces, 0u);
    EXPECT_EQ(notices[1].body, QStringLiteral("P2, P1"));
    // Each notice takes the place of the one before.
    EXPECT_EQ(notices[1].replaces, notices[0].id);
    EXPECT_EQ(notices[4].body, QStringLiteral("P5, P4, P3, P2, P1"));
    // The sixth entry gives the total, 7, and not the two names left out. P1 and P2 are the oldest
    // and drop off the end.
    EXPECT_EQ(notices[6].body, QStringLiteral("P7, P6, P5, P4, P3, 等7人"));
    EXPECT_EQ(notices[6].replaces, notices[0].id);
}

TEST_F(HandUpNoticeTest, NoticesOffSendNothingAndNamesArriveEscaped) {
    setNotices("0");
    raise(101, QStringLiteral("P1"));
    EXPECT_TRUE(server.shown().empty());
    setNotices("1");
    raise(102, QStringLiteral("<b>x & y"));
    ASSERT_EQ(server.shown().size(), 1u);
    // P1 raised a hand while notices were off and is still listed, so the setting holds back the
    // notice but not the record of the hand.
    EXPECT_EQ(server.shown()[0].body, QStringLiteral("&lt;b&gt;x &amp; y, P1"));
    // The notice waits half a second after the hand.
    QNMeetingDelegate::sharedInstance()->handUpUserExtraData(manager, 101, QString());
    nk::MainDispatcher::drain();
    // Stops one millisecond short of the delay, where the count must still be 1; the last
    // millisecond brings the second notice.
    clock.advance(QNHandUpViewController::kDeliveryDelayMs - 1);
    EXPECT_EQ(server.shown().size(), 1u);
    clock.advance(1);
    EXPECT_EQ(server.shown().size(), 2u);
    // No raised hand left: the notice goes.
    QNHandUpViewController::sharedInstance()->updateHandUpInfoWithDictionary({});
    // Taken directly because closed has no copying reader. shown() must not be called while it is
    // held, as std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(server.mutex);
    EXPECT_EQ(server.closed, (std::vector<uint>{server.notices[0].id}));
}

#include "HandUpNoticeTest.moc"
