/*
 * Drives the shared VLLodManager through its media events and checks its state words, tables and
 * pause positions. Resource adds fill one table and start events another, and the records in them
 * stay separate objects. The current state follows events of whichever item, while the player's
 * state moves only for the ID given to setPlayerLodID. The tests count on finding the manager
 * empty, and they reach it through a fake meeting center whose organizer flag decides who may
 * delete. One test covers VLLiveodItem by itself.
 */
#include "FirstState.h"
#include "records/MeetingCenterQueries.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FakeMeetingCenter final : public MeetingCenterQueries {
public:
    qint64 myUserID() const override { return 7; }
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64) const override { return nullptr; }
    bool isMyUserRoleOrganizer() const override { return organizer; }
    bool isMyUserRoleLecturer() const override { return false; }
    bool organizer = false;
};

// Each call makes a new object, so two records with the same ID can be told apart by pointer or by
// state.
std::shared_ptr<VLLiveodItem> item(const QString& id, qint32 type = 0) {
    return std::make_shared<VLLiveodItem>(QStringLiteral("clip"), type, id);
}

class LodManager : public nk::test::FirstStateTest {
protected:
    // The center is a member, and GoogleTest builds a new fixture for each test, so its address
    // has to be installed anew every time.
    void SetUp() override {
        MeetingCenterQueries::install(&center);
    }
    // A reset clears the manager in place, so this reference stays good across it; the last test
    // checks the address.
    VLLodManager& manager = *VLLodManager::sharedInstance();
    FakeMeetingCenter center;
};

TEST(VLLiveodItem, ConstructorsAndReset) {
    const VLLiveodItem fresh;
    EXPECT_EQ(fresh.nPlayTimes(), 1);
    EXPECT_EQ(fresh.type(), 0);
    EXPECT_TRUE(fresh.strID().isNull());
    EXPECT_FALSE(fresh.bLocalFile());
    EXPECT_TRUE(fresh.lodReceiveDate().isValid());

    const VLLiveodItem local(QStringLiteral("n"), QStringLiteral("file:///m.mp4"), QStringLiteral("id"), true);
    EXPECT_EQ(local.strUrl(), "file:///m.mp4");
    EXPECT_TRUE(local.bLocalFile());
    // The local flag given to this constructor does not change the type, although the converter
    // derives the flag from type 1.
    EXPECT_EQ(local.type(), 0);

    VLLiveodItem source(QStringLiteral("name"), 1, QStringLiteral("src"));
    source.setBLocalFile(true);
    source.setNPlayTimes(3);
    source.setDwCurrentTime(1500);
    source.setDwTotalTime(9000);
    source.setStrUrl(QStringLiteral("u"));
    source.setLodState(VLLiveodItem::kPlaying);
    VLLiveodItem target;
    // The target's URL and state differ from the source's, so a kept value can be told from a
    // copied one.
    target.setStrUrl(QStringLiteral("keep"));
    target.setLodState(VLLiveodItem::kPaused);
    const QDateTime date = target.lodReceiveDate();
    // Copies the type, ID, name, local flag, play count and both times. The URL, state and receive
    // date belong to the target and stay.
    target.resetLiveodItem(&source);
    EXPECT_EQ(target.type(), 1);
    EXPECT_EQ(target.strID(), "src");
    EXPECT_EQ(target.strName(), "name");
    EXPECT_TRUE(target.bLocalFile());
    EXPECT_EQ(target.nPlayTimes(), 3);
    EXPECT_EQ(target.dwCurrentTime(), 1500u);
    EXPECT_EQ(target.dwTotalTime(), 9000u);
    EXPECT_EQ(target.strUrl(), "keep");
    EXPECT_EQ(target.lodState(), VLLiveodItem::kPaused);
    EXPECT_EQ(target.lodReceiveDate(), date);
    target.resetLiveodItem(nullptr);
    EXPECT_EQ(target.strID(), "src");
}

TEST_F(LodManager, EventsMoveTheStateWords) {
    manager.OnLodResourceAdd(item("a"));
    // Makes "a" the player's item; without this only the current state would move.
    manager.setPlayerLodID(QStringLiteral("a"));
    struct Step {
        const char* event;
        qint64 itemState;     // bits the event writes on its own record (starting from 0)
        qint64 currentState;
        qint64 playerState;
        bool running;
    };
    // The steps run in order on one manager. The current state is the event's item bits plus 1:
    // start 0x2 gives 3, pause 0x8 gives 9, stop 0 gives 1. The player's state differs: playing
    // takes it from 0x2 to 0x6, and stop leaves 0x8, the same value as pause.
    const QList<Step> steps = {
        {"start", 0x2, 3, 0x2, true},
        {"playing", 0x4, 5, 0x6, true},
        {"pause", 0x8, 9, 0x8, true},
        {"start", 0x2, 3, 0x2, true},
        {"stop", 0x0, 1, 0x8, false},
        {"failed", -1, 1, 1, false},
    };
    for (const Step& step : steps) {
        const auto record = item("a");
        const QString event = QString::fromLatin1(step.event);
        if (event == "start") manager.OnLodStart(record);
        else if (event == "playing") manager.OnLodPlaying(record);
        else if (event == "pause") manager.OnLodPause(record);
        else if (event == "stop") manager.OnLodStop(record);
        else manager.OnLodFailed(QStringLiteral("a"));
        // Failure is reported by ID alone, so no event record exists to check; -1 marks that step.
        if (step.itemState >= 0) {
            EXPECT_EQ(record->lodState(), step.itemState) << step.event;
        }
        EXPECT_EQ(manager.currentLodState(), step.currentState) << step.event;
        EXPECT_EQ(manager.playerLodState(), step.playerState) << step.event;
        // A paused item still counts as running; stop and failure end that.
        EXPECT_EQ(manager.isHasOneLodItemRunning(), step.running) << step.event;
        EXPECT_EQ(manager.currentLodID(), "a") << step.event;
    }
    // A failure marks the table's record and forgets the start event's record.
    EXPECT_EQ(manager.getLiveodItem("a")->lodState(), 1);
    EXPECT_TRUE(manager.eventLodmedias().isEmpty());
}

// Where a paused item stands comes from its pause (or a move while it is
// paused); whatever else happens to the item takes that away.
TEST_F(LodManager, APausedItemKeepsWhereItPaused) {
    const auto at = [](const QString& id, quint64 ms) {
        auto record = item(id);
        record->setDwCurrentTime(ms);
        return record;
    };
    // Each ending is one event that must drop the saved position of "a". The start carries the
    // same time as the pause, which shows that the event itself clears the entry, not a changed
    // time.
    const std::function<void(VLLodManager&)> endings[] = {
        [&](VLLodManager& m) { m.OnLodStart(at("a", 15800)); },
        [&](VLLodManager& m) { m.OnLodStop(at("a", 0)); },
        [](VLLodManager& m) { m.OnLodFailed(QStringLiteral("a")); },
        [](VLLodManager& m) { m.OnLodResourceRemove(QStringLiteral("a")); },
        [](VLLodManager& m) { m.OnLodJoinConfirm(1); },
    };
    for (const auto& ending : endings) {
        manager.OnLodResourceAdd(at("a", 0));
        manager.OnLodResourceAdd(at("b", 0));
        manager.OnLodSkip(at("a", 3000));
        EXPECT_FALSE(manager.pausePositions().contains("a")) << "a move of a playing item";
        manager.OnLodPause(at("a", 15800));
        EXPECT_EQ(manager.pausePositions().value("a"), 15800u);
        // While the item is paused, a skip replaces the saved position: 15800 becomes 4000.
        manager.OnLodSkip(at("a", 4000));
        EXPECT_EQ(manager.pausePositions().value("a"), 4000u);
        // A second paused item is present, so each ending has to find the right entry.
        manager.OnLodPause(at("b", 700));
        ending(manager);
        EXPECT_FALSE(manager.pausePositions().contains("a"));
        // Empties the item table, so the next round adds both items afresh.
        manager.OnLodJoinConfirm(1);
    }
}

TEST_F(LodManager, EventsOnTheirOwnRecordLeaveTheTableAlone) {
    manager.OnLodResourceAdd(item("a"));
    const auto start = item("a");
    // Starting from a paused record shows that the start event replaces the old state instead of
    // adding its bit to it.
    start->setLodState(VLLiveodItem::kPaused);
    manager.OnLodStart(start);
    EXPECT_EQ(start->lodState(), VLLiveodItem::kStarted);
    // The manager keeps the very record the event brought, not a copy of it.
    EXPECT_EQ(manager.eventLodmedias().value("a"), start);
    EXPECT_EQ(manager.getLiveodItem("a")->lodState(), 0);
    // Not the player's item: only the current words move.
    EXPECT_EQ(manager.playerLodState(), 0);
    // Playing, pause and stop keep the current id.
    manager.OnLodStart(item("b"));
    manager.OnLodPlaying(item("a"));
    // The playing event for "a" sets the current state to 5 although "b" is still the current ID,
    // so the two can describe different items.
    EXPECT_EQ(manager.currentLodID(), "b");
    EXPECT_EQ(manager.currentLodState(), 5);
}

TEST_F(LodManager, SkipAndEmptyIdsChangeNothing) {
    manager.setPlayerLodID(QStringLiteral("a"));
    manager.OnLodStart(item("a"));
    manager.OnLodPlaying(item("a"));
    const qint64 current = manager.currentLodState();
    const qint64 player = manager.playerLodState();

    const auto skip = item("a");
    // A state the skip would have to overwrite, to show that it writes none.
    skip->setLodState(VLLiveodItem::kPaused);
    manager.OnLodSkip(skip);
    EXPECT_EQ(skip->lodState(), VLLiveodItem::kPaused);
    // A null ID, an empty ID and a null record must all be ignored by each of these events.
    for (const auto& empty : {item(QString()), item(QStringLiteral("")), std::shared_ptr<VLLiveodItem>()}) {
        manager.OnLodStart(empty);
        manager.OnLodPlaying(empty);
        manager.OnLodPause(empty);
        manager.OnLodStop(empty);
        manager.OnLodSkip(empty);
    }
    manager.OnLodFailed(QString());
    EXPECT_EQ(manager.currentLodState(), current);
    EXPECT_EQ(manager.playerLodState(), player);
    EXPECT_EQ(manager.currentLodID(), "a");
    manager.OnLodResourceAdd(nullptr);
    // Still empty although "a" was started and played: only a resource add fills this table.
    EXPECT_TRUE(manager.lodmedias().isEmpty());
}

TEST_F(LodManager, RemovingItems) {
    manager.OnLodResourceAdd(item("a"));
    manager.OnLodResourceAdd(item("b"));
    manager.OnLodStart(item("a"));
    // Removing another item keeps the current one...
    manager.OnLodResourceRemove(QStringLiteral("b"));
    EXPECT_EQ(manager.currentLodID(), "a");
    EXPECT_EQ(manager.currentLodState(), 3);
    // ...removing the last one clears it, current or not.
    manager.OnLodResourceAdd(item("c"));
    // "c" is still in the table here; the current ID is cleared because "a" is the current item
    // itself.
    manager.OnLodResourceRemove(QStringLiteral("a"));
    EXPECT_TRUE(manager.currentLodID().isNull());
    EXPECT_EQ(manager.currentLodState(), 0);
    // "x" is started without being added. Removing "c" then empties the table, and that clears the
    // current ID even though it names another item.
    manager.OnLodStart(item("x"));
    manager.OnLodResourceRemove(QStringLiteral("c"));
    EXPECT_TRUE(manager.currentLodID().isNull());
    EXPECT_EQ(manager.currentLodState(), 0);
    manager.OnLodResourceRemove(QString());
    EXPECT_TRUE(manager.lodmedias().isEmpty());
}

TEST_F(LodManager, JoinConfirmEmptiesTheTableAndAddReplaces) {
    manager.OnLodResourceAdd(item("a"));
    const auto newer = item("a", 1);
    manager.OnLodResourceAdd(newer);
    EXPECT_EQ(manager.lodmedias().size(), 1);
    // Compares pointers: the later add puts its own record in place of the first.
    EXPECT_EQ(manager.getLiveodItem("a"), newer);
    manager.OnLodJoinConfirm(1);
    EXPECT_TRUE(manager.lodmedias().isEmpty());
    EXPECT_EQ(manager.getLiveodItem("a"), nullptr);
    EXPECT_EQ(manager.getLiveodItem(QString()), nullptr);
    EXPECT_EQ(manager.getLiveodItem(""), nullptr);
}

TEST_F(LodManager, WhoMayDeleteAnItem) {
    manager.OnLodResourceAdd(item("shared", 0));
    manager.OnLodResourceAdd(item("local", 1));
    EXPECT_FALSE(manager.canDeleteLiveodItemWithLodID("shared"));
    EXPECT_TRUE(manager.canDeleteLiveodItemWithLodID("local"));
    EXPECT_FALSE(manager.canDeleteLiveodItemWithLodID("absent"));
    center.organizer = true;
    EXPECT_TRUE(manager.canDeleteLiveodItemWithLodID("shared"));
    // The organizer's right does not depend on the item, so even an unknown ID is allowed.
    EXPECT_TRUE(manager.canDeleteLiveodItemWithLodID("absent"));
    // Without a state center nobody is host.
    MeetingCenterQueries::install(nullptr);
    // The fake still says organizer, but it is no longer installed, so only the item's type
    // counts, and type 0 is refused.
    EXPECT_FALSE(manager.canDeleteLiveodItemWithLodID("shared"));
}

TEST_F(LodManager, ResetForTestsRestoresANewManager) {
    manager.OnLodResourceAdd(item("a"));
    manager.OnLodStart(item("a"));
    manager.setPlayerLodID("a");
    manager.setPlayerState(VLLodManager::kPlayerStarted);
    nk::resetAllForTests();
    EXPECT_EQ(VLLodManager::sharedInstance(), &manager);
    EXPECT_TRUE(manager.lodmedias().isEmpty());
    EXPECT_TRUE(manager.eventLodmedias().isEmpty());
    EXPECT_TRUE(manager.currentLodID().isNull());
    EXPECT_TRUE(manager.playerLodID().isNull());
    // The OR is zero only if all three state words are zero.
    EXPECT_EQ(manager.currentLodState() | manager.playerLodState() | manager.playerState(), 0);
}

}  // namespace
