// The telephone pairing on the real engine library against a
// netkorvel-meetingd on loopback: the relay's call-out makes a telephone
// participant named by the dialled number, which the center takes as my line
// and pairs with me once my user data holds that number.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/QNMeetingCenter.h"
#include "platform/CredentialStore.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

#include <gtest/gtest.h>

namespace {

// The event dispatch's part here: the bridge's events handed to the center.
class ForwardingDispatch final : public VLBroadcastDelegate {
public:
    QNMeetingCenter* center = nullptr;
    bool connected = false;
    void didReceiveBroadcastConnectResult(QNMeetingManager*, quint64 result) override {
        center->didReceiveBroadcastConnectResult(result);
        connected = result == 0;
    }
    void didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result, qint64 me,
                                                                  qint64 failover) override {
        center->didReceiveBroadcastJoinResult(result, me, failover);
    }
    void didReceiveOtherUser(QNMeetingManager*, const User& user) override {
        center->broadcastManagerDidReceiveOtherUser(user);
    }
    void didUpdateUserInfoUpdateFlag(QNMeetingManager*, const User& user, qint64 flag) override {
        center->broadcastManagerDidUpdateUserInfo(user, flag);
    }
    void didLoseOtherUser(QNMeetingManager*, qint64 userID) override { center->broadcastManagerDidLoseOtherUser(userID); }
};

}  // namespace

TEST(TelephonePairingEndToEnd, TheDialledLineIsMineAndPairsWithMeByItsName) {
    EngineLibrary::install(EngineLibrary::linked());
    nk::resetAllForTests();
    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();

    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ForwardingDispatch dispatch;
    dispatch.center = center;
    manager->setBroadcastDelegate(&dispatch);

    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode(relay.launchCode(QStringLiteral("客户端"))));
    ASSERT_TRUE(nk::test::waitFor([&] { return dispatch.connected; }, 15000));
    ASSERT_TRUE(manager->join());
    ASSERT_TRUE(nk::test::waitFor([&] { return center->myUserID() != 0 && center->getUserSessionByID(center->myUserID()); },
                                  15000));
    const qint64 me = center->myUserID();

    const QString number = QStringLiteral("13800138000");
    center->setMyTelphoneNumber(number);
    ASSERT_TRUE(manager->callPhoneNumber(number));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->myTelphoneID() != 0; }, 15000)) << relay.log().toStdString();
    const qint64 line = center->myTelphoneID();
    auto lineSession = center->getUserSessionByID(line);
    ASSERT_NE(lineSession, nullptr);
    EXPECT_TRUE(lineSession->isUserTypeTelephone());
    EXPECT_EQ(lineSession->userName(), number);
    EXPECT_TRUE(center->myTelphoneIsActivate());

    // My user data went to the relay and came back to every client.
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            auto mine = center->getUserSessionByID(me);
            return mine && mine->userInfo() && mine->userInfo()->strUserData() == number;
        },
        15000));
    EXPECT_EQ(center->getTelPhoneParentUserID(line), me);
    EXPECT_TRUE(center->equalStrUserDataByUserID(me, line));
    const QStringList rows = center->getCurrentUserListArray();
    EXPECT_TRUE(rows.contains(QString::number(me)));
    EXPECT_FALSE(rows.contains(QString::number(line)));
    EXPECT_EQ(center->getUserSessionByID(me)->userPhoneID(), line);
    EXPECT_EQ(center->checkConsistency(), QString());

    manager->setBroadcastDelegate(nullptr);
    manager->invalidate();
    nk::resetAllForTests();
}
