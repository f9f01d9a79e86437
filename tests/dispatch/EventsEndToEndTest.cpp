// The event dispatch on the real engine library, against a netkorvel-meetingd
// on loopback and a netkorvel-bot in its own process: connect, join, the bot
// joins and raises its hand, leave, each posted in order.

#include "BotProcess.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Returns the first index at or after `from`, or -1. Entries read "<name> <payload>", so a bare
// name matches whatever the payload, while a longer prefix can demand a value such as
// connectResult=0.
int indexOf(const QStringList& entries, const QString& prefix, int from = 0) {
    for (int i = from; i < entries.size(); ++i)
        if (entries[i].startsWith(prefix)) return i;
    return -1;
}

}  // namespace

TEST(DispatchEndToEnd, ConnectJoinTheBotsHandAndLeaveArePostedInOrder) {
    EngineLibrary::install(EngineLibrary::linked());
    // Clears the state other tests may have left in the process before the center and the dispatch
    // are set up again.
    nk::resetAllForTests();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    MeetingCenterQueries::install(center);
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    MeetingDispatchCalls::install(dispatch);
    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();

    QStringList posts;
    QObject context;  // outlives every post below
    namespace N = QNNotificationName;
    // The failure name is observed too, so that its absence at the end means something.
    for (const char* name : {N::didReceiveBroadcastConnectResult, N::didReceiveBroadcastConnectFailed,
                             N::didReceiveJoinResultSuccess, N::didReceiveOtherUser, N::handUpUserExtraData,
                             N::didSelfLeaveBroadcastFor})
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(name), &context, [&posts](const nk::Notification& n) {
                QStringList parts;
                if (n.object)
                    for (auto it = n.object->begin(); it != n.object->end(); ++it)
                        parts << it.key() + QLatin1Char('=') + it.value().toString();
                posts << n.name + QLatin1Char(' ') + parts.join(QLatin1Char(','));
            });
    // Waits until a post with this name exists, or gives up at the limit. The list only grows, so
    // an event that came before the wait still counts.
    auto arrived = [&](const char* name, int from = 0) {
        return nk::test::waitFor([&] { return indexOf(posts, QString::fromLatin1(name), from) >= 0; }, 15000);
    };

    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    // Has to happen before the connect, as the connect result would otherwise find no receiver.
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode(relay.launchCode(QStringLiteral("客户端"))));
    // The dispatch asks for the join itself once connected.
    ASSERT_TRUE(arrived(N::didReceiveJoinResultSuccess)) << posts.join('\n').toStdString();
    const qint64 me = center->myUserID();
    ASSERT_NE(me, 0);

    // The bot starts only after my own join is confirmed, which puts its arrival and its raised
    // hand behind `joined` in the list.
    nk::test::BotProcess bot({QStringLiteral("--launch-code"), relay.launchCode(QStringLiteral("bot")),
                              QStringLiteral("--hand"), QStringLiteral("--leave-after"), QStringLiteral("30")});
    ASSERT_TRUE(arrived(N::handUpUserExtraData)) << posts.join('\n').toStdString() << bot.lines().join('\n').toStdString();

    // Leaving is requested only once the hand has arrived, so the order checked below is forced by
    // the steps and not by timing.
    ASSERT_TRUE(manager->leaveAndShouldTerminateBroadcast(false));
    ASSERT_TRUE(arrived(N::didSelfLeaveBroadcastFor)) << posts.join('\n').toStdString();

    const int connected = indexOf(posts, QStringLiteral("broadcastManager:didReceiveBroadcastConnectResult: connectResult=0"));
    const int joined = indexOf(posts, QString::fromLatin1(N::didReceiveJoinResultSuccess));
    // The search begins at `joined`, which cannot be -1 here because the wait above asserted that
    // post.
    const int other = indexOf(posts, QString::fromLatin1(N::didReceiveOtherUser), joined);
    const int hand = indexOf(posts, QString::fromLatin1(N::handUpUserExtraData));
    const int left = indexOf(posts, QStringLiteral("broadcastManager:didSelfLeaveBroadcastFor: userID=0"));
    // Only `connected` needs its own check against -1. A missing later entry would be -1 and could
    // not be greater than the index before it, so the chain fails by itself.
    EXPECT_TRUE(connected >= 0 && connected < joined && joined < other && other < hand && hand < left)
        << posts.join('\n').toStdString();
    EXPECT_EQ(indexOf(posts, QString::fromLatin1(N::didReceiveBroadcastConnectFailed)), -1);
    // The hand must belong to another user: a payload with my own ID would mean that the event was
    // credited to the wrong one.
    EXPECT_NE(posts[hand], QStringLiteral("broadcastManager:handUpUser:extraData: userID=%1").arg(me));
    EXPECT_EQ(dispatch->launcherState, QNLauncherStateLeft);

    bot.terminate();
    // The receiver is detached before the manager is shut down, so no late event enters the
    // dispatch. The list and the context were declared earlier and are still alive throughout.
    dispatch->installBroadcastManagerEventDelegate(nullptr);
    manager->invalidate();
    nk::resetAllForTests();
}
