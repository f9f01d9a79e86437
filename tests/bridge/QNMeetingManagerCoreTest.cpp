/*
 * Drives QNMeetingManager against a fake engine that records its calls as text, so the cases
 * compare exact call lists, including order and arguments. The base fixture supplies `manager` and
 * `journal`; engine state is read through FakeEngine, where library-wide calls are kept apart from
 * those of one engine object. Most cases follow one life cycle: a connection or a setter creates
 * the engine object, sinks are installed on it, a timer pumps it, and invalidate() takes the sinks
 * off and releases it. What the manager logs is checked next to what it sends, since launch codes
 * and key-value text must be masked in the log.
 */
#include "FakeEngineTest.h"
#include "RecordingBroadcastDelegate.h"
#include "TestSupport.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "platform/Log.h"
#include "platform/ModalDepth.h"
#include "platform/UserDefaults.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using Texts = std::vector<std::string>;

namespace {

class QNMeetingManagerCoreTest : public FakeEngineTest {
protected:
    // The calls the current engine object got, from `from` on.
    static Texts callsSince(size_t from) {
        // last() and not current(): the list is also read after invalidate() has released the
        // engine, and the release itself has to appear in it.
        FakeRoutine* r = FakeEngine::last();
        if (!r) return {};
        const Texts all = r->texts();
        // The clamp keeps the start inside the list: with 10 calls and `from` 12 it begins at the
        // end and gives an empty list, not an iterator past it.
        return Texts(all.begin() + std::min(from, all.size()), all.end());
    }
};

}  // namespace

TEST_F(QNMeetingManagerCoreTest, IsOneInstanceAndAResetMakesAFreshOne) {
    EXPECT_EQ(QNMeetingManager::sharedInstance(), manager);
    EXPECT_EQ(QNMeetingManager::sharedMeetingManager(), manager);
    // A manager that has never connected already counts as invalid; the heartbeat is what makes it
    // valid, as the later cases show.
    EXPECT_TRUE(manager->isInvalidate());
    EXPECT_EQ(manager->routine(), nullptr);
}

TEST_F(QNMeetingManagerCoreTest, PassesTheLaunchCodeUpToTheFirstDashAndLogsOnlyAMask) {
    // The cut is at the first dash, not the last: "3f2a0b-99aa-17" must not arrive as
    // "3f2a0b-99aa". With the dash in front nothing remains to send, yet Init is still called and
    // its answer returned.
    const std::pair<QString, std::string> cases[] = {
        {"3f2a0b", "3f2a0b"},
        {"3f2a0b-99aa-17", "3f2a0b"},
        {"-99aa", ""},
        {"3f2a0b-", "3f2a0b"},
    };
    for (const auto& [code, sent] : cases) {
        nk::test::LogCapture log;
        // Makes the next connection build a new engine object, so the Init list below holds this
        // case's call and not those of earlier turns.
        manager->invalidate();
        EXPECT_TRUE(manager->connectBroadcastWithLaunchCode(code));
        ASSERT_NE(FakeEngine::current(), nullptr);
        EXPECT_EQ(FakeEngine::current()->texts("Init"), Texts{"Init(\"" + sent + "\")"}) << code.toStdString();
        // The mask is taken of the whole code, dash and tail included, not of the part that was
        // sent.
        EXPECT_TRUE(log.contains("launchCode = " + nk::log::mask(code)));
        // The tail after the dash must not show up in any line, which also covers the masked form
        // logged above.
        for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("99aa")) << line.toStdString();
    }
}

TEST_F(QNMeetingManagerCoreTest, ConnectsInOrderAndAnswersWhatTheEngineAnswers) {
    nk::test::LogCapture log;
    EXPECT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
    // checkRoutineInstance installs every sink, room first.
    EXPECT_EQ(FakeEngine::last()->texts(),
              (Texts{"RoutineInstance(0)", "SetRoomEvent(ptr)", "SetChatEvent(ptr)", "SetAsEvent(ptr)",
                     "SetAudioEvent(ptr)", "SetVideoEvent(ptr)", "SetLodEvent(ptr)", "SetDocEvent(ptr)",
                     "SetQaEvent(ptr)", "SetVoteEvent(ptr)", "Init(\"abc\")"}));
    EXPECT_NE(manager->heartbeatTimer(), nullptr);
    EXPECT_FALSE(manager->isInvalidate());
    // The line just before the engine call is the prefix alone.
    const QStringList lines = log.lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith("] ")) << lines.last().toStdString();

    // Sets the fake's canned answer, so the false below can only be the engine's own, handed back
    // unchanged.
    FakeEngine::current()->boolAnswers["InitWithParam"] = false;
    // Unlike a launch code, this text goes to the engine whole, line breaks included; nothing is
    // cut from it.
    const QString text = "ServiceType=0\nUserName=x\n";
    EXPECT_FALSE(manager->connectBroadcastWithKeyValueString(text));
    EXPECT_EQ(FakeEngine::current()->texts("InitWithParam"), Texts{"InitWithParam(\"ServiceType=0\nUserName=x\n\")"});
    EXPECT_FALSE(log.contains("UserName=x"));
    EXPECT_TRUE(log.contains("keyValueString = " + nk::log::mask(text)));
    // The second connection reuses the engine object of the first, and its sinks are not installed
    // again.
    EXPECT_EQ(FakeEngine::current()->count("SetRoomEvent"), 1);
}

TEST_F(QNMeetingManagerCoreTest, ConnectsToNothingWhenTheEngineCannotStart) {
    // With this set the library hands out no engine object, so all the calls below take the path
    // without an engine.
    FakeEngine::failInstance = true;
    Journal j;
    RecordingBroadcastDelegate delegate(&j);
    manager->setBroadcastDelegate(&delegate);
    manager->connectExtraInitParam(nullptr);
    EXPECT_FALSE(manager->connectBroadcastWithLaunchCode("abc"));
    EXPECT_FALSE(manager->connectBroadcastWithKeyValueString("a=b\n"));
    EXPECT_EQ(FakeEngine::objectsMade(), 0);
    EXPECT_EQ(manager->heartbeatTimer(), nullptr);
    // The settings are cached only once there is an engine to take them. With an engine, even a
    // null record writes "0" under this key, so a missing key shows that the method left before
    // that step.
    EXPECT_FALSE(nk::UserDefaults::standard().contains("ExtraInitParam.videoMaxWidth"));
    // Asking for an instance is the one thing the library may see; a release here would mean
    // giving back an engine that was never obtained.
    for (const EngineCall& c : FakeEngine::libraryCalls) EXPECT_EQ(c.name, "RoutineInstance");
}

TEST_F(QNMeetingManagerCoreTest, KeepsOneHeartbeatAndStopsIt) {
    manager->startHeartBeating();
    QTimer* timer = manager->heartbeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // 10 ms between ticks. The precise type matters at this scale, because Qt's default coarse
    // timers may shift a timeout to save wakeups.
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    manager->startHeartBeating();
    // A second start must keep the same timer; a second one would pump the engine twice per
    // interval.
    EXPECT_EQ(manager->heartbeatTimer(), timer);
    ASSERT_TRUE(nk::test::waitFor([] { return FakeEngine::heartbeats >= 3; }));

    manager->stopHeartBeating();
    EXPECT_EQ(manager->heartbeatTimer(), nullptr);
    EXPECT_TRUE(manager->isInvalidate());
    const int pumped = FakeEngine::heartbeats;
    // 60 ms is six intervals, long enough for a timer left running to raise the count.
    QTest::qWait(60);
    EXPECT_EQ(FakeEngine::heartbeats, pumped);

    // Without a timer nothing changes.
    manager->stopHeartBeating();
    EXPECT_TRUE(manager->isInvalidate());
}

TEST_F(QNMeetingManagerCoreTest, RetiresStaleTimersAndPumpsOnlyWhileValid) {
    QTimer stale;
    // 100 seconds, so this timer never fires by itself during the case and changes state only
    // through heartBeat().
    stale.start(100000);
    manager->heartBeat(&stale);  // invalid: nothing at all
    EXPECT_TRUE(stale.isActive());
    EXPECT_EQ(FakeEngine::heartbeats, 0);

    manager->startHeartBeating();
    // Only the ticking ends here: the timer object stays the manager's current one, so the manager
    // is still valid and heartBeat() can be called with it directly.
    manager->heartbeatTimer()->stop();  // tick by hand from here on
    // A timer that is not the current one is stopped and pumps nothing, so a leftover tick from an
    // earlier start silences itself.
    manager->heartBeat(&stale);
    EXPECT_FALSE(stale.isActive());
    EXPECT_EQ(FakeEngine::heartbeats, 0);
    manager->heartBeat(manager->heartbeatTimer());
    EXPECT_EQ(FakeEngine::heartbeats, 1);
}

TEST_F(QNMeetingManagerCoreTest, DropsAnExceptionOfThePumpAndKeepsTicking) {
    nk::test::LogCapture log;
    // Every pump throws. Qt does not support exceptions passing through its event loop, so the
    // manager has to catch this one inside the tick.
    FakeEngine::onHeartbeat = [] { throw std::runtime_error("relay gone"); };
    manager->startHeartBeating();
    ASSERT_TRUE(nk::test::waitFor([] { return FakeEngine::heartbeats >= 3; }));
    // contains() on a string list compares whole entries, so the logged line must be exactly this
    // text, with no prefix.
    EXPECT_TRUE(log.lines().contains("exception = relay gone"));
    EXPECT_NE(manager->heartbeatTimer(), nullptr);
}

TEST_F(QNMeetingManagerCoreTest, InstallsTheRoomSinkOnceAndKeepsItForANullDelegate) {
    nk::test::LogCapture log;
    RecordingBroadcastDelegate first(&journal), second(&journal);
    manager->setBroadcastDelegate(&first);
    manager->setBroadcastDelegate(&second);
    manager->setBroadcastDelegate(nullptr);
    EXPECT_EQ(manager->broadcastDelegate(), nullptr);
    ASSERT_NE(FakeEngine::current(), nullptr);
    // Three setter calls, one installation. The null delegate does not take the sink off either,
    // or "SetRoomEvent(null)" would be in this list.
    EXPECT_EQ(FakeEngine::current()->texts("Set"), Texts{"SetRoomEvent(ptr)"});
    EXPECT_EQ(log.count("broadcastDelegate = 0x"), 2);
    EXPECT_EQ(log.count("broadcastDelegate = (null)"), 1);

    // The connection installs nothing twice either.
    manager->checkRoutineInstance();
    manager->connectBroadcastWithLaunchCode("abc");
    EXPECT_EQ(FakeEngine::current()->count("SetRoomEvent"), 1);
    EXPECT_EQ(FakeEngine::objectsMade(), 1);
}

TEST_F(QNMeetingManagerCoreTest, EveryDelegateSetterLogsItsNameAndHoldsItsDelegateWeakly) {
    nk::test::LogCapture log;
    // On the heap, unlike the others, so that it can be destroyed below while the manager still
    // refers to it.
    auto chat = std::make_unique<VLBroadcastChatDelegate>();
    VLBroadcastLodDelegate lod;
    VLBroadcastAudioDelegate audio;
    VLBroadcastVideoDelegate video;
    VLBroadcastDocumentDelegate document;
    VLBroadcastASStreamDelegate stream;
    VLBroadcastQuestionDelegate question;
    VLBroadcastInvestigationDelegate investigation;
    manager->setChatDelegate(chat.get());
    manager->setLodDelegate(&lod);
    manager->setAudioDelegate(&audio);
    manager->setVideoDelegate(&video);
    manager->setDocumentDelegate(&document);
    manager->setStreamDelegate(&stream);
    manager->setQuestionDelegate(&question);
    manager->setInvestigationDelegate(&investigation);
    // The logged names are not always those of the setters: setStreamDelegate logs
    // "desktopShareDelegate" and setQuestionDelegate logs "qaDelegate".
    for (const char* name : {"chatDelegate", "lodDelegate", "audioDelegate", "videoDelegate", "documentDelegate",
                             "desktopShareDelegate", "qaDelegate", "investigationDelegate"})
        EXPECT_EQ(log.count(QStringLiteral("%1 = 0x").arg(name)), 1) << name;

    EXPECT_EQ(manager->chatDelegate(), chat.get());
    EXPECT_EQ(manager->lodDelegate(), &lod);
    EXPECT_EQ(manager->audioDelegate(), &audio);
    EXPECT_EQ(manager->videoDelegate(), &video);
    EXPECT_EQ(manager->documentDelegate(), &document);
    EXPECT_EQ(manager->streamDelegate(), &stream);
    EXPECT_EQ(manager->questionDelegate(), &question);
    EXPECT_EQ(manager->investigationDelegate(), &investigation);
    // The manager is not told that the delegate goes away; its getter must turn null by itself
    // instead of returning a dangling pointer.
    chat.reset();
    EXPECT_EQ(manager->chatDelegate(), nullptr);

    // The first setter made the engine object; each setter installed its
    // family's sink once, in the setters' order.
    EXPECT_EQ(FakeEngine::objectsMade(), 1);
    // No room sink is listed, because setBroadcastDelegate was not called: a setter installs the
    // sink of its own family, while checkRoutineInstance installs them all.
    EXPECT_EQ(FakeEngine::current()->texts("Set"),
              (Texts{"SetChatEvent(ptr)", "SetLodEvent(ptr)", "SetAudioEvent(ptr)", "SetVideoEvent(ptr)",
                     "SetDocEvent(ptr)", "SetAsEvent(ptr)", "SetQaEvent(ptr)", "SetVoteEvent(ptr)"}));
}

TEST_F(QNMeetingManagerCoreTest, OffersTenRawObserverSlots) {
    auto room = std::make_shared<RecordingRoomController>(&journal);
    manager->setRoomController(room);
    EXPECT_EQ(manager->roomController(), room);
    manager->setDocController(std::make_shared<DocDelegate>());
    manager->setChatController(std::make_shared<ChatDelegate>());
    manager->setAudioController(std::make_shared<AudioDelegate>());
    manager->setAsController(std::make_shared<ASDelegate>());
    manager->setLodController(std::make_shared<LodDelegate>());
    manager->setVideoController(std::make_shared<VideoDelegate>());
    manager->setQaController(std::make_shared<QaDelegate>());
    manager->setVoteController(std::make_shared<VoteDelegate>());
    manager->setFileController(std::make_shared<FileDelegate>());
    // These nine and the room slot above make the ten. The arguments were temporaries, so a slot
    // that did not keep its object alive could not pass.
    for (bool set : {manager->docController() != nullptr, manager->chatController() != nullptr,
                     manager->audioController() != nullptr, manager->asController() != nullptr,
                     manager->lodController() != nullptr, manager->videoController() != nullptr,
                     manager->qaController() != nullptr, manager->voteController() != nullptr,
                     manager->fileController() != nullptr})
        EXPECT_TRUE(set);
    // Held strongly, unlike the delegates.
    std::weak_ptr<RoomDelegate> weak = room;
    // From here the manager holds the last strong reference, so clearing the slot below must
    // destroy the controller at once.
    room.reset();
    EXPECT_FALSE(weak.expired());
    manager->setRoomController(nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST_F(QNMeetingManagerCoreTest, InvalidateRemovesSinksInOrderReleasesTheEngineAndKeepsDelegates) {
    RecordingBroadcastDelegate delegate(&journal);
    manager->setBroadcastDelegate(&delegate);
    manager->connectBroadcastWithLaunchCode("abc");
    FakeRoutine* engine = FakeEngine::current();
    // Marks the end of the connection's calls, so that the comparison below covers what
    // invalidate() adds and nothing earlier.
    const size_t before = engine->calls.size();
    manager->invalidate();
    // The order is its own, not the reverse of the installation: room first, lod last. The release
    // must follow all nine removals, since they are calls on the engine object.
    EXPECT_EQ(callsSince(before),
              (Texts{"SetRoomEvent(null)", "SetAudioEvent(null)", "SetVideoEvent(null)", "SetAsEvent(null)",
                     "SetDocEvent(null)", "SetChatEvent(null)", "SetQaEvent(null)", "SetVoteEvent(null)",
                     "SetLodEvent(null)", "RoutineRelease()"}));
    EXPECT_EQ(manager->routine(), nullptr);
    EXPECT_EQ(manager->heartbeatTimer(), nullptr);
    EXPECT_TRUE(manager->isInvalidate());
    EXPECT_EQ(manager->broadcastDelegate(), &delegate);

    // Wrappers answer without an engine and call nothing.
    EXPECT_FALSE(manager->RoomLock(true));
    EXPECT_FALSE(manager->Join());
    EXPECT_EQ(manager->RoomPublishTime(), 0u);
    EXPECT_EQ(manager->GetUserInfoByID(5), nullptr);
    EXPECT_EQ(manager->GetMyUserInfo(), nullptr);
    EXPECT_FALSE(manager->LotteryBegin());
    EXPECT_FALSE(manager->InitPrvgFromXml("<x/>"));
    // Nine sink removals and one release make ten; the wrapper calls above must have added none.
    // The fake's record can still be read after the release.
    EXPECT_EQ(engine->calls.size(), before + 10);

    // A later setter makes a fresh engine object with a fresh sink.
    manager->setBroadcastDelegate(&delegate);
    EXPECT_EQ(FakeEngine::objectsMade(), 2);
    EXPECT_EQ(FakeEngine::current()->texts("Set"), Texts{"SetRoomEvent(ptr)"});
}

TEST_F(QNMeetingManagerCoreTest, InvalidateWithNothingCreatedOnlyLogs) {
    nk::test::LogCapture log;
    manager->invalidate();
    EXPECT_TRUE(FakeEngine::libraryCalls.empty());
    EXPECT_TRUE(log.contains("invalidate"));
    // The lock is free again.
    EXPECT_TRUE(manager->lock().try_lock());
    manager->lock().unlock();
}

TEST_F(QNMeetingManagerCoreTest, SetsOnlyKnownLogLevels) {
    nk::test::LogCapture log;
    // 0 to 3 are passed on; 4 lies above the range and -1 below it, and neither reaches the
    // library.
    for (qint64 level : {0, 1, 2, 3, 4, -1}) manager->setLogLevel(level);
    std::vector<std::string> levels;
    // Collects every library call, not just those for the level, so the comparison also shows that
    // setting a level creates no engine object.
    for (const EngineCall& c : FakeEngine::libraryCalls) levels.push_back(c.text());
    EXPECT_EQ(levels, (Texts{"set_log_level(0)", "set_log_level(1)", "set_log_level(2)", "set_log_level(3)"}));
    // The value is logged even when it is then refused.
    EXPECT_TRUE(log.contains("level =4"));
}

TEST_F(QNMeetingManagerCoreTest, HandsTheExtraSettingsToTheEngineAndCachesThem) {
    VLExtraInitParam param;
    param.enablePhoneSupport = true;
    param.videoMaxWidth = 1280;
    param.videoMaxHeight = 720;
    param.videoMaxFps = 15;
    param.videoAutoFps = true;
    param.fileshareMaxFileQuantity = 9;
    param.fileshareMaxSizePerFile = 1048576;
    nk::test::LogCapture log;
    manager->connectExtraInitParam(&param);
    // Lod with microphone is allowed before the settings are handed over. The second value, false,
    // is autoRecordOnServer, which the record above leaves unset.
    EXPECT_EQ(FakeEngine::last()->texts(),
              (Texts{"RoutineInstance(0)", "set_allow_lod_with_mic()",
                     "SetExtraInitParam({true false 1280 720 15 true 9 1048576})"}));
    EXPECT_TRUE(log.contains("param = <VLExtraInitParam: 0x"));
    EXPECT_TRUE(log.contains(" videoMaxWidth : 1280, videoMaxHeight : 720,"));
    auto& d = nk::UserDefaults::standard();
    // The cache holds text: numbers in decimal, true as "1" and false as "0".
    const std::pair<const char*, const char*> cached[] = {
        {"ExtraInitParam.videoMaxWidth", "1280"},  {"ExtraInitParam.videoMaxHeight", "720"},
        {"ExtraInitParam.videoMaxFps", "15"},      {"ExtraInitParam.videoAutoFps", "1"},
        {"ExtraInitParam.autoRecordOnServer", "0"}, {"ExtraInitParam.enablePhoneSupport", "1"},
        {"ExtraInitParam.fileshareMaxFileQuantity", "9"}, {"ExtraInitParam.fileshareMaxSizePerFile", "1048576"},
    };
    for (const auto& [key, value] : cached) EXPECT_EQ(d.stringForKey(key), value) << key;

    // A missing record: all zero to the engine, "0" under every key.
    manager->connectExtraInitParam(nullptr);
    // back() picks the second call, because the same engine object has also recorded the one with
    // the full record.
    EXPECT_EQ(FakeEngine::current()->texts("SetExtra").back(), "SetExtraInitParam({false false 0 0 0 false 0 0})");
    // The old values are overwritten, not removed: videoMaxWidth goes from "1280" to "0", so no
    // setting of the earlier record lingers.
    for (const auto& [key, value] : cached) EXPECT_EQ(d.stringForKey(key), "0") << key;
}

TEST_F(QNMeetingManagerCoreTest, JoinsAndLeavesThroughTheEngine) {
    nk::test::LogCapture log;
    // Before any connection both calls answer false and log the missing engine, once each, which
    // makes the count of 2.
    EXPECT_FALSE(manager->join());
    EXPECT_FALSE(manager->leaveAndShouldTerminateBroadcast(true));
    EXPECT_EQ(log.count("mRoutine is nil"), 2);
    EXPECT_TRUE(log.contains("bTerminated: 1"));

    manager->connectBroadcastWithLaunchCode("abc");
    // join() keeps its true answer while leaving fails, so the two results cannot be mixed up
    // unnoticed.
    FakeEngine::current()->boolAnswers["Leave"] = false;
    EXPECT_TRUE(manager->join());
    EXPECT_FALSE(manager->leaveAndShouldTerminateBroadcast(true));
    EXPECT_FALSE(manager->Leave());
    EXPECT_EQ(FakeEngine::current()->texts("Join"), Texts{"Join()"});
    // The flag reaches the engine as given, and the wrapper without an argument sends false. The
    // failed first attempt does not block the second.
    EXPECT_EQ(FakeEngine::current()->texts("Leave"), (Texts{"Leave(true)", "Leave(false)"}));
    // Leaving keeps the engine and the heartbeat.
    EXPECT_NE(manager->routine(), nullptr);
    EXPECT_NE(manager->heartbeatTimer(), nullptr);
}

TEST_F(QNMeetingManagerCoreTest, KeepsPumpingInsideAModalLoop) {
    manager->startHeartBeating();
    // Marks the application as inside a modal dialog for the rest of the case; the heartbeat must
    // not pause for that.
    nk::ModalDepth::Scope modal;
    QEventLoop nested;
    const int before = FakeEngine::heartbeats;
    // The zero delay defers this until nested.exec() is running, so the pumps it waits for happen
    // inside the nested loop.
    QTimer::singleShot(0, &nested, [&] {
        // ADD_FAILURE and not an ASSERT, which would return from the lambda before quit() and
        // leave exec() running forever.
        if (!nk::test::waitFor([&] { return FakeEngine::heartbeats >= before + 3; })) ADD_FAILURE();
        nested.quit();
    });
    nested.exec();
    EXPECT_GE(FakeEngine::heartbeats, before + 3);
}

namespace {

// Notes, when asked to remove the old document data, which engine calls had
// been made by then.
class DocumentDataRemoval final : public DiagnosisFiles {
public:
    void removeAllDocumentData() override {
        FakeRoutine* engine = FakeEngine::current();
        // "no engine" keeps two cases apart: an empty list means that the engine existed and had
        // no document sink yet.
        callsBefore.push_back(engine ? engine->texts("SetDocEvent") : Texts{"no engine"});
    }
    std::vector<Texts> callsBefore;
};

}  // namespace

// The cached document data of earlier meetings is gone before the document
// sink is installed, so no event of the new meeting meets old data; it is
// removed once, with the sink.
TEST_F(QNMeetingManagerCoreTest, OldDocumentDataIsClearedBeforeTheDocumentSinkIsInstalled) {
    DocumentDataRemoval files;
    DiagnosisFiles::install(&files);
    manager->checkRoutineInstance();
    // The sink is already in place this time, so the removal must not run again; it would delete
    // data of the current meeting.
    manager->checkRoutineInstance();
    // Uninstalled before the first ASSERT, which may leave the test early while `files` is a local
    // object.
    DiagnosisFiles::install(nullptr);
    ASSERT_EQ(files.callsBefore.size(), 1u);
    // Empty, and not "no engine": the removal ran after the engine object was made and before
    // SetDocEvent.
    EXPECT_EQ(files.callsBefore[0], Texts{});
    EXPECT_EQ(FakeEngine::current()->texts("SetDocEvent"), Texts{"SetDocEvent(ptr)"});
}
