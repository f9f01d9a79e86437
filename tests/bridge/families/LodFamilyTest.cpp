// The live-on-demand family (each event makes a new item with its play-state
// bits; the media manager takes it before observer and delegate) and the
// media manager's control operations.

#include "FamilyHost.h"
#include "Journal.h"

#include "FirstState.h"
#include "bridge/ILodEventOSX.h"
#include "records/LodEngineRequests.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"

#include <gtest/gtest.h>

namespace {

class RecordingLodDelegate final : public VLBroadcastLodDelegate {
public:
    explicit RecordingLodDelegate(Journal* journal) : m_journal(journal) {}
    void didLodStart(QNMeetingManager*, const Item& item) override { add("start", item); }
    void didLodSkip(QNMeetingManager*, const Item& item) override { add("skip", item); }
    void didLodPause(QNMeetingManager*, const Item& item) override { add("pause", item); }
    void didLodStop(QNMeetingManager*, const Item& item) override { add("stop", item); }
    void didLodPlaying(QNMeetingManager*, const Item& item) override { add("playing", item); }
    void didLodResourceAdd(QNMeetingManager*, const Item& item) override { add("add", item); }
    void didLodResourceRemove(QNMeetingManager*, const QString& id) override {
        m_journal->add("delegate:remove(" + id + ", manager has " +
                       QString::number(VLLodManager::shareLodMediaManager()->lodmedias().size()) + ")");
    }
    void didLodRefused(QNMeetingManager*, const QString& id, const QString& request, const QString& reason) override {
        m_journal->add(QStringLiteral("delegate:refused(%1, %2, %3)").arg(id, request, reason));
    }
    void didLodFailed(QNMeetingManager*, const QString& id) override {
        m_journal->add(QStringLiteral("delegate:failed(%1, manager at %2 state %3)")
                           .arg(id, VLLodManager::shareLodMediaManager()->currentLodID())
                           .arg(VLLodManager::shareLodMediaManager()->currentLodState()));
    }

private:
    void add(const char* what, const Item& item) {
        if (!item) {
            m_journal->add(QStringLiteral("delegate:%1(null)").arg(what));
            return;
        }
        m_journal->add(QStringLiteral("delegate:%1(%2, state 0x%3, local %4, at %5, current %6)")
                           .arg(what, item->strID())
                           .arg(item->lodState(), 0, 16)
                           .arg(item->bLocalFile())
                           .arg(item->dwCurrentTime())
                           .arg(VLLodManager::shareLodMediaManager()->currentLodState()));
    }
    Journal* m_journal;
};

class RecordingLodObserver final : public LodDelegate {
public:
    explicit RecordingLodObserver(Journal* journal) : m_journal(journal) {}
    void OnLodStart(const LiveodItem* item) override {
        m_journal->add(QStringLiteral("observer:OnLodStart(engine %1)").arg(item ? QString::fromStdString(item->strID) : QStringLiteral("null")));
    }

private:
    Journal* m_journal;
};

class LodFamilyTest : public nk::test::FirstStateTest {
protected:
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingLodDelegate delegate{&journal};
    ILodEventOSX sink{&host};
    LiveodItem media;

    void SetUp() override {
        host.engine = &engine;
        host.lod = &delegate;
        host.lodObserver = std::make_shared<RecordingLodObserver>(&journal);
        media.type = LQ_LOD_TYPE_LOCAL_FILE;
        media.strID = "m1";
        media.strName = "片头";
        media.dwTotalTime = 60000;
        media.dwCurrentTime = 1500;
        LodEngineRequests::install(&host);
    }
    void TearDown() override {
    }
};

TEST_F(LodFamilyTest, EachEventBringsANewItemWithItsOwnStateBitsAfterTheManagerUpdated) {
    sink.OnLodResourceAdd(&media);
    sink.OnLodStart(&media);
    sink.OnLodPause(&media);
    sink.OnLodPlaying(&media);
    sink.OnLodSkip(&media);
    sink.OnLodStop(&media);
    sink.OnLodStart(nullptr);
    EXPECT_EQ(lines(journal), lines({
                                  "delegate:add(m1, state 0x0, local 1, at 1500, current 0)",
                                  "observer:OnLodStart(engine m1)",
                                  "delegate:start(m1, state 0x2, local 1, at 1500, current 3)",
                                  "delegate:pause(m1, state 0x8, local 1, at 1500, current 9)",
                                  "delegate:playing(m1, state 0x4, local 1, at 1500, current 5)",
                                  "delegate:skip(m1, state 0x8, local 1, at 1500, current 5)",
                                  "delegate:stop(m1, state 0x0, local 1, at 1500, current 1)",
                                  "observer:OnLodStart(engine null)",
                                  "delegate:start(null)",
                              }));
    media.type = 2;
    journal.clear();
    sink.OnLodResourceAdd(&media);
    EXPECT_EQ(journal.entries(), QStringList{"delegate:add(m1, state 0x0, local 0, at 1500, current 1)"});
}

TEST_F(LodFamilyTest, RemovalAndFailureReachTheManagerFirstWithTheSameText) {
    sink.OnLodResourceAdd(&media);
    journal.clear();
    sink.OnLodFailed(std::string("m1\0tail", 7));
    sink.OnLodResourceRemove("m1");
    EXPECT_EQ(lines(journal), lines({"delegate:failed(m1, manager at m1 state 1)", "delegate:remove(m1, manager has 0)"}));
    EXPECT_EQ(VLLodManager::shareLodMediaManager()->currentLodState(), 0);
}

TEST_F(LodFamilyTest, WithoutADelegateTheManagerStillHearsEveryEvent) {
    host.lod = nullptr;
    host.lodObserver.reset();
    sink.OnLodJoinConfirm(1);
    sink.OnLodResourceAdd(&media);
    sink.OnLodStart(&media);
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_EQ(VLLodManager::shareLodMediaManager()->lodmedias().size(), 1);
    EXPECT_EQ(VLLodManager::shareLodMediaManager()->currentLodID(), "m1");
}

// The play parameters answer what the engine answers, so a refused request
// never reads as success.
TEST_F(LodFamilyTest, PlayParametersAnswerWhatTheEngineAnswers) {
    int32_t w = 0, h = 0, fps = 0;
    bool wide = false;
    for (bool engineAnswer : {true, false}) {
        engine.boolAnswers["LodGetPlayParam"] = engineAnswer;
        engine.boolAnswers["LodSetPlayParam"] = engineAnswer;
        EXPECT_EQ(host.LodGetPlayParam(&w, &h, &fps, &wide), engineAnswer);
        EXPECT_EQ(host.LodSetPlayParam(640, 360, 25, true), engineAnswer);
    }
    EXPECT_EQ(engine.last(), "LodSetPlayParam(640, 360, 25, true)");
    host.engine = nullptr;
    w = 7;
    EXPECT_FALSE(host.LodGetPlayParam(&w, &h, &fps, &wide));
    EXPECT_EQ(w, 7);
}

// Play after a pause goes on from where the pause left the item, with the
// passes it had left, not from where it stood when it was announced; a stop
// ends it for everyone (the engine's stop after its pause), and a stopped
// item plays from its record.
TEST_F(LodFamilyTest, ControlsFollowTheTypicalRunAndStopEndsTheItemForEveryone) {
    VLLodManager* manager = VLLodManager::shareLodMediaManager();
    sink.OnLodResourceAdd(&media);
    const auto item = manager->getLiveodItem("m1");
    ASSERT_TRUE(item);

    EXPECT_TRUE(manager->callLodStart(*item));
    EXPECT_EQ(manager->playerState(), 0x5);
    sink.OnLodStart(&media);
    EXPECT_EQ(manager->playerLodState(), 0x2);
    sink.OnLodPlaying(&media);
    EXPECT_EQ(manager->playerLodState(), 0x6);
    // While it runs, start moves it instead.
    EXPECT_TRUE(manager->callLodStart(*item));
    EXPECT_TRUE(manager->callLodPause(*item));
    EXPECT_EQ(manager->playerState(), 0x3);
    LiveodItem paused = media;
    paused.dwCurrentTime = 15800;
    paused.nPlayTimes = 2;
    sink.OnLodPause(&paused);
    EXPECT_EQ(manager->playerLodState(), 0x8);
    EXPECT_TRUE(manager->isHasOneLodItemRunning()) << "a paused item runs";
    // Paused is neither started nor playing: a start is sent, from the pause.
    EXPECT_TRUE(manager->callLodStart(*item));
    EXPECT_EQ(manager->playerState(), 0x7);
    LiveodItem resumed = media;
    resumed.dwCurrentTime = 15800;
    sink.OnLodStart(&resumed);
    sink.OnLodPlaying(&resumed);
    EXPECT_TRUE(manager->callLodStop(*item));
    EXPECT_EQ(manager->playerState(), 0x0);
    sink.OnLodStop(&media);
    EXPECT_FALSE(manager->isHasOneLodItemRunning()) << "a stopped item runs no more";
    EXPECT_TRUE(manager->callLodStart(*item));
    EXPECT_EQ(engine.texts("Lod"), (std::vector<std::string>{
                                          "LodStart(\"m1\", 1500, 1)",
                                          "LodSkip(\"m1\", 1500)",
                                          "LodPause(\"m1\")",
                                          "LodStart(\"m1\", 15800, 2)",
                                          "LodPause(\"m1\")",
                                          "LodStop(\"m1\")",
                                          "LodStart(\"m1\", 1500, 1)",
                                      }));
}

// Another participant's film, started by its owner: a host's pause and stop
// go out while the engine reports it started or playing, and a pause no
// more once it reports it paused; the stop of a paused film is the stop
// alone, play goes on from the pause, and a move while paused moves that.
TEST_F(LodFamilyTest, AFilmThatPlaysForEveryoneTakesAPauseAndAStopWithoutALocalStart) {
    VLLodManager* manager = VLLodManager::shareLodMediaManager();
    media.type = 2;  // not a local file: another participant's
    sink.OnLodResourceAdd(&media);
    const auto item = manager->getLiveodItem("m1");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->bLocalFile());
    sink.OnLodStart(&media);
    sink.OnLodPlaying(&media);
    EXPECT_TRUE(manager->callLodPause(*item));
    LiveodItem paused = media;
    paused.dwCurrentTime = 9200;
    sink.OnLodPause(&paused);
    EXPECT_FALSE(manager->callLodPause(*item)) << "paused already";
    paused.dwCurrentTime = 4000;
    sink.OnLodSkip(&paused);
    EXPECT_TRUE(manager->callLodStart(*item));
    sink.OnLodPause(&paused);
    EXPECT_TRUE(manager->callLodStop(*item));
    EXPECT_EQ(engine.texts("Lod"),
              (std::vector<std::string>{"LodPause(\"m1\")", "LodStart(\"m1\", 4000, 1)", "LodStop(\"m1\")"}));
}

// The service's refusal of a request reaches the delegate and changes
// nothing the manager knows of the item.
TEST_F(LodFamilyTest, ARefusalReachesTheDelegateAndLeavesTheManager) {
    VLLodManager* manager = VLLodManager::shareLodMediaManager();
    sink.OnLodResourceAdd(&media);
    sink.OnLodStart(&media);
    const qint64 current = manager->currentLodState();
    sink.OnLodRefused("m1", "lod.pause", "media item m1 is paused");
    EXPECT_EQ(journal.entries().back(), "delegate:refused(m1, lod.pause, media item m1 is paused)");
    EXPECT_EQ(manager->currentLodState(), current);
    EXPECT_EQ(manager->currentLodID(), "m1");
}

TEST_F(LodFamilyTest, ControlsRefusedHereOrByTheEngineKeepThePlayerState) {
    VLLodManager* manager = VLLodManager::shareLodMediaManager();
    VLLiveodItem item(QStringLiteral("n"), 1, QStringLiteral("m2"));
    EXPECT_FALSE(manager->callLodPause(item));  // the local controls did not start it
    EXPECT_FALSE(manager->callLodStop(item));
    EXPECT_FALSE(manager->callLodSkip(item));
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(manager->playerLodID(), "m2");

    engine.boolAnswers["LodStart"] = false;
    EXPECT_FALSE(manager->callLodStart(item));
    EXPECT_EQ(manager->playerState(), 0);
    LodEngineRequests::install(nullptr);  // no engine bridge at all
    engine.boolAnswers["LodStart"] = true;
    EXPECT_FALSE(manager->callLodStart(item));
}

}  // namespace
