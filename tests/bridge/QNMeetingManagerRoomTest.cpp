/*
 * Checks the room calls that run from the manager to the engine, comparing the calls recorded by a
 * fake engine as text. Thin wrappers and logging object-level operations are each run twice from a
 * table, first with no engine, where they must answer zero, and then with one, where they must
 * reach the expected slots. The other tests script the fake's answers, users and access points to
 * follow refusals, lookups and output arguments. Invalidating the manager returns a test to the
 * state without an engine, and the engine() helper makes one again.
 */
#include "FakeEngineTest.h"
#include "RecordingBroadcastDelegate.h"
#include "TestSupport.h"
#include "bridge/IRoomEventOSX.h"
#include "bridge/QNMeetingManager.h"
#include "platform/UserDefaults.h"
#include "records/VLUserInfo.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using Texts = std::vector<std::string>;

namespace {

// The engine is created on request, not in set-up, so that a test can first see how the manager
// behaves without one.
class RoomFamilyTest : public FakeEngineTest {
protected:
    // An engine object with the room sink, as after a connection.
    FakeRoutine* engine() {
        // Creates an engine only when there is none, so repeated calls in a test keep the answers
        // already scripted on the current object.
        if (!FakeEngine::current()) manager->checkRoutineInstance();
        return FakeEngine::current();
    }
    Texts slotCalls() const {
        Texts out;
        for (const EngineCall& c : FakeEngine::current()->calls)
            if (c.slot >= 17) out.push_back(c.text());
        return out;
    }
};

struct WrapperCase {
    const char* name;
    // The wide return type lets bool and numeric wrappers share one table: false becomes 0 and
    // true becomes 1.
    std::function<long long(QNMeetingManager*)> call;
    Texts reached;  // the engine slots the call reaches, in order
};

}  // namespace

// A wrapper may not create an engine or load the library by itself; without an engine it answers 0
// and touches nothing.
TEST_F(RoomFamilyTest, EveryWrapperReachesItsSlotOrAnswersNothingWithoutEngine) {
    // The rows also pin down default arguments and calls that do not map one to one. Leave() sends
    // false, RoomEjectUser(7) sends false for blocking, and RoomRename without data sends an empty
    // text. RoomInactivateUserAudio has no slot of its own and goes through RoomInvateUserAudio
    // with false. RoomGrantHost reaches two slots: the grant, and then the room key
    // "room.transfer.host" with the same user id.
    const WrapperCase cases[] = {
        {"Init", [](QNMeetingManager* m) { return m->Init("code"); }, {"Init(\"code\")"}},
        {"InitWithParam", [](QNMeetingManager* m) { return m->InitWithParam("a=1\n"); }, {"InitWithParam(\"a=1\n\")"}},
        {"Join", [](QNMeetingManager* m) { return m->Join(); }, {"Join()"}},
        {"Leave", [](QNMeetingManager* m) { return m->Leave(); }, {"Leave(false)"}},
        {"Leave(true)", [](QNMeetingManager* m) { return m->Leave(true); }, {"Leave(true)"}},
        {"RoomLock", [](QNMeetingManager* m) { return m->RoomLock(true); }, {"RoomLock(true)"}},
        {"RoomPublish",
         [](QNMeetingManager* m) {
             // The fake prints the numeric state, so a paused STATE shows as 3 here and the
             // running one in the next row as 1.
             STATE s;
             s.SetPause();
             return m->RoomPublish(s);
         },
         {"RoomPublish(STATE 3)"}},
        {"RoomRecord",
         [](QNMeetingManager* m) {
             STATE s;
             s.SetRunning();
             return m->RoomRecord(s);
         },
         {"RoomRecord(STATE 1)"}},
        {"RoomSetData", [](QNMeetingManager* m) { return m->RoomSetData("mute.all", 1); },
         {"RoomSetData(\"mute.all\", 1)"}},
        {"RoomOpenUserAudio", [](QNMeetingManager* m) { return m->RoomOpenUserAudio(7); }, {"RoomOpenUserAudio(7)"}},
        {"RoomCloseUserAudio", [](QNMeetingManager* m) { return m->RoomCloseUserAudio(7); },
         {"RoomCloseUserAudio(7)"}},
        {"RoomOpenUserVideo", [](QNMeetingManager* m) { return m->RoomOpenUserVideo(7); }, {"RoomOpenUserVideo(7)"}},
        {"RoomCloseUserVideo", [](QNMeetingManager* m) { return m->RoomCloseUserVideo(7); },
         {"RoomCloseUserVideo(7)"}},
        {"RoomSetUserTopmost", [](QNMeetingManager* m) { return m->RoomSetUserTopmost(7, true); },
         {"RoomSetUserTopmost(7, true)"}},
        {"RoomEjectUser", [](QNMeetingManager* m) { return m->RoomEjectUser(7); }, {"RoomEjectUser(7, false)"}},
        {"RoomEjectUser(block)", [](QNMeetingManager* m) { return m->RoomEjectUser(7, true); },
         {"RoomEjectUser(7, true)"}},
        {"RoomUpgradeUserClient", [](QNMeetingManager* m) { return m->RoomUpgradeUserClient(7); },
         {"RoomUpgradeUserClient(7)"}},
        {"RoomInvateUserAudio", [](QNMeetingManager* m) { return m->RoomInvateUserAudio(7, true); },
         {"RoomInvateUserAudio(7, true)"}},
        {"RoomInactivateUserAudio", [](QNMeetingManager* m) { return m->RoomInactivateUserAudio(7); },
         {"RoomInvateUserAudio(7, false)"}},
        {"RoomHandup", [](QNMeetingManager* m) { return m->RoomHandup("x"); }, {"RoomHandup(\"x\")"}},
        {"RoomHanddown", [](QNMeetingManager* m) { return m->RoomHanddown(); }, {"RoomHanddown(false)"}},
        {"RoomHanddown(all)", [](QNMeetingManager* m) { return m->RoomHanddown(true); }, {"RoomHanddown(true)"}},
        {"RoomRollcall", [](QNMeetingManager* m) { return m->RoomRollcall(30); }, {"RoomRollcall(30)"}},
        {"RoomRollcallAck", [](QNMeetingManager* m) { return m->RoomRollcallAck(); }, {"RoomRollcallAck()"}},
        {"RoomSaveRollcallResult", [](QNMeetingManager* m) { return m->RoomSaveRollcallResult(); },
         {"RoomSaveRollcallResult()"}},
        {"RoomRename", [](QNMeetingManager* m) { return m->RoomRename(7, "新名"); },
         {"RoomRename(7, \"新名\", \"\")"}},
        {"RoomRename(data)", [](QNMeetingManager* m) { return m->RoomRename(7, "n", "d"); },
         {"RoomRename(7, \"n\", \"d\")"}},
        {"RoomIDCSetCurrent", [](QNMeetingManager* m) { return m->RoomIDCSetCurrent("bj"); },
         {"RoomIDCSetCurrent(\"bj\")"}},
        {"RoomGetToken", [](QNMeetingManager* m) { return m->RoomGetToken(1); }, {"RoomGetToken(1)"}},
        {"RoomReleaseToken", [](QNMeetingManager* m) { return m->RoomReleaseToken(); }, {"RoomReleaseToken()"}},
        {"RoomGrantHost", [](QNMeetingManager* m) { return m->RoomGrantHost(7); },
         {"RoomGrantHost(7)", "RoomSetData(\"room.transfer.host\", 7)"}},
        {"RoomGrantPresentor", [](QNMeetingManager* m) { return m->RoomGrantPresentor(7); },
         {"RoomGrantPresentor(7)"}},
        {"RoomSetWebLayout", [](QNMeetingManager* m) { return m->RoomSetWebLayout(2); }, {"RoomSetWebLayout(2)"}},
        {"RoomSetFakeUserBaseQuantity", [](QNMeetingManager* m) { return m->RoomSetFakeUserBaseQuantity(50); },
         {"RoomSetFakeUserBaseQuantity(50)"}},
        {"RoomPushUserQuantity2Web", [](QNMeetingManager* m) { return m->RoomPushUserQuantity2Web(true); },
         {"RoomPushUserQuantity2Web(true)"}},
        {"RoomPushUserList2Web", [](QNMeetingManager* m) { return m->RoomPushUserList2Web(false); },
         {"RoomPushUserList2Web(false)"}},
        {"RoomNotifyBroadcastMsg", [](QNMeetingManager* m) { return m->RoomNotifyBroadcastMsg("hi", true); },
         {"RoomNotifyBroadcastMsg(\"hi\", true)"}},
        {"RoomCallPhone", [](QNMeetingManager* m) { return m->RoomCallPhone("010"); }, {"RoomCallPhone(\"010\")"}},
        {"RoomCancelCalling", [](QNMeetingManager* m) { return m->RoomCancelCalling("010"); },
         {"RoomCancelCalling(\"010\")"}},
        {"LotteryBegin", [](QNMeetingManager* m) { return m->LotteryBegin(); }, {"LotteryBegin()"}},
        {"LotteryEnd", [](QNMeetingManager* m) { return m->LotteryEnd("a,b"); }, {"LotteryEnd(\"a,b\")"}},
        {"LotteryCancel", [](QNMeetingManager* m) { return m->LotteryCancel(); }, {"LotteryCancel()"}},
        {"InitPrvgFromXml", [](QNMeetingManager* m) { return m->InitPrvgFromXml("<p/>"); },
         {"InitPrvgFromXml(\"<p/>\")"}},
    };
    for (const WrapperCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts over: the previous row's engine must be gone for the first call to find
        // none, and the list of library calls must be empty for the check after it.
        manager->invalidate();
        FakeEngine::reset();
        EXPECT_EQ(c.call(manager), 0);
        EXPECT_TRUE(FakeEngine::libraryCalls.empty());
        engine();
        // Taken after the engine has been created, because setting it up may record calls of its
        // own that do not belong to the row.
        const size_t before = FakeEngine::current()->calls.size();
        // With nothing scripted the fake agrees to the call, which arrives here as 1.
        EXPECT_EQ(c.call(manager), 1);
        const Texts all = FakeEngine::current()->texts();
        // Compares everything recorded since the count was taken, so a surplus call or a changed
        // order fails too.
        EXPECT_EQ(Texts(all.begin() + before, all.end()), c.reached);
    }
}

TEST_F(RoomFamilyTest, PassesEngineAnswersThroughUnchanged) {
    FakeRoutine* e = engine();
    // 4000000000 does not fit in a signed 32-bit integer, so a narrowing on the way would show.
    // The -3 below checks the opposite case, that a negative answer keeps its sign.
    e->numberAnswers["RoomPublishTime"] = 4000000000LL;
    e->numberAnswers["RoomDetectToken"] = -3;
    e->numberAnswers["RoomGetFakeUserBaseQuantity"] = 123456;
    EXPECT_EQ(manager->RoomPublishTime(), 4000000000u);
    EXPECT_EQ(manager->RoomDetectToken(), -3);
    EXPECT_EQ(manager->RoomGetFakeUserBaseQuantity(), 123456u);
    e->boolAnswers["RoomLock"] = false;
    EXPECT_FALSE(manager->RoomLock(false));

    // A refused host grant writes no room key.
    e->boolAnswers["RoomGrantHost"] = false;
    // The wrapper table shows two calls for an accepted grant. Here the count may grow by one
    // only: the grant is asked for, and its refusal stops the key from being written.
    const size_t before = e->calls.size();
    EXPECT_FALSE(manager->RoomGrantHost(9));
    EXPECT_EQ(e->calls.size(), before + 1);

    // Without a record nothing is sent; the engine fills lists and ids.
    manager->SetExtraInitParam(nullptr);
    EXPECT_EQ(e->count("SetExtraInitParam"), 0);
    e->idcList = {{"bj", "北京"}};
    // The list starts with an entry to show that the wrapper does not clear it: the engine's
    // access point lands at index 1, after the old one. getIDCList, tested further down, replaces
    // the caller's list instead.
    std::vector<IDCInfo> list{{"old", "kept"}};
    EXPECT_TRUE(manager->RoomIDCGetList(&list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].strName, "北京");
    EXPECT_FALSE(manager->RoomIDCGetList(nullptr));
    e->currentIDC = "sh";
    std::string current;
    EXPECT_TRUE(manager->RoomIDCGetCurrent(&current));
    EXPECT_EQ(current, "sh");
}

struct ObjectCase {
    const char* name;
    std::function<long long(QNMeetingManager*)> call;
    // Compared with the end of the first log line, after the "] " that closes the prefix. It is
    // empty for operations without arguments, such as checkin.
    QString requestLine;  // the message after the prefix
    Texts reached;
};

// Each operation logs its request before it looks for the engine, so the request line appears even
// when the call then fails.
TEST_F(RoomFamilyTest, ObjectLevelOperationsLogTheirRequestAndConvertTheirArguments) {
    // The log shows the argument as it was passed, and conversion comes later: status 42 is logged
    // as 42 but sent as STATE 0. Phone numbers and user data are logged by length only, so "tel:9"
    // appears as <5 chars>. Ejecting and the two calls that carry user data look the participant
    // up first, while the rename without data goes straight to the engine. Setting only the data
    // sends the name found in that lookup, here "老名字".
    const ObjectCase cases[] = {
        {"setStatus", [](QNMeetingManager* m) { return m->setStatus(1); }, "status: 1", {"RoomPublish(STATE 1)"}},
        {"setStatus other", [](QNMeetingManager* m) { return m->setStatus(42); }, "status: 42",
         {"RoomPublish(STATE 0)"}},
        {"setRoomLock", [](QNMeetingManager* m) { return m->setRoomLock(true); }, "isLock: 1", {"RoomLock(true)"}},
        {"setRecordingStatus", [](QNMeetingManager* m) { return m->setRecordingStatus(3); }, "status: 3",
         {"RoomRecord(STATE 3)"}},
        {"setBroadcastInfo", [](QNMeetingManager* m) { return m->setBroadcastInfo("KEY_TOP_7", 1); },
         "key: KEY_TOP_7, value = 1", {"RoomSetData(\"KEY_TOP_7\", 1)"}},
        {"activateUserMicrophone", [](QNMeetingManager* m) { return m->activateUserMicrophone(5); }, "userID: 5",
         {"RoomOpenUserAudio(5)"}},
        {"inactivateUserMicrophone", [](QNMeetingManager* m) { return m->inactivateUserMicrophone(5); }, "userID: 5",
         {"RoomCloseUserAudio(5)"}},
        {"activateUserCamera", [](QNMeetingManager* m) { return m->activateUserCamera(5); }, "userID: 5",
         {"RoomOpenUserVideo(5)"}},
        {"inactivateUserCamera", [](QNMeetingManager* m) { return m->inactivateUserCamera(5); }, "userID: 5",
         {"RoomCloseUserVideo(5)"}},
        {"ejectUser", [](QNMeetingManager* m) { return m->ejectUser(5); }, "userID: 5",
         {"GetUserInfoByID(5)", "RoomEjectUser(5, false)"}},
        {"inviteWebUser", [](QNMeetingManager* m) { return m->inviteWebUser(5, true); }, "userID: 5, bOn : 1",
         {"RoomInvateUserAudio(5, true)"}},
        {"checkinCountDownFrom", [](QNMeetingManager* m) { return m->checkinCountDownFrom(60); }, "number: 60",
         {"RoomRollcall(60)"}},
        {"checkin", [](QNMeetingManager* m) { return m->checkin(); }, "", {"RoomRollcallAck()"}},
        {"handUp", [](QNMeetingManager* m) { return m->handUp("举手"); }, "extraData: 举手",
         {"RoomHandup(\"举手\")"}},
        {"handDown", [](QNMeetingManager* m) { return m->handDown(); }, "", {"RoomHanddown(false)"}},
        {"handAllDown", [](QNMeetingManager* m) { return m->handAllDown(); }, "", {"RoomHanddown(true)"}},
        {"changeRoomHostWithUserID", [](QNMeetingManager* m) { return m->changeRoomHostWithUserID(5); }, "userId: 5",
         {"RoomGrantHost(5)", "RoomSetData(\"room.transfer.host\", 5)"}},
        {"changeRoomPresentorWithUserID", [](QNMeetingManager* m) { return m->changeRoomPresentorWithUserID(5); },
         "userId: 5", {"RoomGrantPresentor(5)"}},
        {"setNameWithUserID", [](QNMeetingManager* m) { return m->setNameWithUserID(5, "王五"); },
         "userId: 5, newName : 王五", {"RoomRename(5, \"王五\", \"\")"}},
        {"setNameWithUserID data", [](QNMeetingManager* m) { return m->setNameWithUserID(5, "王五", QString()); },
         "userId: 5, newName : 王五, strData : <0 chars>", {"GetUserInfoByID(5)", "RoomRename(5, \"王五\", \"\")"}},
        {"setStrUserDataWithUserID", [](QNMeetingManager* m) { return m->setStrUserDataWithUserID(5, "tel:9"); },
         "userId: 5, strData : <5 chars>", {"GetUserInfoByID(5)", "RoomRename(5, \"老名字\", \"tel:9\")"}},
        {"setCurrentIDC", [](QNMeetingManager* m) { return m->setCurrentIDC("bj"); }, "idcID = bj",
         {"RoomIDCSetCurrent(\"bj\")"}},
        {"callPhoneNumber", [](QNMeetingManager* m) { return m->callPhoneNumber("13800000000"); },
         "strNumber : <11 chars>", {"RoomCallPhone(\"13800000000\")"}},
        {"cancelCallPhoneNumber", [](QNMeetingManager* m) { return m->cancelCallPhoneNumber("13800000000"); },
         "strNumber : <11 chars>", {"RoomCancelCalling(\"13800000000\")"}},
    };
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        manager->invalidate();
        {
            // The capture lives in its own block so that it covers the call without an engine and
            // not the second call below.
            nk::test::LogCapture log;
            EXPECT_EQ(c.call(manager), 0);
            const QStringList lines = log.lines();
            // The lines are indexed next, so a wrong count must stop here. ASSERT leaves the whole
            // test, which means the remaining rows do not run either.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[0].startsWith("LqSDK: ") && lines[0].endsWith("] " + c.requestLine))
                << lines[0].toStdString();
            EXPECT_TRUE(lines[1].endsWith("] mRoutine is nil"));
        }
        FakeRoutine* e = engine();
        // The user is entered again for every row because each row gets a new engine. Without it,
        // the rows that look up participant 5 would stop at the lookup.
        UserInfo known;
        known.userID = 5;
        known.userName = "老名字";
        e->users[5] = known;
        const size_t before = e->calls.size();
        EXPECT_EQ(c.call(manager), 1);
        const Texts all = e->texts();
        EXPECT_EQ(Texts(all.begin() + before, all.end()), c.reached);
    }
}

// User 8 is not known to the engine, so each of the three calls must give up after the lookup.
TEST_F(RoomFamilyTest, LooksParticipantsUpBeforeEjectingOrRenaming) {
    FakeRoutine* e = engine();
    nk::test::LogCapture log;
    EXPECT_FALSE(manager->ejectUser(8));
    EXPECT_FALSE(manager->setNameWithUserID(8, "n", "d"));
    EXPECT_FALSE(manager->setStrUserDataWithUserID(8, "d"));
    // The filter leaves out the lookups themselves, which are allowed; no call that changes the
    // room may be recorded.
    EXPECT_EQ(e->texts("Room"), Texts{});
    EXPECT_EQ(log.lines().size(), 3);  // the request lines only

    // User id 0 is refused before the engine is even looked at.
    manager->invalidate();
    nk::test::LogCapture noEngine;
    EXPECT_FALSE(manager->setStrUserDataWithUserID(0, "d"));
    // The two lines are the request and the refusal of the id. The message about a missing engine
    // does not appear although there is no engine, which proves the order of the checks.
    ASSERT_EQ(noEngine.lines().size(), 2);
    EXPECT_TRUE(noEngine.lines()[1].endsWith("] userId is nil"));
}

TEST_F(RoomFamilyTest, KeepsThePairedTelephoneNumberOutOfTheRenameLog) {
    FakeRoutine* e = engine();
    UserInfo me;
    me.userID = 5;
    me.userName = "老名字";
    // Both calls below look this user up before renaming; if the user were unknown they would
    // return false and never get as far as the engine's rename.
    e->users[5] = me;
    const QString number = QStringLiteral("13912345678");
    nk::test::LogCapture log;
    EXPECT_TRUE(manager->setNameWithUserID(5, "王五", number));
    EXPECT_TRUE(manager->setStrUserDataWithUserID(5, number));
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(log.lines().isEmpty());
    // No run of three or more of the number's digits reaches a message (the
    // text after the function's line number).
    for (const QString& line : log.lines()) {
        // Cuts off the prefix, whose digits could match by chance. If "] " were absent, indexOf
        // would give -1 and the cut would start at 1, so nearly the whole line would still be
        // searched.
        const QString message = line.mid(line.indexOf(QLatin1String("] ")) + 2);
        // Slides a window of three digits over the number. With 11 digits, i runs from 0 to 8,
        // giving nine pieces from "139" to "678", so a partly masked number is caught as well.
        for (qsizetype i = 0; i + 3 <= number.size(); ++i)
            EXPECT_FALSE(message.contains(number.mid(i, 3))) << line.toStdString();
    }
    // The name and the length of the data are still logged, so the masking does not remove the
    // whole request.
    EXPECT_TRUE(log.contains("newName : 王五, strData : <11 chars>"));
}

TEST_F(RoomFamilyTest, RefusesAnEmptyTelephoneNumberAfterTheEngineCheck) {
    {
        // With no engine the missing engine is reported, not the missing number, which fixes the
        // order of the two checks.
        nk::test::LogCapture log;
        EXPECT_FALSE(manager->callPhoneNumber(QString()));
        EXPECT_FALSE(log.contains("strNumber is nil"));
        EXPECT_TRUE(log.contains("mRoutine is nil"));
    }
    engine();
    nk::test::LogCapture log;
    EXPECT_FALSE(manager->callPhoneNumber(""));
    EXPECT_FALSE(manager->cancelCallPhoneNumber(QString()));
    // One refusal for each of the two calls, so dialling and cancelling apply the same rule.
    EXPECT_EQ(log.count("strNumber is nil or length 0"), 2);
    EXPECT_EQ(FakeEngine::current()->texts("Room"), Texts{});
}

// Unlike the operations in the table above, this read logs nothing when it succeeds; its one
// possible line here is the report of a missing engine.
TEST_F(RoomFamilyTest, ReadsRunningTimeWithoutARequestLine) {
    {
        nk::test::LogCapture log;
        EXPECT_EQ(manager->broadcastRunningTime(), 0u);
        // Guards the index on the next line.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].endsWith("mRoutine is nil"));
    }
    engine()->numberAnswers["RoomPublishTime"] = 95;
    nk::test::LogCapture log;
    EXPECT_EQ(manager->broadcastRunningTime(), 95u);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(RoomFamilyTest, ListsAccessPointsAndTheCurrentOne) {
    // Both outputs start with a recognisable value, so the checks can tell "left alone" from
    // "written as empty".
    std::optional<QList<VLIDCInfo>> list = QList<VLIDCInfo>{VLIDCInfo{"untouched", ""}};
    QString current = "untouched";
    // Without an engine the calls fail before they touch the outputs.
    EXPECT_FALSE(manager->getIDCList(&list));
    EXPECT_FALSE(manager->getCurrentIDC(&current));
    EXPECT_EQ(list->first().idcID, "untouched");
    EXPECT_EQ(current, "untouched");

    FakeRoutine* e = engine();
    // No entry: null, not an empty list; the engine's flag is the answer.
    e->boolAnswers["RoomIDCGetList"] = false;
    {
        nk::test::LogCapture log;
        // Once an engine exists the output is written even when the answer is false: the old
        // "untouched" entry is gone and the optional has no value.
        EXPECT_FALSE(manager->getIDCList(&list));
        EXPECT_FALSE(list.has_value());
        // The call also logs a separator line of exactly 52 asterisks.
        EXPECT_TRUE(log.lines().contains(QString(52, '*')));
        EXPECT_TRUE(log.contains("QNMeetingManager ==== getIDCList ==== tempList = (null)"));
    }
    e->boolAnswers["RoomIDCGetList"] = true;
    e->idcList = {{"bj", "北京"}, {"sh", "上海"}};
    EXPECT_TRUE(manager->getIDCList(&list));
    ASSERT_TRUE(list.has_value());
    // Exactly two entries: the result replaces what the caller had and is not added to it.
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).idcID, "bj");
    EXPECT_EQ(list->at(1).idcName, QStringLiteral("上海"));
    // A null output is accepted here and the engine's answer still returned, whereas
    // RoomIDCGetList answers false for a null list.
    EXPECT_TRUE(manager->getIDCList(nullptr));

    e->currentIDC = "";
    EXPECT_TRUE(manager->getCurrentIDC(&current));
    EXPECT_TRUE(current.isNull());
    e->currentIDC = "sh";
    EXPECT_TRUE(manager->getCurrentIDC(&current));
    EXPECT_EQ(current, "sh");
    // The engine still holds "sh" and so does the variable, but a false answer resets the variable
    // to null, so a caller cannot mistake the old id for a fresh one.
    e->boolAnswers["RoomIDCGetCurrent"] = false;
    EXPECT_FALSE(manager->getCurrentIDC(&current));
    EXPECT_TRUE(current.isNull());
}

TEST_F(RoomFamilyTest, LooksUpParticipantsAndLoadsPrivileges) {
    {
        nk::test::LogCapture log;
        EXPECT_EQ(manager->getUserInfoByID(5), nullptr);
        EXPECT_EQ(manager->getMyUserInfo(), nullptr);
        // Both lookups report the missing engine, one line each.
        EXPECT_EQ(log.count("mRoutine is nil"), 2);
    }
    FakeRoutine* e = engine();
    UserInfo five;
    five.userID = 5;
    five.userName = "赵六";
    five.role = LQ_ROLE_HOST;
    e->users[5] = five;
    {
        nk::test::LogCapture log;
        EXPECT_EQ(manager->getUserInfoByID(6), nullptr);
        // An unknown user is no error for the log: the request line is the only one written, and
        // the null result carries the news.
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].endsWith("] userID : 6"));
    }
    // Both results are held at once, so the second record cannot reuse the address of the first
    // and the pointer comparison below is meaningful.
    auto a = manager->getUserInfoByID(5);
    auto b = manager->getUserInfoByID(5);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // a new record every time
    EXPECT_EQ(a->userName(), QStringLiteral("赵六"));
    // Having user 5 in the table is not enough; the engine must also say which participant is the
    // local one.
    EXPECT_EQ(manager->getMyUserInfo(), nullptr);
    // Points at the entry inside the user table, so that entry must stay in place while it is in
    // use.
    e->me = &e->users[5];
    ASSERT_NE(manager->getMyUserInfo(), nullptr);
    EXPECT_EQ(manager->getMyUserInfo()->userID(), 5);

    // The privilege loader makes the engine object itself.
    manager->invalidate();
    nk::test::LogCapture log;
    // The call fails for want of a text, yet an engine must exist afterwards. Creation therefore
    // comes before the argument check, unlike in the wrapper InitPrvgFromXml, which answers 0 and
    // creates nothing.
    EXPECT_FALSE(manager->setPrivilegeFromXml(QString()));
    ASSERT_NE(FakeEngine::current(), nullptr);
    EXPECT_TRUE(log.contains("xmlStream is nil"));
    EXPECT_TRUE(manager->setPrivilegeFromXml("<prvg/>"));
    // One recorded load for two calls: the refused one never reached the engine.
    EXPECT_EQ(FakeEngine::current()->texts("InitPrvg"), Texts{"InitPrvgFromXml(\"<prvg/>\")"});
}
