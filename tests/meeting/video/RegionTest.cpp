// The video region on the recording engine: its grid and strip layout, the
// re-mapping of users to tiles, the tile order and its comparisons, the
// display refresh, region full screen and the meeting events it follows.

#include "RegionTestSupport.h"

#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoSurface.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/video/QNVideoWaveValueView.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"

#include <QKeyEvent>

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

// Frames of the visible tiles, measured from the region's top.
QRectF topFrame(const QNVideoRegionView* region, const QNVideoItemView* tile) {
    return region->flippedSubviewRectWithFrameRect(tile->frame());
}

TEST_F(RegionTest, TheGridSplitsTheRegionIntoEqualSlotsAndEmptySlotsShowTheirNumbers) {
    joinAs(1);
    for (qint64 id : {11, 12}) participant(id);
    makeRegion();
    region->didUserJoinVideo(11);
    EXPECT_EQ(region->lineSubviews(), 1);
    EXPECT_TRUE(sameRect(topFrame(region.get(), region->videoSubviews()[0]), QRectF(4, 4, 292, 330)));

    region->didUserJoinVideo(12);
    ASSERT_EQ(region->lineSubviews(), 2);
    const QRectF cells[] = {{4, 4, 144, 163}, {152, 4, 144, 163}, {4, 171, 144, 163}, {152, 171, 144, 163}};
    for (int i = 0; i < 4; ++i) {
        QNVideoItemView* tile = region->videoSubviews()[i];
        EXPECT_TRUE(sameRect(topFrame(region.get(), tile), cells[i])) << i;
        EXPECT_FALSE(tile->isHidden()) << i;
        EXPECT_EQ(tile->backgroundLabel()->text(), QString::number(i + 1));
    }
    EXPECT_EQ(tileUsers(), (QList<qint64>{11, 12, 0, 0}));

    for (qint64 id : {13, 14, 15}) {
        participant(id);
        region->didUserJoinVideo(id);
    }
    EXPECT_EQ(region->lineSubviews(), 3);
    ASSERT_EQ(region->videoSubviews().size(), 9);
    for (int i = 5; i < 9; ++i) {
        EXPECT_EQ(region->videoSubviews()[i]->userID(), 0);
        EXPECT_FALSE(region->videoSubviews()[i]->isHidden()) << "empty slots inside the grid show";
        EXPECT_EQ(region->videoSubviews()[i]->backgroundLabel()->text(), QString::number(i + 1));
    }
}

// The re-mapping: the tiles an earlier order left, the new order, the host.
struct Remap {
    const char* what;
    QList<qint64> before;
    QList<qint64> order;
    qint64 host;
    QList<qint64> after;
};

TEST_F(RegionTest, RemappingPutsTheFirstUserAndTheHostInFrontAndKeepsTheOthersInTheirSlots) {
    const qint64 P = 21, Q = 22, R = 23;
    const Remap cases[] = {
        {"swap", {Q, P}, {P, Q}, 0, {P, Q, 0, 0}},
        {"only the first moves", {R, Q, P}, {P, Q, R}, 0, {P, R, Q, 0}},
        {"the host follows the first", {Q, R, P}, {P, Q, R}, R, {P, R, Q, 0}},
        {"the first is the host", {Q, R, P}, {P, Q, R}, P, {P, Q, R, 0}},
        {"a newcomer takes a free tile", {P, Q}, {Q, P, R}, 0, {Q, P, R, 0}},
    };
    for (const Remap& c : cases) {
        freshCenter();
        joinAs(1);
        for (qint64 id : {P, Q, R}) participant(id, id == c.host ? qint64(VLUserInfo::kRoleOrganizer) : 0);
        makeRegion();
        for (qint64 id : {P, Q, R}) region->insertVideoItemInfoByItemID(id);
        QStringList before, order;
        for (qint64 id : c.before) before << QString::number(id);
        for (qint64 id : c.order) order << QString::number(id);
        region->remapVideoItemViewsWithSortArray(before);
        region->remapVideoItemViewsWithSortArray(order);
        EXPECT_EQ(tileUsers(), c.after) << c.what;
        for (QNVideoItemView* tile : region->videoSubviews())
            EXPECT_EQ(tile->isHidden(), tile->userID() == 0) << c.what;
        for (qint64 id : c.order)
            EXPECT_EQ(region->getVideoItemInfoByItemID(id)->itemView(), region->getVideoItemViewByItemID(id)) << c.what;
    }
}

TEST_F(RegionTest, ThePoolGrowsToSixteenAtMostAndTheIdListLosesItsSeventeenth) {
    joinAs(1);
    makeRegion();
    QStringList ids;
    for (qint64 id = 100; id < 117; ++id) {
        participant(id);
        region->insertVideoItemInfoByItemID(id);
        ids << QString::number(id);
    }
    region->remapVideoItemViewsWithSortArray(ids);
    EXPECT_EQ(region->videoSubviews().size(), 16);
    EXPECT_EQ(region->lineSubviews(), 1) << "more than 16 keeps the grid side";
    EXPECT_EQ(region->getVideoItemViewByItemID(116), nullptr) << "no free tile for the 17th";
    EXPECT_EQ(region->getVideoItemViewAtIndex(20), nullptr);
    EXPECT_EQ(region->videoSubviews().size(), 16);

    region->resetSortVideoItemInfos(region->maxVideos());
    EXPECT_EQ(region->videoItemIDs().size(), 16);
    EXPECT_EQ(region->lineSubviews(), 4);

    // An empty order frees every tile and leaves their visibility.
    region->remapVideoItemViewsWithSortArray({});
    EXPECT_EQ(region->lineSubviews(), 1);
    for (QNVideoItemView* tile : region->videoSubviews()) EXPECT_EQ(tile->userID(), 0);
    EXPECT_FALSE(region->videoSubviews()[0]->isHidden());
}

TEST_F(RegionTest, RecordsAreMadeOnceAndRemovingOneFreesItsTile) {
    joinAs(1);
    participant(31);
    makeRegion();
    EXPECT_EQ(region->insertVideoItemInfoByItemID(0), nullptr);
    QNVideoItemInfo* first = region->insertVideoItemInfoByItemID(31);
    const qint64 joined = first->joinDate();
    clock.advance(5000);
    EXPECT_EQ(region->insertVideoItemInfoByItemID(31), first);
    EXPECT_EQ(first->joinDate(), joined);
    region->resetSortVideoItemInfos(16);
    QNVideoItemView* tile = region->getVideoItemViewByItemID(31);
    ASSERT_NE(tile, nullptr);
    const int undisplays = engineCalls("VideoUndisplayVideo").size();
    auto removed = region->removeVideoItemInfoByItemID(31);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->itemView(), nullptr);
    EXPECT_EQ(tile->userID(), 0);
    EXPECT_GT(engineCalls("VideoUndisplayVideo").filter("(31)").size(), undisplays);
}

TEST_F(RegionTest, TheStripHoldsTheOtherVideosBelowTheFullSizeTile) {
    const struct {
        double width, height;
        QRectF strip, firstThumbnail;
    } cases[] = {
        {650, 650, {123, 60, 404, 160}, {133, 70, 188, 140}},
        {800, 800, {191, 74, 418, 165}, {201, 84, 195, 145}},
    };
    joinAs(1);
    for (qint64 id : {41, 42, 43}) participant(id);
    for (const auto& c : cases) {
        makeRegion(QRectF(0, 0, c.width, c.height));
        for (qint64 id : {41, 42, 43}) region->didUserJoinVideo(id);
        region->videoViewDoubleTap({{"userID", "41"}});
        ASSERT_TRUE(region->isVideoShowModeFullScreen());
        EXPECT_TRUE(sameRect(region->getVideoItemViewByItemID(41)->frame(), QRectF(0, 0, c.width, c.height)));
        EXPECT_EQ(region->getVideoItemViewByItemID(41)->fullScreenButton()->title(), QStringLiteral("普通"));
        EXPECT_FALSE(region->fullScreenBackSubs()->isHidden());
        EXPECT_TRUE(sameRect(region->fullScreenBackSubs()->frame(), c.strip)) << c.height;
        EXPECT_TRUE(sameRect(region->getVideoItemViewByItemID(42)->frame(), c.firstThumbnail)) << c.height;
        QRectF second = c.firstThumbnail;
        second.moveLeft(c.firstThumbnail.x() + c.firstThumbnail.width() + 8);
        EXPECT_TRUE(sameRect(region->getVideoItemViewByItemID(43)->frame(), second)) << c.height;
    }
    // Alone: no strip.
    makeRegion(QRectF(0, 0, 650, 650));
    region->didUserJoinVideo(41);
    region->videoViewDoubleTap({{"userID", "41"}});
    EXPECT_TRUE(region->fullScreenBackSubs()->isHidden());
}

TEST_F(RegionTest, TheFullScreenButtonTogglesAndAnnouncesEachSwitchOnALaterPass) {
    joinAs(1);
    for (qint64 id : {51, 52}) participant(id);
    makeRegion(QRectF(0, 0, 650, 650));
    for (qint64 id : {51, 52}) region->didUserJoinVideo(id);
    PostRecorder posts({n(MeetingNotificationName::videoRegionEnterFullScreenButtonDidPress),
                        n(MeetingNotificationName::videoRegionExitFullScreenButtonDidPress)});
    region->getVideoItemViewByItemID(51)->videoItemViewHoverButtonDidPressed(
        region->getVideoItemViewByItemID(51)->fullScreenButton());
    EXPECT_FALSE(region->isVideoShowModeFullScreen()) << "the press is posted on a later pass";
    drainEvents();
    EXPECT_EQ(region->fullScreenUserID(), 51);
    // Another tile's button switches the full-size user.
    region->videoViewDoubleTap({{"userID", "52"}});
    EXPECT_EQ(region->fullScreenUserID(), 52);
    region->videoViewDoubleTap({{"userID", "52"}});
    EXPECT_FALSE(region->isVideoShowModeFullScreen());
    drainEvents();
    ASSERT_EQ(posts.posts.size(), 3u);
    EXPECT_EQ(posts.posts[0].name, n(MeetingNotificationName::videoRegionEnterFullScreenButtonDidPress));
    EXPECT_EQ(posts.posts[0].object.value("userID").toString(), QStringLiteral("51"));
    EXPECT_TRUE(posts.posts[0].object.contains("videoItemView"));
    EXPECT_EQ(posts.posts[2].name, n(MeetingNotificationName::videoRegionExitFullScreenButtonDidPress));
}

TEST_F(RegionTest, TheFullScreenUsersQuitPassesTheFullSizeOnOrEndsFullScreen) {
    joinAs(1);
    for (qint64 id : {61, 62}) participant(id);
    makeRegion(QRectF(0, 0, 650, 650));
    PostRecorder exits({n(MeetingNotificationName::exitFullScreenButtonDidPress)});
    for (qint64 id : {61, 62}) region->didUserJoinVideo(id);
    region->videoViewDoubleTap({{"userID", "61"}});
    window.fullScreenViewMode = true;
    window.fullScreenState = 2;
    region->didUserQuitVideo(61);
    EXPECT_TRUE(region->isVideoShowModeFullScreen());
    EXPECT_EQ(region->fullScreenUserID(), 62);
    region->didUserQuitVideo(62);
    EXPECT_FALSE(region->isVideoShowModeFullScreen());
    EXPECT_EQ(region->fullScreenUserID(), 0);
    drainEvents();
    EXPECT_EQ(exits.count(n(MeetingNotificationName::exitFullScreenButtonDidPress)), 1);

    // Escape leaves region full screen; without it, Escape changes nothing.
    region->didUserJoinVideo(61);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    region->keyDown(&escape);
    EXPECT_FALSE(region->isVideoShowModeFullScreen());
    region->videoViewDoubleTap({{"userID", "61"}});
    region->keyDown(&escape);
    EXPECT_FALSE(region->isVideoShowModeFullScreen());
}

TEST_F(RegionTest, TheRefreshAsksOnlyWhileTheVideoCanBeSeenAndNeverWithoutTheServer) {
    joinAs(1);
    participant(71);
    makeRegion();
    region->didUserJoinVideo(71);
    EXPECT_EQ(engineCalls("VideoDisplayVideo").filter("(71)").size(), 2) << "bound, then refreshed";
    window.canDisplayVideo = false;
    region->resetVideoItemPlayMode();
    EXPECT_EQ(engineCalls("VideoUndisplayVideo").filter("(71)").size(), 1);
    center->setIsMeetingReach(false);
    window.canDisplayVideo = true;
    const int before = engineCalls("Video").size();
    region->videoViewDoubleTap({{"userID", "71"}});
    region->resetVideoItemPlayMode();
    EXPECT_EQ(engineCalls("Video").size(), before) << "no request while the server is away";
    EXPECT_EQ(region->getVideoItemViewByItemID(71)->fullScreenButton()->title(), QStringLiteral("普通"));
}

// ---- order ----

TEST_F(RegionTest, TheCutKeepsTheNewestVideosAndShowsThemOldestFirst) {
    joinAs(1);
    for (qint64 id : {81, 82, 83}) participant(id);
    makeRegion();
    for (qint64 id : {81, 82, 83}) {  // 10:00, 10:01, 10:02
        region->insertVideoItemInfoByItemID(id);
        clock.advance(60000);
    }
    EXPECT_EQ(region->sortWithMyUserListArray({"81", "82", "83"}, 2), QStringList({"82", "83"}));
    EXPECT_EQ(region->sortWithMyUserListArray({"81", "82", "83"}, 0), QStringList());
    EXPECT_EQ(region->sortWithMyUserListArray({"81", "999", "83"}, 16), QStringList({"81", "83"}))
        << "the engine knows no 999";
}

TEST_F(RegionTest, PresentersComeBeforeHostsBeforeEverybodyElse) {
    joinAs(1);
    participant(91, VLUserInfo::kRoleOrganizer);
    participant(92, VLUserInfo::kRoleLecturer);
    participant(93);
    makeRegion();
    for (qint64 id : {93, 91, 92}) {
        region->insertVideoItemInfoByItemID(id);
        clock.advance(1000);
    }
    EXPECT_EQ(region->sortWithMyUserListArray({"93", "91", "92"}, 16), QStringList({"92", "91", "93"}));
}

TEST_F(RegionTest, BothComparisonsAreStrictWeakOrdersOverTiesOfRolesAndTimes) {
    joinAs(1);
    // Two presenters, two hosts, equal join times, one without a record.
    participant(201, VLUserInfo::kRoleLecturer);
    participant(202, VLUserInfo::kRoleLecturer);
    participant(203, VLUserInfo::kRoleOrganizer);
    participant(204, VLUserInfo::kRoleOrganizer);
    participant(205);
    participant(206);
    makeRegion();
    for (qint64 id : {201, 202, 203, 204, 205, 206}) region->insertVideoItemInfoByItemID(id);  // all at time 0
    center->setActiveVideoUserID(205);
    const QStringList ids{"201", "202", "203", "204", "205", "206", "207"};
    using Less = bool (QNVideoRegionView::*)(const QString&, const QString&) const;
    for (Less less : {Less(&QNVideoRegionView::sortedBefore), Less(&QNVideoRegionView::sortedBefore2)}) {
        auto lt = [&](const QString& a, const QString& b) { return (region.get()->*less)(a, b); };
        for (const QString& a : ids) {
            EXPECT_FALSE(lt(a, a)) << a.toStdString();
            for (const QString& b : ids) {
                if (lt(a, b)) {
                    EXPECT_FALSE(lt(b, a)) << a.toStdString() << " " << b.toStdString();
                }
                for (const QString& c : ids) {
                    if (lt(a, b) && lt(b, c)) {
                        EXPECT_TRUE(lt(a, c));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(region->sortedBefore("205", "201")) << "the active video first in the cut";
    EXPECT_TRUE(region->sortedBefore2("201", "205")) << "not in the shown order";
    EXPECT_TRUE(region->sortedBefore("206", "207")) << "no participant record last";
}

TEST_F(RegionTest, ALocalHostActivatesTheFirstVideoAndAnAttendeeNever) {
    const struct {
        qint64 myRole;
        bool activates;
    } cases[] = {{VLUserInfo::kRoleOrganizer, true}, {0, false}, {VLUserInfo::kRoleLecturer, true}};
    for (const auto& c : cases) {
        freshCenter();
        joinAs(1, c.myRole);
        participant(301);
        makeRegion();
        const int before = engineCalls("VideoActive").size();
        region->didUserJoinVideo(301);
        EXPECT_EQ(engineCalls("VideoActive").size() - before, c.activates ? 1 : 0) << c.myRole;
    }
    // A presenter while a host is present: no activation.
    participant(302, VLUserInfo::kRoleOrganizer);
    const int before = engineCalls("VideoActive").size();
    region->didUserJoinVideo(302);
    EXPECT_EQ(engineCalls("VideoActive").size(), before);
}

TEST_F(RegionTest, DisplayNamesCarryTheRoleSuffix) {
    joinAs(1, VLUserInfo::kRoleOrganizer);
    participant(401, VLUserInfo::kRoleLecturer, QStringLiteral("李"));
    participant(402, 0x10, QStringLiteral("王"));
    participant(403, 0x8, QStringLiteral("赵"));
    participant(404, 0, QStringLiteral("钱"));
    makeRegion();
    EXPECT_EQ(region->nickNameByUserID(1), QStringLiteral("u1(主持人,我)"));
    EXPECT_EQ(region->nickNameByUserID(401), QStringLiteral("李(主讲人)"));
    EXPECT_EQ(region->nickNameByUserID(402), QStringLiteral("王(Web)"));
    EXPECT_EQ(region->nickNameByUserID(403), QStringLiteral("赵"));
    EXPECT_EQ(region->nickNameByUserID(404), QString());
    EXPECT_EQ(region->nickNameByUserID(999), QString());
}

TEST_F(RegionTest, TheEngineKnowingNoneOfTheRecordsDropsThemAll) {
    joinAs(1);
    makeRegion();
    region->insertVideoItemInfoByItemID(501);  // no participant
    region->resetSortVideoItemInfos(16);
    EXPECT_TRUE(region->videoItemInfos().isEmpty());
}

// ---- events ----

TEST_F(RegionTest, LevelsGoToTheirTilesAndTheMicrophoneAlwaysToMine) {
    joinAs(1);
    participant(601);
    auto phone = std::make_shared<VLUserInfo>();
    phone->setUserID(602);
    phone->setUserType(VLUserInfo::kUserTypeTelephone);
    center->insertOrUpdateUserSessionByInfo(phone);
    makeRegion();
    for (qint64 id : {1, 601}) region->didUserJoinVideo(id);
    auto& nc = nk::NotificationCenter::defaultCenter();
    nc.post(n(QNNotificationName::microphoneAudioWaveValue), QVariantMap{{"value", "50"}, {"userID", "601"}});
    EXPECT_EQ(region->getVideoItemViewByItemID(1)->waveLabel()->waveValue(), 50);
    EXPECT_EQ(region->getVideoItemViewByItemID(601)->waveLabel()->waveValue(), 0);
    nc.post(n(QNNotificationName::speakerAudioWaveValueUserID), QVariantMap{{"value", "70"}, {"userID", "601"}});
    EXPECT_EQ(region->getVideoItemViewByItemID(601)->waveLabel()->waveValue(), 70);
    nc.post(n(QNNotificationName::speakerAudioWaveValueUserID), QVariantMap{{"value", "90"}, {"userID", "602"}});
    EXPECT_EQ(region->getVideoItemViewByItemID(601)->waveLabel()->waveValue(), 70) << "an unpaired line is dropped";
}

TEST_F(RegionTest, ARoleChangeReordersAndRelabelsAndAWindowExitEndsRegionFullScreen) {
    joinAs(1);
    participant(701, 0, QStringLiteral("甲"));
    participant(702, 0, QStringLiteral("乙"));
    makeRegion(QRectF(0, 0, 650, 650));
    for (qint64 id : {701, 702}) {
        region->didUserJoinVideo(id);
        clock.advance(1000);
    }
    EXPECT_EQ(tileUsers().mid(0, 2), (QList<qint64>{701, 702}));
    participant(702, VLUserInfo::kRoleLecturer, QStringLiteral("乙"));
    nk::NotificationCenter::defaultCenter().post(n(CenterNotificationName::setRoleLecturer),
                                                 QVariantMap{{"userID", "702"}, {"newRoleLecturer", "702"}});
    EXPECT_EQ(tileUsers().mid(0, 2), (QList<qint64>{702, 701}));
    EXPECT_EQ(region->getVideoItemViewByItemID(702)->videoRoleLabel()->text(), QStringLiteral("(主讲人)"));

    region->videoViewDoubleTap({{"userID", "701"}});
    nk::NotificationCenter::defaultCenter().post(n(MeetingNotificationName::viewWillEnterFullScreen));
    EXPECT_TRUE(region->isVideoShowModeFullScreen());
    nk::NotificationCenter::defaultCenter().post(n(MeetingNotificationName::windowWillExitFullScreen));
    EXPECT_FALSE(region->isVideoShowModeFullScreen());
    EXPECT_EQ(region->fullScreenUserID(), 0);
    EXPECT_TRUE(sameRect(region->getVideoItemViewByItemID(701)->frame(), QRectF(0, 0, 650, 650))) << "laid out later";
    drainEvents();
    EXPECT_FALSE(sameRect(region->getVideoItemViewByItemID(701)->frame(), QRectF(0, 0, 650, 650)));
}

// One context and framebuffer for the region: its surface draws every
// tile's picture and stays under the tiles in both layouts, behind the
// panel's colour.
TEST_F(RegionTest, EveryTilesPictureIsDrawnByTheRegionsOneSurfaceLyingUnderTheTiles) {
    joinAs(1);
    for (qint64 id : {41, 42, 43, 44, 45}) participant(id);
    QNBaseView panel(QRectF(0, 0, 700, 700));
    panel.setIsDrawFill(true);
    panel.setRectFill(QColor(246, 246, 246));
    makeRegion(QRectF(0, 0, 650, 650));
    region->setParent(&panel);
    for (qint64 id : {41, 42, 43, 44, 45}) region->didUserJoinVideo(id);
    QNVideoSurface* surface = region->videoSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isShared());
    EXPECT_EQ(surface->backdrop(), QColor(246, 246, 246));
    auto lowest = [&] {
        for (QObject* child : region->children())
            if (child->isWidgetType()) return child == surface;
        return false;
    };
    for (bool fullScreen : {false, true}) {
        if (fullScreen) region->videoViewDoubleTap({{"userID", "41"}});
        EXPECT_EQ(region->findChildren<QNOpenGLWindowView*>().size(), 1) << fullScreen;
        EXPECT_TRUE(lowest()) << fullScreen;
        EXPECT_EQ(surface->geometry(), QRect(0, 0, 650, 650));
        for (QNVideoItemView* tile : region->videoSubviews()) {
            VLShowVideoView* view = tile->videoView()->openGLView();
            EXPECT_EQ(view->surface(), surface);
            EXPECT_FALSE(view->hasOwnSurface());
        }
    }
    EXPECT_EQ(surface->viewCount(), region->videoSubviews().size());
    region->setFrameSize(QSizeF(400, 300));
    EXPECT_EQ(surface->geometry(), QRect(0, 0, 400, 300));
    region->setParent(nullptr);
}

}  // namespace
