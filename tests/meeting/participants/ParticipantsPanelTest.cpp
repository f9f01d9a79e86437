// The participants panel in the main meeting window on the recording
// engine: the search cut, the host's tools strip and its two buttons, the
// filter, the reactions to meeting events, the rows' layout, texts and
// images, the host's actions and the pending requests with their time-outs.

#include "../window/MeetingWindowTest.h"
#include "center/CenterNotificationNames.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatListView.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "records/QNUserSession.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNMenu.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNSearchField.h"
#include "ui/QNStateButton.h"

#include <QAction>

namespace {

// The test's own user in the tests that set one. The posted events spell the same id as the string
// "7", so a new value here has to be carried into those literals as well.
constexpr qint64 kMe = 7;

// Fixture for the panel inside a whole meeting window. A test changes participant records and
// posts events on one side, then reads the widgets or the calls recorded by the fake engine on the
// other, so panel, list, rows, toolbar and video region are exercised together.
class ParticipantsPanelTest : public MeetingWindowTest {
protected:
    void SetUp() override {
        MeetingWindowTest::SetUp();
        connectEngine();
    }
    void TearDown() override {
        // The retina override is static and outlives the window, so the 1 or 0 forced by the image
        // test would otherwise decide the image names in whichever test runs next.
        QNContactViewCell::setRetinaForTests(-1);
        MeetingWindowTest::TearDown();
    }
    QNMeetingContactView2* panel() { return view->contactView(); }
    QNContactView* list() { return panel()->contactView(); }
    // The tests read widgets straight after a post, so they count on the observers having run by
    // the time this returns.
    void post(const char* name, const QVariantMap& object = {}) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // A participant arriving, as the event dispatch reports it.
    std::shared_ptr<VLUserInfo> arrive(qint64 id, const QString& name, qint64 role = 0, quint32 status = 0,
                                       qint64 order = 0) {
        // The record is filled completely before the center sees it, so role, hand, devices and
        // order are already in place when the list first sorts and draws the participant.
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(id);
        info->setUserName(name);
        info->setRole(role);
        info->setStatus(status);
        info->setOrder(order);
        // The center takes the record first and the event follows, because the event carries only
        // an id, as a string, and its observers need a session to look up under it. The last line
        // relies on that session too: it is dereferenced without a check.
        center->broadcastManagerDidReceiveOtherUser(info);
        post(QNNotificationName::didReceiveOtherUser, {{"newUserID", QString::number(id)}});
        return center->getUserSessionByID(id)->userInfo();
    }
    void meAs(qint64 role, quint32 status = 0) {
        // My id has to be known before my record arrives, so that the arrival can be told apart
        // from another participant's.
        center->setMyUserID(kMe);
        arrive(kMe, QStringLiteral("我自己"), role, status);
    }
    // Null for a participant whose row was never made, for instance one far below the visible part
    // of a long list. Tests therefore assert the row before using it.
    QNContactViewCell* row(qint64 id) { return QNContactView::cellOfUser(id); }
    // The ids in display order after the search filter, so a comparison checks both the sorting
    // and the filtering.
    QList<qint64> shownIDs() {
        QList<qint64> ids;
        for (const auto& item : list()->showList()) ids << item->itemUserID;
        return ids;
    }
    // The recorded engine calls starting with `prefix`, oldest first. A wide prefix such as "Room"
    // also proves that no other room call slipped in between, and an absent engine reads as no
    // calls.
    std::vector<std::string> calls(const std::string& prefix) {
        return FakeEngine::current() ? FakeEngine::current()->texts(prefix) : std::vector<std::string>{};
    }
    // The participants list's pending request of `kind` for `id`, or null.
    std::shared_ptr<QNPendingRequest> requestOf(qint64 id, QNPendingRequest::Kind kind) {
        // The false asks for the participants list's own request. The same session can hold a
        // second one of the same kind for the toolbar, reached with true.
        const auto session = center->getUserSessionByID(id);
        return session ? session->pendingRequest(kind, false) : nullptr;
    }
};

}  // namespace

TEST_F(ParticipantsPanelTest, TheSearchTextIsCutTo30UnitsWithoutSplittingACharacter) {
    // One character but two UTF-16 units. After 29 letters it takes units 30 and 31, so a plain
    // cut at 30 would leave half of it behind.
    const QString emoji = QString::fromUtf8("😀");
    const struct {
        QString typed;
        qsizetype kept;
    } rows[] = {
        {QString(31, u'a'), 30},
        {QString(30, u'a'), 30},
        {QString(29, u'a') + emoji, 29},          // the emoji at units 30 and 31 goes whole
        {QString(28, u'a') + emoji + u'b', 30},  // units 29 and 30: it stays
    };
    for (const auto& row : rows) {
        panel()->searchField()->setText(row.typed);
        // The kept text has to be an unchanged prefix of the typed one. In the last row 28 letters
        // and the emoji fill the 30 units exactly, and only the "b" is dropped.
        EXPECT_EQ(panel()->searchField()->text(), row.typed.left(row.kept)) << row.typed.size();
    }
}

TEST_F(ParticipantsPanelTest, TheToolsStripIsTheHostsAndTheMutePressWritesTheKeyWhoseEchoSetsTheTitle) {
    meAs(0);
    // The panel keeps its size for the whole test, so these two values serve for the host's layout
    // and the attendee's alike.
    const double w = panel()->frame().width(), h = panel()->frame().height();
    // The y axis points up here: the title takes the top 84 points, the list the rest, and the
    // attendee's strip is parked 60 points under the bottom edge instead of being hidden.
    EXPECT_TRUE(sameRect(panel()->toolsContainer()->frame(), {0, -60, w, 60}));
    EXPECT_TRUE(sameRect(panel()->contactContainer()->frame(), {0, 0, w, h - 84}));
    EXPECT_TRUE(sameRect(panel()->titleContainer()->frame(), {0, h - 84, w, 84}));

    // Made host: the strip comes up and the list is 60 shorter.
    center->getUserSessionByID(kMe)->userInfo()->setRole(VLUserInfo::kRoleOrganizer);
    // The record gets its new role before the event goes out, so an observer that looks at the
    // record rather than at the event's ids already finds a host.
    post(CenterNotificationName::setRoleOrganizer, {{"userID", "7"}, {"oldRoleOrganizer", "0"}, {"newRoleOrganizer", "7"}});
    EXPECT_TRUE(sameRect(panel()->toolsContainer()->frame(), {0, 0, w, 60}));
    // The three areas still add up to the panel: 60 for the strip, h - 144 for the list and 84 for
    // the title.
    EXPECT_TRUE(sameRect(panel()->contactContainer()->frame(), {0, 60, w, h - 144}));

    EXPECT_EQ(panel()->buttonAllMute()->title(), QStringLiteral("全体静音"));
    panel()->allMuteButtonDidPressed();
    // Nobody is muted yet, so the press asks for 1. The value sent is the wanted state, not the
    // current one.
    EXPECT_EQ(calls("RoomSetData"), std::vector<std::string>{"RoomSetData(\"mute.all\", 1)"});
    EXPECT_EQ(panel()->buttonAllMute()->title(), QStringLiteral("全体静音")) << "the title waits for the echo";
    const struct {
        const char* key;
        const char* value;
        const char* title;
    } echoes[] = {{"mute.all", "1", "取消静音"}, {"room.lock", "0", "取消静音"}, {"mute.all", "x", "全体静音"},
                  {"mute.all", "2", "取消静音"}, {"mute.all", "0", "全体静音"}};
    // The echoes run in order on one title, so each row starts from what the last one left. The
    // "room.lock" row has to keep the title although its value is 0, "x" counts as zero, and "2"
    // counts as muted like any other nonzero number.
    for (const auto& echo : echoes) {
        post(QNNotificationName::didReceiveBroadcastInfoKeyValue, {{"key", echo.key}, {"value", echo.value}});
        EXPECT_EQ(panel()->buttonAllMute()->title(), QString::fromUtf8(echo.title)) << echo.key << "=" << echo.value;
    }
    // The center's flag is set directly here, without an echo. The press takes its value from that
    // state: 0 while everyone is muted, 1 before.
    center->setIsAllMuteState(true);
    panel()->allMuteButtonDidPressed();
    EXPECT_EQ(calls("RoomSetData").back(), "RoomSetData(\"mute.all\", 0)");

    // Unreachable: nothing is sent, the strip says why.
    center->setIsMeetingReach(false);
    panel()->allMuteButtonDidPressed();
    panel()->allHandDownButtonDidPressed();
    // Two is the count from the presses made while the meeting was reachable, so neither of the
    // unreachable presses has added a write.
    EXPECT_EQ(calls("RoomSetData").size(), 2u);
    EXPECT_TRUE(calls("RoomHanddown").empty());
    // Asserted rather than expected, since the next line goes through the popover controller to
    // its text.
    ASSERT_NE(panel()->toolsContainer()->popoverController(), nullptr);
    EXPECT_EQ(panel()->toolsContainer()->popoverController()->dismissView()->text(), QStringLiteral("本机网络连接已断开"));

    // No longer host: the strip goes below the panel again.
    center->getUserSessionByID(kMe)->userInfo()->setRole(0);
    post(CenterNotificationName::cancelRoleOrganizer, {{"userID", "7"}, {"oldRoleOrganizer", "7"}, {"newRoleOrganizer", "0"}});
    EXPECT_TRUE(sameRect(panel()->toolsContainer()->frame(), {0, -60, w, 60}));
}

TEST_F(ParticipantsPanelTest, LowerAllFollowsTheRaisedHandsAndInviteWaitsForTheJoin) {
    meAs(VLUserInfo::kRoleOrganizer);
    // Being host is not enough for either button: this one needs a raised hand in the meeting, the
    // other needs the join.
    EXPECT_FALSE(panel()->buttonAllHandDown()->isEnabled());
    EXPECT_FALSE(panel()->buttonInvite()->isEnabled());
    arrive(11, QStringLiteral("bob"));
    // The status bit goes up before the hand event, so that the record and the event agree when
    // the button is worked out.
    center->getUserSessionByID(11)->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    center->broadcastManagerHandUpUser(11, QString());
    post(QNNotificationName::handUpUserExtraData, {{"userID", "11"}});
    EXPECT_TRUE(panel()->buttonAllHandDown()->isEnabled());
    panel()->allHandDownButtonDidPressed();
    // The argument true lowers every hand. Lowering just my own goes through the same engine call
    // with false.
    EXPECT_EQ(calls("RoomHanddown"), std::vector<std::string>{"RoomHanddown(true)"});
    center->getUserSessionByID(11)->userInfo()->setStatus(0);
    // No event is posted by hand here: the center's own handling of the lowered hand has to reach
    // the panel and switch the button off.
    center->broadcastManagerHandDownUser(11);
    EXPECT_FALSE(panel()->buttonAllHandDown()->isEnabled());

    post(MeetingNotificationName::joinSuccessBroadcastReceive);
    EXPECT_TRUE(panel()->buttonInvite()->isEnabled());
    // The dialogs are registered before the press, since the invitation window is then looked up
    // in the dispatch by its key.
    nk::meeting::registerMeetingDialogs();
    panel()->inviteUserButtonDidPressed();
    EXPECT_TRUE(dispatch->hasWindowController(QStringLiteral("MyInviteUserWindowControllerKey")));
}

// Hands raised before my join or a reconnect come in the participants'
// records, not as hand events: lower-all reads the records at every arrival,
// update and leave, and at the join.
TEST_F(ParticipantsPanelTest, LowerAllFollowsTheHandsInTheRecordsAtArrivalsUpdatesLeavesAndTheJoin) {
    meAs(VLUserInfo::kRoleOrganizer);
    auto* lower = panel()->buttonAllHandDown();
    ASSERT_FALSE(lower->isEnabled());
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHandup);
    EXPECT_TRUE(lower->isEnabled()) << "an arrival with its hand up";
    // Carol's hand is down. The button has to stay on all the same, which it would not if the
    // newest arrival alone decided instead of all the records.
    arrive(12, QStringLiteral("carol"));
    EXPECT_TRUE(lower->isEnabled());

    // The record's hand goes down in an update, after its hand event.
    post(QNNotificationName::handUpUserExtraData, {{"userID", "11"}});
    // Only the record changes, no hand-down event comes. The hand event seen just before must not
    // keep the button lit once the record says otherwise.
    center->getUserSessionByID(11)->userInfo()->setStatus(0);
    post(QNNotificationName::didUpdateUserInfoUpdateFlag, {{"userID", "11"}});
    EXPECT_FALSE(lower->isEnabled()) << "an update lowering the only hand";
    center->getUserSessionByID(12)->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    post(QNNotificationName::didUpdateUserInfoUpdateFlag, {{"userID", "12"}});
    EXPECT_TRUE(lower->isEnabled()) << "an update raising a hand";

    // The one with the hand up leaves, after its hand event.
    post(QNNotificationName::handUpUserExtraData, {{"userID", "12"}});
    ASSERT_TRUE(lower->isEnabled());
    // The leave goes through the center, which has to drop the record before the panel counts
    // again. Otherwise Carol's raised hand would still be found.
    center->broadcastManagerDidLoseOtherUser(12);
    EXPECT_FALSE(lower->isEnabled()) << "the raised hand left";

    // The join, whatever the button showed before it, reads the hands the
    // records hold.
    arrive(13, QStringLiteral("dave"), 0, VLUserInfo::kStatusHandup);
    // Dave's arrival has already switched the button on. It is forced off here so that the join
    // alone can account for it being on again.
    lower->setEnabled(false);
    post(MeetingNotificationName::joinSuccessBroadcastReceive);
    EXPECT_TRUE(lower->isEnabled()) << "the join reads the hands the meeting holds";
}

TEST_F(ParticipantsPanelTest, PinyinInitialsInEitherCaseFindAChineseNameAndTheCountStaysWhole) {
    meAs(0);
    arrive(11, QString::fromUtf8("张三"));
    arrive(12, QStringLiteral("Bob"));
    arrive(13, QString::fromUtf8("李四"));
    // Me and the three arrivals. The count is of participants, so it has to stay at 4 through
    // every search below.
    EXPECT_EQ(panel()->contactCountLabel()->text(), QStringLiteral("(4)"));
    const struct {
        const char* text;
        // The empty search shows the full order: me first, then Bob, 李四 and 张三 by pinyin. Sorted
        // by name alone, 我自己 would stand between the last two, so the first place comes from being
        // me.
        QList<qint64> shown;
    } rows[] = {{"zs", {11}}, {"ZS", {11}}, {"zhang", {11}}, {"bo", {12}}, {"三", {11}}, {"xyz", {}}, {"", {kMe, 12, 13, 11}}};
    for (const auto& row : rows) {
        // Setting the text filters at once, with no return key or delay. Each row replaces the
        // last search, and the empty text at the end has to bring everyone back.
        panel()->searchField()->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(shownIDs(), row.shown) << row.text;
        // The table is checked apart from the list behind it, because a filtered list without a
        // reload would leave old rows on screen.
        EXPECT_EQ(list()->contractTableView()->numberOfRows(), row.shown.size());
        EXPECT_EQ(panel()->contactCountLabel()->text(), QStringLiteral("(4)")) << row.text;
    }
}

TEST_F(ParticipantsPanelTest, AJoinSuccessWithMyHandUpLowersItOnceAndALeaveCancelsAPendingRequest) {
    meAs(VLUserInfo::kRoleOrganizer);
    // A camera that is there but closed, so the host's click turns into a request to open it and
    // the row starts waiting.
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasCamera);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    EXPECT_EQ(calls("RoomOpenUserVideo"), std::vector<std::string>{"RoomOpenUserVideo(11)"});
    // The shared pointer keeps the request alive after the session lets go of it, so its waiting
    // state can still be read once Bob has left.
    const std::shared_ptr<QNPendingRequest> request = requestOf(11, QNPendingRequest::Kind::Camera);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->isWaiting());
    // Bob leaves with the request pending: its time-out goes, no message ever.
    center->activeUserList().remove(QStringLiteral("11"));
    // The session leaves the center before the event is posted, so the list has to find the
    // request without looking Bob up by id. Holding the session here lets the test see that its
    // slot was emptied.
    const auto gone = center->removeUserSessionByID(11);
    post(CenterNotificationName::didLoseOtherUser, {{"loseUserID", "11"}});
    drainEvents();
    EXPECT_FALSE(request->isWaiting());
    EXPECT_EQ(gone->pendingRequest(QNPendingRequest::Kind::Camera, false), nullptr);
    EXPECT_EQ(shownIDs(), QList<qint64>{kMe});

    center->getUserSessionByID(kMe)->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    // Counted first and compared as a difference, so that calls made during the set-up do not
    // matter and a second lowering would show.
    const size_t before = calls("RoomHanddown").size();
    post(MeetingNotificationName::joinSuccessBroadcastReceive);
    EXPECT_EQ(calls("RoomHanddown").size(), before + 1);
    // The join success also empties the list's own participants, ready to be filled again for the
    // joined meeting.
    EXPECT_TRUE(list()->userList().empty());
}

TEST_F(ParticipantsPanelTest, ARowLaysOutItsButtonsSpinnersAndLabelsAtWidth240) {
    meAs(0);
    // All three bits are set so that every slot is taken: microphone, camera and hand, from right
    // to left.
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHandup | VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusHasMicrophone);
    QNContactViewCell* cell = row(11);
    ASSERT_NE(cell, nullptr);
    cell->setFrame(QRectF(0, 0, 240, 38));
    // Each button is 26 wide and the slots are 44 apart: 192, 148 and 104, which leaves 22 free at
    // the right edge of 240. The telephone shares the microphone's slot because a row shows one or
    // the other.
    EXPECT_TRUE(sameRect(cell->micphoneButton()->frame(), {192, 5.5, 26, 26}));
    EXPECT_TRUE(sameRect(cell->telphoneButton()->frame(), {192, 5.5, 26, 26}));
    EXPECT_TRUE(sameRect(cell->cameraButton()->frame(), {148, 5.5, 26, 26}));
    EXPECT_TRUE(sameRect(cell->handUpButton()->frame(), {104, 5.5, 26, 26}));
    EXPECT_TRUE(sameRect(cell->userTypeIcon()->frame(), {20, 5.5, 26, 26}));
    EXPECT_FALSE(cell->handUpButton()->isHidden());
    // A lambda, so that the frame is read anew after each reload below. The first width of 94 is
    // the hand button's 104 less a gap of 10.
    const auto labels = [&] { return qobject_cast<QNFrameWidget*>(cell->labelSupperView())->frame(); };
    EXPECT_TRUE(sameRect(labels(), {0, 0, 94, 37}));
    // The spinners sit 3 points in and 8.5 up, on whole pixels of Qt's
    // y-down geometry (38 - 8.5 - 20 = 9.5 rounds to 10, so 8 up).
    for (QWidget* spinner : {cell->micphoneIndicator(), cell->cameraIndicator(), cell->handUpIndicator()}) {
        EXPECT_EQ(spinner->size(), QSize(20, 20));
        EXPECT_NEAR(38 - spinner->geometry().y() - 20, 8.5, 0.5);
    }
    EXPECT_EQ(cell->micphoneIndicator()->x(), 195);
    EXPECT_EQ(cell->cameraIndicator()->x(), 151);
    EXPECT_EQ(cell->handUpIndicator()->x(), 107);
    // The type icon ends at 20 + 26 = 46, and the name starts 10 further on.
    EXPECT_DOUBLE_EQ(cell->userNameLabel()->frame().x(), 56);
    // Without a raised hand the name area reaches to 10 before the camera.
    center->getUserSessionByID(11)->userInfo()->setStatus(VLUserInfo::kStatusHasCamera);
    // Setting the record's status posts no event in this test, so the row is told to read the
    // record and lay itself out again.
    cell->reloadCellContentViewUIState();
    EXPECT_TRUE(cell->handUpButton()->isHidden());
    EXPECT_DOUBLE_EQ(labels().width(), 138);
    // A long name pushes the role to the end and shrinks the name.
    center->getUserSessionByID(11)->userInfo()->setUserName(QString(60, u'W'));
    // A pinned order gives Bob a suffix. Without one the role label would have nothing to push to
    // the end.
    center->getUserSessionByID(11)->userInfo()->setOrder(1);
    cell->reloadCellContentViewUIState();
    const QRectF role = cell->userRoleLabel()->frame();
    // The role keeps its full width and ends at the name area's edge, 138. The name gives way and
    // stops 10 before it.
    EXPECT_DOUBLE_EQ(role.x() + role.width(), 138);
    EXPECT_DOUBLE_EQ(cell->userNameLabel()->frame().x() + cell->userNameLabel()->frame().width(), role.x() - 10);
}

TEST_F(ParticipantsPanelTest, TheRoleSuffixesAndNoName) {
    meAs(0);
    const struct {
        // Each case carries the role, the order and the suffix it should give. A participant gets
        // one suffix, by rank: host before presenter, as for 22, and presenter before pinned, as
        // for 23, whose order is 1 as well.
        qint64 id;
        const char* name;
        qint64 role;
        qint64 order;
        const char* shownName;
        const char* suffix;
    } rows[] = {
        {21, "h", VLUserInfo::kRoleOrganizer, 0, "h", "(主持人)"},
        {22, "hp", VLUserInfo::kRoleOrganizer | VLUserInfo::kRoleLecturer, 0, "hp", "(主持人)"},
        {23, "p", VLUserInfo::kRoleLecturer, 1, "p", "(主讲人)"},
        {24, "t", 0, 1, "t", "(置顶)"},
        {25, "o", 0, 0, "o", ""},
    };
    for (const auto& r : rows) {
        arrive(r.id, QString::fromUtf8(r.name), r.role, 0, r.order);
        ASSERT_NE(row(r.id), nullptr) << r.name;
        EXPECT_EQ(row(r.id)->userNameLabel()->text(), QString::fromUtf8(r.shownName));
        EXPECT_EQ(row(r.id)->userRoleLabel()->text(), QString::fromUtf8(r.suffix)) << r.name;
    }
    // The row for my own user says so even without a role. With a role both go into one pair of
    // brackets, as the host's suffix does below.
    EXPECT_EQ(row(kMe)->userRoleLabel()->text(), QStringLiteral("(我)"));
    center->getUserSessionByID(kMe)->userInfo()->setRole(VLUserInfo::kRoleOrganizer);
    // A null name in the record has to show the placeholder text, not an empty label.
    center->getUserSessionByID(kMe)->userInfo()->setUserName(QString());
    post(CenterNotificationName::setRoleOrganizer, {{"userID", "7"}, {"oldRoleOrganizer", "21"}, {"newRoleOrganizer", "7"}});
    EXPECT_EQ(row(kMe)->userRoleLabel()->text(), QStringLiteral("(主持人,我)"));
    EXPECT_EQ(row(kMe)->userNameLabel()->text(), QStringLiteral("No Name"));
    // The same row object survives the rebuilds, named after its participant.
    EXPECT_EQ(row(24)->objectName(), QStringLiteral("ContactViewCell(24)"));
}

TEST_F(ParticipantsPanelTest, LevelsGiveTheirStepsAndTheirImages) {
    const struct {
        // The step is the level divided by ten, held between 0 and 9: 55 gives 5, 89 still gives
        // 8, 100 and 250 stay at 9, and a negative level gives 0.
        qint64 level, step;
    } steps[] = {{0, 0}, {9, 0}, {10, 1}, {55, 5}, {89, 8}, {90, 9}, {100, 9}, {250, 9}, {-5, 0}};
    for (const auto& s : steps) EXPECT_EQ(QNContactViewCell::imageIndexByWaveValue(s.level), s.step) << s.level;

    meAs(0);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusMicrophoneOpen);
    QNContactViewCell* cell = row(11);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->micphoneButton()->selected());
    // Level 25 is step 2. The plain image carries that number, while the retina one is numbered
    // one higher, 3. The participant type's icon has the same name on both.
    center->getUserSessionByID(11)->setSpeakerWaveValue(25);
    QNContactViewCell::setRetinaForTests(1);
    EXPECT_EQ(cell->ParticipantsIconSelectMicphone(), QStringLiteral("Participants-icon-mic-open-ex-3@2x"));
    EXPECT_EQ(cell->ParticipantsTypeNormalUser(), QStringLiteral("Participants-icon@2x"));
    QNContactViewCell::setRetinaForTests(0);
    EXPECT_EQ(cell->ParticipantsIconSelectMicphone(), QStringLiteral("Participants-icon-mic-open-ex-2"));
    EXPECT_EQ(cell->ParticipantsTypeNormalUser(), QStringLiteral("Participants-icon@2x"));
    // The level reaches the open microphone's image at once, loaded once.
    center->getUserSessionByID(11)->setSpeakerWaveValue(47);
    const QNImageDataPtr image = cell->micphoneButton()->imageStateOn();
    ASSERT_NE(image, nullptr);
    // The pointers are compared, not the pixels: the row has to use the cached object itself, and
    // asking again must not load a second copy.
    EXPECT_EQ(image, QNContactViewCell::cachedImageData(QStringLiteral("Participants-icon-mic-open-ex-4"), QString()));
    // A name without an image gives null, so callers can tell it from an image that is there.
    EXPECT_EQ(QNContactViewCell::cachedImageData(QStringLiteral("no-such-image"), QStringLiteral("png")), nullptr);
}

TEST_F(ParticipantsPanelTest, AnAttendeesClicksDoNothingAndTheHostIsHeldToFourVideos) {
    meAs(0);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusHandup);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    // The arrivals may have left calls of their own, and the check below is that the log is
    // completely empty.
    FakeEngine::current()->calls.clear();
    for (QNStateButton* button : {bob->handUpButton(), bob->cameraButton(), bob->micphoneButton(), bob->telphoneButton()})
        bob->cellStateButtonTouchUpInside(button);
    EXPECT_TRUE(FakeEngine::current()->calls.empty());
    // An attendee's click on a state button is silent. The menu choices differ: they answer with a
    // message that the host's rights are needed.
    EXPECT_EQ(bob->popoverText(), QString());
    EXPECT_TRUE(bob->hoverSupperView()->isHidden()) << "no hover bar for an attendee";
    EXPECT_FALSE(bob->cameraButton()->isMouseEnabled());

    center->getUserSessionByID(kMe)->userInfo()->setRole(VLUserInfo::kRoleOrganizer);
    post(CenterNotificationName::setRoleOrganizer, {{"userID", "7"}, {"oldRoleOrganizer", "0"}, {"newRoleOrganizer", "7"}});
    // The role event alone brings the bar up on a row that already exists. Nothing reloads it by
    // hand.
    EXPECT_FALSE(bob->hoverSupperView()->isHidden());
    // These four fill the video region. Bob is not among them, so opening his camera would make a
    // fifth.
    for (qint64 id : {31, 32, 33, 34}) {
        arrive(id, QStringLiteral("v%1").arg(id), 0, VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
        FakeEngine::current()->users[id].userID = id;  // the region shows only whom the engine knows
        view->videoView()->didUserJoinVideo(id);
    }
    ASSERT_EQ(view->videoView()->videoItemInfos().size(), 4);
    FakeEngine::current()->calls.clear();
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    EXPECT_EQ(bob->popoverText(), QStringLiteral("最多广播4路视频，请先关闭1路后，再广播新的视频"));
    EXPECT_TRUE(calls("RoomOpenUserVideo").empty());
    // The menu's presenter item meets the same limit.
    bob->handleMoreInfoMenuItemDidPressedWithItemTag(QNContactViewCell::kMenuSetLecturer);
    EXPECT_TRUE(calls("RoomGrantPresentor").empty());
    // Three videos are left, so the same click that was refused now goes through.
    view->videoView()->didUserQuitVideo(34);
    // The refusal is closed first, so that its popover does not stay on the row while the next
    // click is tried.
    bob->closePopoverIfNeeded();
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    EXPECT_EQ(calls("RoomOpenUserVideo"), std::vector<std::string>{"RoomOpenUserVideo(11)"});
    EXPECT_FALSE(bob->cameraIndicator()->isHidden()) << "the camera waits";
    // The spinner takes the button's place while the request is pending, so the host cannot click
    // the same camera twice.
    EXPECT_TRUE(bob->cameraButton()->isHidden());
}

TEST_F(ParticipantsPanelTest, TheMenuPinsTransfersToARaisedHandAndEjects) {
    meAs(VLUserInfo::kRoleOrganizer);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHandup);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);

    // The hover bar's More button shows the toolbar's participant menu.
    bob->hoverStateButtonTouchUpInside(bob->hoverMoreInfoButton());
    ASSERT_NE(bob->hoverMoreInfoMenu(), nullptr);
    QList<qint64> tags;
    for (QAction* action : bob->hoverMoreInfoMenu()->actions())
        if (!action->isSeparator() && action->isVisible()) tags << MyMenuHelper::tagOfAction(action);
    // Compared as an ordered list, with separators and hidden actions left out, so an item that is
    // added, moved or wrongly shown for this participant fails here.
    EXPECT_EQ(tags, (QList<qint64>{401, 405, 416, 403, 407}));
    bob->hoverMoreInfoMenu()->close();

    // A choice for another participant is not this row's.
    FakeEngine::current()->calls.clear();
    // The menu's choice is broadcast to the rows, and each has to compare the user id with its
    // own. Without that check one click would act on every participant.
    post(MeetingNotificationName::contactViewCellMoreMenuItemDidPressed, {{"itemTag", "401"}, {"itemUserID", "12"}});
    EXPECT_TRUE(FakeEngine::current()->calls.empty());
    post(MeetingNotificationName::contactViewCellMoreMenuItemDidPressed, {{"itemTag", "401"}, {"itemUserID", "11"}});
    // The key is written before the engine call, and nothing else may be sent to the room for
    // pinning.
    EXPECT_EQ(calls("Room"), (std::vector<std::string>{"RoomSetData(\"KEY_TOP_\", 1)", "RoomSetUserTopmost(11, true)"}));

    FakeEngine::current()->calls.clear();
    bob->handleMoreInfoMenuItemDidPressedWithItemTag(QNContactViewCell::kMenuTransferHost);
    // The bridge's grant writes the transfer key on success too; the row's
    // own write follows it.
    const auto transfer = calls("Room");
    // The first two calls and the last are fixed, the number between them is not. Bob's hand is
    // up, so it is lowered before the host role is granted.
    ASSERT_GE(transfer.size(), 3u);
    EXPECT_EQ(transfer[0], "RoomSetData(\"handdown.userid\", 11)");
    EXPECT_EQ(transfer[1], "RoomGrantHost(11)");
    EXPECT_EQ(transfer.back(), "RoomSetData(\"room.transfer.host\", 11)");
    // To a participant who already is host: nothing.
    center->getUserSessionByID(11)->userInfo()->setRole(VLUserInfo::kRoleOrganizer);
    FakeEngine::current()->calls.clear();
    // Bob's hand is still up in his record, so this also shows that the role is checked before the
    // hand is lowered.
    bob->handleMoreInfoMenuItemDidPressedWithItemTag(QNContactViewCell::kMenuTransferHost);
    EXPECT_TRUE(calls("Room").empty());
    // The role is taken back, so that the ejection is tried on an ordinary participant and not on
    // a host.
    center->getUserSessionByID(11)->userInfo()->setRole(0);
    FakeEngine::current()->users[11] = UserInfo{};  // the engine knows whom it ejects
    bob->handleMoreInfoMenuItemDidPressedWithItemTag(QNContactViewCell::kMenuEject);
    EXPECT_EQ(calls("RoomEjectUser"), std::vector<std::string>{"RoomEjectUser(11, false)"});
}

TEST_F(ParticipantsPanelTest, AnUnconfirmedCameraRequestTimesOutWithItsMessageAndAConfirmedOneEndsQuietly) {
    meAs(VLUserInfo::kRoleOrganizer);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasCamera);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    const std::shared_ptr<QNPendingRequest> request = requestOf(11, QNPendingRequest::Kind::Camera);
    ASSERT_NE(request, nullptr);
    // The request remembers what was wanted when the click came. The time-out compares that with
    // the record to choose between a message and a quiet end.
    EXPECT_TRUE(request->wantOpen());
    // Half the time is gone when the second start comes. Had it set a new deadline, the message
    // would come half a time-out later than the checks below expect.
    clock.advance(QNContactViewCell::kRequestTimeOutMs / 2);
    // A second start keeps the first record and its deadline.
    bob->startCameraAnimating(false);
    EXPECT_EQ(requestOf(11, QNPendingRequest::Kind::Camera), request);
    EXPECT_TRUE(request->wantOpen());

    // One millisecond short of the deadline: 4000 + 3999 = 7999. The row must still be waiting,
    // without a message.
    clock.advance(QNContactViewCell::kRequestTimeOutMs / 2 - 1);
    EXPECT_EQ(bob->popoverText(), QString());
    EXPECT_FALSE(bob->cameraIndicator()->isHidden());
    clock.advance(1);  // the 8 s have passed; the camera is still closed
    EXPECT_EQ(bob->popoverText(), QStringLiteral("视频广播操作超时"));
    // The time-out clears the slot as well as the spinner, which is what lets the next click make
    // a new request.
    EXPECT_EQ(requestOf(11, QNPendingRequest::Kind::Camera), nullptr);
    EXPECT_TRUE(bob->cameraIndicator()->isHidden());
    EXPECT_FALSE(bob->cameraButton()->isHidden());

    // A host-opened camera reads open before its user consents: the open
    // bit ends the request at the next refresh, quietly.
    bob->closePopoverIfNeeded();
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    center->getUserSessionByID(11)->userInfo()->setStatus(VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    // Posted without a user id, this is a general refresh. The row has to notice the open camera
    // from its record.
    post(QNNotificationName::didUpdateUserInfoUpdateFlag);
    EXPECT_EQ(requestOf(11, QNPendingRequest::Kind::Camera), nullptr);
    EXPECT_TRUE(bob->cameraIndicator()->isHidden());
    // A full time-out passes after the quiet end, so a timer left running would show its message
    // here.
    clock.advance(QNContactViewCell::kRequestTimeOutMs);
    EXPECT_EQ(bob->popoverText(), QString());
}

TEST_F(ParticipantsPanelTest, MyOwnRequestRunsOnTheToolbarToo) {
    meAs(VLUserInfo::kRoleOrganizer, VLUserInfo::kStatusHasCamera);
    QNContactViewCell* mine = row(kMe);
    ASSERT_NE(mine, nullptr);
    mine->cellStateButtonTouchUpInside(mine->cameraButton());
    QNLeftToolBarItemView* video = view->leftToolBarView()->videoItem();
    // My camera has two controls, the one in my row and the one in the toolbar. A click in the row
    // has to set both waiting.
    EXPECT_TRUE(video->isProgressAnimation());
    const auto me = center->getUserSessionByID(kMe);
    ASSERT_TRUE(me->pendingRequest(QNPendingRequest::Kind::Camera, true));
    EXPECT_TRUE(me->pendingRequest(QNPendingRequest::Kind::Camera, true)->wantOpen());
    // Two separate records on one session, one for each control. Sharing one would let either
    // control end the other's wait.
    EXPECT_NE(me->pendingRequest(QNPendingRequest::Kind::Camera, true),
              me->pendingRequest(QNPendingRequest::Kind::Camera, false));
    // Called on the row, this has to clear the toolbar's request and its spinner along with the
    // row's own.
    mine->stopCameraAnimating(true);
    EXPECT_FALSE(video->isProgressAnimation());
    EXPECT_EQ(me->pendingRequest(QNPendingRequest::Kind::Camera, true), nullptr);
    EXPECT_EQ(me->pendingRequest(QNPendingRequest::Kind::Camera, false), nullptr);
}

TEST_F(ParticipantsPanelTest, TheHostsStateButtonsAskAndWaitAndEachTimeOutShowsItsOwnMessage) {
    meAs(VLUserInfo::kRoleOrganizer);
    arrive(11, QStringLiteral("bob"), 0,
           VLUserInfo::kStatusHandup | VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusHasMicrophone);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    FakeEngine::current()->calls.clear();
    bob->cellStateButtonTouchUpInside(bob->handUpButton());
    bob->cellStateButtonTouchUpInside(bob->micphoneButton());
    // The calls come in the order of the clicks. One participant's hand is lowered by writing a
    // key with the id.
    EXPECT_EQ(calls("Room"), (std::vector<std::string>{"RoomSetData(\"handdown.userid\", 11)", "RoomOpenUserAudio(11)"}));
    EXPECT_TRUE(bob->handUpButton()->isHidden());
    EXPECT_FALSE(bob->handUpIndicator()->isHidden());
    EXPECT_TRUE(bob->micphoneButton()->isHidden());
    EXPECT_FALSE(bob->micphoneIndicator()->isHidden());
    EXPECT_FALSE(bob->hoverMicphoneSuperProcess()->isHidden()) << "the hover bar's pill waits too";

    // Both time out; the second message closes the first.
    bob->handUpTimeOut(*requestOf(11, QNPendingRequest::Kind::HandUp));
    EXPECT_EQ(bob->popoverText(), QStringLiteral("取消举手操作超时"));
    EXPECT_FALSE(bob->handUpButton()->isHidden()) << "the hand is still up";
    // A guarded pointer, since the first popover may be deleted when the second opens. It then
    // reads as null, and the comparison below still holds because the second one exists.
    QPointer<QNDismissPopoverController> first = bob->popoverController();
    bob->micphoneTimeOut(*requestOf(11, QNPendingRequest::Kind::Micphone));
    EXPECT_EQ(bob->popoverText(), QStringLiteral("您的音频广播操作超时"));
    EXPECT_NE(bob->popoverController(), first.data());
    EXPECT_TRUE(bob->micphoneIndicator()->isHidden());
    EXPECT_FALSE(bob->micphoneButton()->isHidden());

    // A time-out that finds the wanted state ends quietly.
    bob->closePopoverIfNeeded();
    bob->cellStateButtonTouchUpInside(bob->handUpButton());
    const std::shared_ptr<QNPendingRequest> hand = requestOf(11, QNPendingRequest::Kind::HandUp);
    // The hand goes down in the record without any event, so the request is still pending when its
    // time-out looks and finds what was wanted.
    center->getUserSessionByID(11)->userInfo()->setStatus(VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusHasMicrophone);
    bob->handUpTimeOut(*hand);
    EXPECT_EQ(bob->popoverText(), QString());
    // Neither the button nor the spinner remains: with the hand down there is nothing for the host
    // to lower.
    EXPECT_TRUE(bob->handUpButton()->isHidden());
    EXPECT_TRUE(bob->handUpIndicator()->isHidden());

    // Without the server the click says so at the row and sends nothing.
    center->setIsMeetingReach(false);
    FakeEngine::current()->calls.clear();
    bob->cellStateButtonTouchUpInside(bob->cameraButton());
    EXPECT_TRUE(calls("Room").empty());
    EXPECT_EQ(bob->popoverText(), QStringLiteral("本机网络连接已断开"));
}

TEST_F(ParticipantsPanelTest, ANewHoverFadeStopsTheRunningOne) {
    meAs(VLUserInfo::kRoleOrganizer);
    arrive(11, QStringLiteral("bob"));
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    bob->showHoverActionView();
    // Far enough into the fade that the row's own buttons are already hidden, while the bar's
    // animation is still running.
    clock.advance(200);
    EXPECT_TRUE(bob->isHoverSupperRunning());
    EXPECT_TRUE(bob->buttonSupperView()->isHidden());
    // The pointer leaves and comes back within the fades: the last one wins.
    bob->hideHoverActionView();
    // The fades are cut off after 20 and 10 ms. If an older one kept running, it could finish
    // after the last and leave the bar visible over the buttons, which the state after 1000 ms
    // would show.
    clock.advance(20);
    bob->showHoverActionView();
    clock.advance(10);
    bob->hideHoverActionView();
    clock.advance(1000);
    EXPECT_FALSE(bob->isHoverSupperRunning());
    EXPECT_FALSE(bob->buttonSupperView()->isHidden());
    EXPECT_DOUBLE_EQ(bob->hoverSupperView()->alphaValue(), 0.0);
    // An attendee's pointer brings no bar; a row it enters still takes over.
    center->getUserSessionByID(kMe)->userInfo()->setRole(0);
    bob->mouseEntered(nullptr);
    clock.advance(1000);
    EXPECT_FALSE(bob->isHoverSupperRunning());
    // The entered row is kept in one static place for all rows, so it has to be emptied on exit or
    // it would go on naming a row the pointer has left.
    EXPECT_EQ(QNContactViewCell::mouserEnterCell(), bob);
    bob->mouseExited(nullptr);
    EXPECT_EQ(QNContactViewCell::mouserEnterCell(), nullptr);
}

TEST_F(ParticipantsPanelTest, OnlyTheRowsInViewAreMadeAndScrollingReportsItself) {
    meAs(VLUserInfo::kRoleOrganizer);
    for (qint64 id = 100; id < 140; ++id) arrive(id, QStringLiteral("p%1").arg(id));
    QNChatListView* table = list()->contractTableView();
    // The forty arrivals and me. The table counts them all, although only the visible ones get a
    // row object.
    ASSERT_EQ(table->numberOfRows(), 41);
    const QList<qint64> inView = table->rowsInView();
    ASSERT_FALSE(inView.isEmpty());
    EXPECT_LT(inView.size(), 41);
    EXPECT_EQ(row(139), nullptr) << "a participant never shown has no row yet";

    // The recorder starts after the arrivals, so posts from building the list are not taken for
    // scrolling.
    PostRecorder scrolls({QString::fromLatin1(MeetingNotificationName::contactViewScrollViewDidLiveScroll)});
    QNContactViewCell* first = row(100);
    ASSERT_NE(first, nullptr);
    // An offset of the whole content height lies past the last row, so the table has to hold it
    // back to where the last row is still in view.
    table->setScrollOffset(table->contentHeight());
    EXPECT_GE(scrolls.posts.size(), 1u);
    // The event carries the list itself, so an observer can tell which view scrolled.
    EXPECT_EQ(scrolls.posts.front().object.value("contactView").value<QObject*>(), list());
    ASSERT_NE(row(139), nullptr);
    EXPECT_FALSE(row(139)->isHidden());
    EXPECT_TRUE(first->isHidden()) << "a row out of view is hidden, not made anew";
    table->setScrollOffset(0);
    // The same object comes back. Rows are kept once made, so a pending state or an open popover
    // is not lost by scrolling away.
    EXPECT_EQ(row(100), first);
    EXPECT_FALSE(first->isHidden());
}

TEST_F(ParticipantsPanelTest, MyRaisedHandIsLoweredWhenIBecomePresenterAndAPairedLineShowsTheTelephone) {
    meAs(0, VLUserInfo::kStatusHandup);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasMicrophone);
    FakeEngine::current()->calls.clear();
    // The role goes to someone else: my hand stays up.
    center->getUserSessionByID(11)->userInfo()->setRole(VLUserInfo::kRoleLecturer);
    post(CenterNotificationName::setRoleLecturer, {{"userID", "11"}, {"oldRoleLecturer", "0"}, {"newRoleLecturer", "11"}});
    // The event names 11, not me. Without comparing the id, anyone's promotion would lower my
    // hand.
    EXPECT_TRUE(calls("RoomHanddown").empty());
    center->getUserSessionByID(kMe)->userInfo()->setRole(VLUserInfo::kRoleLecturer);
    post(CenterNotificationName::setRoleLecturer, {{"userID", "7"}, {"oldRoleLecturer", "11"}, {"newRoleLecturer", "7"}});
    // The argument false lowers my hand alone. With true my becoming presenter would lower
    // everyone's.
    EXPECT_EQ(calls("RoomHanddown"), std::vector<std::string>{"RoomHanddown(false)"});

    // Bob's telephone line pairs with him: his row shows the telephone, on
    // while the line's microphone is open.
    center->getUserSessionByID(11)->userInfo()->setStrUserData(QStringLiteral("12"));
    // Built by hand instead of with arrive(), because the user type has to be set before the
    // center receives the record.
    auto line = std::make_shared<VLUserInfo>();
    line->setUserID(12);
    line->setUserName(QStringLiteral("13800000000"));
    line->setUserType(VLUserInfo::kUserTypeTelephone);
    line->setStatus(VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusMicrophoneOpen);
    center->broadcastManagerDidReceiveOtherUser(line);
    post(QNNotificationName::didReceiveOtherUser, {{"newUserID", "12"}});
    // Two presenters, by name; the line has no row of its own.
    EXPECT_EQ(shownIDs(), (QList<qint64>{11, kMe}));
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    EXPECT_FALSE(bob->telphoneButton()->isHidden());
    EXPECT_TRUE(bob->micphoneButton()->isHidden());
    // The telephone button reads the line's open microphone. Bob's own record has a microphone
    // that is not open.
    EXPECT_TRUE(bob->telphoneButton()->selected());
}

TEST_F(ParticipantsPanelTest, AVideoTilesCloseButtonActsOnlyInItsParticipantsRowAndOnlyForTheHost) {
    meAs(0);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    arrive(12, QStringLiteral("carl"), 0, VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    FakeEngine::current()->calls.clear();
    post(MeetingNotificationName::videoItemCloseVideoButtonDidPress, {{"userID", "11"}});
    EXPECT_TRUE(calls("RoomCloseUserVideo").empty()) << "not for an attendee";
    // Only the record changes, so each press has to check the role anew. The same event that was
    // ignored a moment ago now acts.
    center->getUserSessionByID(kMe)->userInfo()->setRole(VLUserInfo::kRoleOrganizer);
    post(MeetingNotificationName::videoItemCloseVideoButtonDidPress, {{"userID", "11"}});
    EXPECT_EQ(calls("RoomCloseUserVideo"), std::vector<std::string>{"RoomCloseUserVideo(11)"});
    EXPECT_FALSE(row(11)->cameraIndicator()->isHidden());
    // Carl's camera is open too, so his row would have sent a close and started waiting if it had
    // not compared the id.
    EXPECT_TRUE(row(12)->cameraIndicator()->isHidden());
}

TEST_F(ParticipantsPanelTest, AnAttendeesHostOnlyMenuChoicesAreRefusedAtTheRowAndSendNothing) {
    meAs(0);
    arrive(11, QStringLiteral("bob"), 0, VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusHandup);
    QNContactViewCell* bob = row(11);
    ASSERT_NE(bob, nullptr);
    FakeEngine::current()->users[11] = UserInfo{};  // the engine knows whom a request names
    const struct {
        const char* name;
        qint64 tag;
    } choices[] = {
        {"lower the hand", QNContactViewCell::kMenuHandDown},     {"make presenter", QNContactViewCell::kMenuSetLecturer},
        {"withdraw presenter", QNContactViewCell::kMenuCancelLecturer}, {"eject", QNContactViewCell::kMenuEject},
        {"hand over the host role", QNContactViewCell::kMenuTransferHost},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        // The last refusal is closed first, so the message found below belongs to this choice.
        bob->closePopoverIfNeeded();
        FakeEngine::current()->calls.clear();
        bob->handleMoreInfoMenuItemDidPressedWithItemTag(choice.tag);
        // front() is evaluated only when the check fails, and then there is at least one call to
        // show, so it is never reached on an empty list.
        EXPECT_TRUE(calls("Room").empty()) << calls("Room").front();
        EXPECT_EQ(bob->popoverText(), QStringLiteral("该操作需要主持人执行权限"));
    }
}

TEST_F(ParticipantsPanelTest, MyRowsCameraFlagFollowsThePresenterRoleAndTheToolbarsCameraReadsIt) {
    const struct {
        const char* name;
        qint64 role;
        const char* flag;
        // Whether the toolbar's camera button may send a request. It goes together with the flag:
        // "YES" opens, "NO" does not.
        bool opens;
    } cases[] = {
        {"attendee", 0, "NO", false},
        {"presenter", VLUserInfo::kRoleLecturer, "YES", true},
        {"host", VLUserInfo::kRoleOrganizer, "YES", true},
    };
    meAs(0, VLUserInfo::kStatusHasCamera);
    QNLeftToolBarView* toolbar = view->leftToolBarView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        center->getUserSessionByID(kMe)->userInfo()->setRole(c.role);
        ASSERT_NE(row(kMe), nullptr);
        // The reload of my row is what writes the flags into my session, and the toolbar reads
        // them there. The role alone, without this step, would not reach the toolbar.
        row(kMe)->reloadCellContentViewUIState();
        const QVariantMap& flags = center->getUserSessionByID(kMe)->statusInfo();
        EXPECT_EQ(flags.value(QStringLiteral("cameraButton")).toString(), QString::fromLatin1(c.flag));
        // The microphone's flag stays "YES" in every case, although my record has no microphone:
        // the presenter role limits the camera only.
        EXPECT_EQ(flags.value(QStringLiteral("micphoneButton")).toString(), QStringLiteral("YES"));
        EXPECT_EQ(row(kMe)->cameraButton()->isMouseEnabled(), c.opens);
        FakeEngine::current()->calls.clear();
        toolbar->leftItemButtonTouchUpInside(toolbar->videoItem());
        EXPECT_EQ(calls("RoomOpenUserVideo").size(), c.opens ? 1u : 0u);
        // Ends the toolbar's wait, so that the next case's press starts a request of its own
        // instead of meeting the pending one.
        toolbar->stopCameraAnimating();
        // The flags are emptied between the cases, so that each one is judged by what its own
        // reload writes and not by what the last one left.
        center->getUserSessionByID(kMe)->statusInfo().clear();
    }
}
