/*
 * Checks the guards that decide whether an action may go ahead and the banner each one shows on
 * refusal. A test sets the reachability monitor or the center's state, calls a guard, then
 * collects the banners through the journal. Banners are queued rather than shown inside the guard,
 * so the event loop must run before they can be compared.
 */
#include "CenterTest.h"
#include "RecordingDispatch.h"
#include "util/QNNetworkReachability.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

class CenterBannersTest : public CenterTest {
protected:
    // The base set-up runs first, since the dispatch is added on top of the fixture's center and
    // journal.
    void SetUp() override {
        CenterTest::SetUp();
        dispatch = std::make_unique<RecordingDispatch>(&journal);
    }
    // The reachability monitor is shared by the whole process, so both flags go back to false
    // here; otherwise a later test would start with this one's network state.
    void TearDown() override {
        dispatch.reset();
        QNNetworkReachability::sharedInstance()->setIsServerReach(false);
        QNNetworkReachability::sharedInstance()->setIsInternetConnectionReach(false);
        CenterTest::TearDown();
    }
    // The banners the guards queued.
    QStringList banners() {
        // Several rounds are run because a handled event may queue another. The journal is emptied
        // afterwards, so each call returns what came since the last one, and an empty list proves
        // that a guard stayed quiet.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QStringList out = journal.entries();
        journal.clear();
        return out;
    }
    std::unique_ptr<RecordingDispatch> dispatch;
};

TEST_F(CenterBannersTest, TheNetworkGuardWarnsOnlyInItsLoudForm) {
    QNNetworkReachability* monitor = QNNetworkReachability::sharedInstance();
    monitor->setIsServerReach(false);
    EXPECT_FALSE(center->checkIsInternetConnectionReachability());
    EXPECT_TRUE(journal.entries().isEmpty());  // after the guard returned
    EXPECT_EQ(banners(), QStringList{"warning(本机网络连接已断开)"});
    EXPECT_FALSE(center->checkIsInternetConnectionReachabilityQuietly());
    EXPECT_EQ(banners(), QStringList{});

    // The two flags are set apart to show which one each query follows: with the server reachable
    // and the internet flag off, the check passes while isInternetConnectionReachability is still
    // false.
    monitor->setIsServerReach(true);
    monitor->setIsInternetConnectionReach(false);
    EXPECT_TRUE(center->checkIsInternetConnectionReachability());
    EXPECT_EQ(center->reachabilityStringInfo(), QStringLiteral("本机网络已连接"));
    EXPECT_FALSE(center->isInternetConnectionReachability());
    monitor->setIsInternetConnectionReach(true);
    EXPECT_TRUE(center->isInternetConnectionReachability());
    EXPECT_EQ(banners(), QStringList{});
}

TEST_F(CenterBannersTest, MuteAllRefusesWithItsText) {
    // Both forms refuse, yet one banner is expected, because the quiet form adds none.
    center->setIsAllMuteState(true);
    EXPECT_FALSE(center->checkIsUIAppDelegateIsNotAllMuteState());
    EXPECT_FALSE(center->checkIsUIAppDelegateIsNotAllMuteStateQuietly());
    EXPECT_EQ(banners(), QStringList{"banner(主持人已打开全体静音)"});
    center->setIsAllMuteState(false);
    EXPECT_TRUE(center->checkIsUIAppDelegateIsNotAllMuteState());
    EXPECT_EQ(center->UIAppAllMuteStateStringInfo(), QStringLiteral("主持人已关闭全体静音"));
    EXPECT_EQ(banners(), QStringList{});
}

// Only playing media refuses, so a refusal always shows its text; media that
// is loaded but neither playing nor paused lets the action go ahead.
TEST_F(CenterBannersTest, TheMediaGuardRefusesOnlyWhileMediaPlays) {
    struct Case {
        qint64 lodUser;
        qint64 status;
        bool allowed;
        const char* banner;  // null: none
    };
    // Playing refuses only together with a user id: 0 with kLodPlaying is allowed, 9 with
    // kLodPlaying is not. The status is a set of bits, so playing and paused together still count
    // as playing.
    const Case cases[] = {
        {0, QNMeetingCenter::kLodPlaying, true, nullptr},
        {9, QNMeetingCenter::kLodPlaying, false, "banner(媒体文件播放中，发言暂时禁用)"},
        {9, QNMeetingCenter::kLodPaused, true, nullptr},
        {9, 0, true, nullptr},
        {9, QNMeetingCenter::kLodPlaying | QNMeetingCenter::kLodPaused, false, "banner(媒体文件播放中，发言暂时禁用)"},
    };
    for (const Case& c : cases) {
        center->setActiveLodVideoUserID(c.lodUser);
        center->setLodVideoStatus(c.status);
        EXPECT_EQ(center->checkIsUIAppDelegateIsLodPlayAllMuteState(), c.allowed) << c.lodUser << " " << c.status;
        EXPECT_EQ(banners(), c.banner ? QStringList{QString::fromUtf8(c.banner)} : QStringList{})
            << c.lodUser << " " << c.status;
    }
}
