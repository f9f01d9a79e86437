/*
 * Pins how VLConverter translates between the engine's structs and codes and the client's record
 * classes. The code tests run tables of inputs and expected outputs, where unlisted codes show the
 * fallback, which differs from one kind of code to the next. The record tests fill a struct,
 * convert it and compare fields, and several convert back to show what is lost on the way, such as
 * high bits. Null input and text that is not UTF-8 get their own checks, because the converter
 * families answer them differently. The flags test uses the client record alone.
 */
#include "records/VLConverter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The same number as kInt32Min, held in 64 bits because client codes are qint64 while engine codes
// are int32_t.
constexpr qint64 kUnknown = -2147483648LL;
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Bytes that are not UTF-8 (a lone continuation byte and a truncated sequence).
const std::string kNotUtf8 = std::string("Ab\x80\xE4\xB8", 5);

TEST(VLConverterCodes, ClientTypesBothWays) {
    struct Case {
        // Used in both directions: narrowed to int32_t as an engine code, and unchanged as a
        // client code.
        qint64 type;
        qint64 toClient;    // from an engine value (when it fits 32 bits)
        int32_t toEngine;
    };
    const QList<Case> cases = {
        {0, 0, 0},   {1, 1, 1},   {2, 2, 2},     {3, 3, 3},   {4, 4, 4},
        {5, 5, 5},   {6, 6, 6},   {7, 7, 7},     {8, 8, 8},   {9, 9, 9},
        {10, 10, 10},
        {11, kUnknown, kInt32Min},  // Mac is not among the mapped kinds
        {12, 12, 12},
        {13, kUnknown, kInt32Min},  {16, kUnknown, kInt32Min}, {17, kUnknown, kInt32Min},
        {237, kUnknown, kInt32Min}, {-1, kUnknown, kInt32Min},
        {kInt32Min, kUnknown, kInt32Min},
        {std::numeric_limits<int32_t>::max(), kUnknown, kInt32Min},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VLConverter::convertFromUserType(int32_t(c.type)), c.toClient) << c.type;
        EXPECT_EQ(VLConverter::convertFromVLUserType(c.type), c.toEngine) << c.type;
    }
    // Values beyond 32 bits are unknown too, not cut to their low bits.
    EXPECT_EQ(VLConverter::convertFromVLUserType((qint64(1) << 32) + 2), kInt32Min);
}

TEST(VLConverterCodes, RolesJoinResultsLeaveReasonsUpdatesAndQuestionStates) {
    // The lowest set bit among 0x1 to 0x10 decides, so 0xC (0x8 and 0x4) gives 4 and 0x18 gives 8.
    // With none of those bits set, as in 0x0 or 0x20, the result is 8. A value of -1 has every bit
    // set and gives 1.
    const QList<QPair<int32_t, qint64>> roles = {
        {0x0, 8}, {0x1, 1}, {0x2, 2}, {0x3, 1}, {0x4, 4}, {0x6, 2}, {0x8, 8},
        {0xC, 4}, {0x10, 16}, {0x18, 8}, {0x20, 8}, {0x21, 1}, {-1, 1},
    };
    for (const auto& [bits, role] : roles) EXPECT_EQ(VLConverter::convertFromRoleType(bits), role) << bits;

    // Codes 0 to 6 pass through; the others tried become 1, the same result that code 1 gives, so
    // the client cannot tell them apart.
    const QList<QPair<int32_t, qint64>> joins = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5},
                                                {6, 6}, {7, 1}, {-1, 1}, {kInt32Min, 1}};
    for (const auto& [code, result] : joins)
        EXPECT_EQ(VLConverter::convertFromJoinResult(JoinResult(code)), result) << code;

    // Unlike join results, a leave reason outside 0 to 3 becomes the unknown value instead of an
    // ordinary code.
    const QList<QPair<int32_t, qint64>> leaves = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                 {4, kUnknown}, {-1, kUnknown}, {kInt32Min, kUnknown}};
    for (const auto& [code, reason] : leaves) {
        EXPECT_EQ(VLConverter::convertFromLeaveReason(LeaveReason(code)), reason) << code;
        EXPECT_EQ(int32_t(VLConverter::convertFromVLLeaveReason(code)), code >= 0 && code <= 3 ? code : kInt32Min);
    }
    // The low 32 bits of 1 << 33 are all zero, so a plain cut to 32 bits would turn this into the
    // valid reason 0.
    EXPECT_EQ(int32_t(VLConverter::convertFromVLLeaveReason(qint64(1) << 33)), kInt32Min);

    // Unlisted update flags fall back to 0, which is also a regular flag.
    const QList<QPair<int32_t, qint64>> updates = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}};
    for (const auto& [code, flag] : updates)
        EXPECT_EQ(VLConverter::convertFromUserUpdateFlag(UserUpdateFlag(code)), flag) << code;

    // The range runs two steps past each end of the valid states 0 to 8, and those outside give
    // -1.
    for (int32_t state = -2; state <= 10; ++state)
        EXPECT_EQ(VLConverter::convertFromState(QA_STATE(state)), state >= 0 && state <= 8 ? state : -1) << state;

    // The OR is zero only if each of the three privileges is zero.
    EXPECT_EQ(VLConverter::hostPrivilege() | VLConverter::presentPrivilege() | VLConverter::panelistPrivilege(), 0);
}

TEST(VLConverterCodes, BroadcastStateRoundTrip) {
    // STATE byte -> broadcast status.
    const QList<QPair<uint8_t, qint64>> states = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {255, 3}};
    // The mapping is not one to one: bytes 0 and 2 both read as status 2, and 4 and 255 read as 3.
    for (const auto& [value, status] : states) {
        STATE state;
        state.value = value;
        EXPECT_EQ(VLConverter::convertFromSTATE(state), status) << int(value);
    }
    // Broadcast status -> STATE byte -> broadcast status.
    struct Case {
        qint64 status;
        uint8_t value;
        qint64 back;
    };
    // Only statuses 1 to 3 survive the round trip here. Status 4, for example, is written as byte
    // 0, and byte 0 reads back as 2.
    for (const Case& c : QList<Case>{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {0, 0, 2}, {4, 0, 2}, {-1, 0, 2}}) {
        const STATE state = VLConverter::convertFromVLBroadcastStatus(c.status);
        EXPECT_EQ(state.value, c.value) << c.status;
        EXPECT_EQ(VLConverter::convertFromSTATE(state), c.back) << c.status;
    }
}

TEST(VLConverterParticipants, EveryFieldBothWays) {
    UserInfo engine;
    // This is 2^53 + 1, which a double cannot hold, so an ID that passed through floating point on
    // the way would come back changed.
    engine.userID = 9007199254740993LL;
    engine.userName = "张三 Zhang";
    engine.role = 0x21;
    // Wider than 32 bits: a cut on either side would leave just 1.
    engine.privilege = 0x7FFF00000001LL;
    // 0x8095 is 0x8000 + 0x80 + 0x10 + 0x4 + 0x1, the bits behind the five getters expected to be
    // true below. The camera and video bits 0x2, 0x8 and 0x2000 are clear.
    engine.status = 0x8095;
    engine.userType = LQ_USER_ANDROID_PHONE;
    engine.userData = "phone:13800000000";
    engine.order = 3;

    const auto client = VLConverter::convertFromUserInfo(&engine);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->userID(), engine.userID);
    EXPECT_EQ(client->userName(), QStringLiteral("张三 Zhang"));
    // convertFromRoleType would turn 0x21 into 1 and drop the 0x20 bit that isLodUser depends on.
    EXPECT_EQ(client->role(), 0x21);  // no role conversion
    EXPECT_EQ(client->privilege(), engine.privilege);
    EXPECT_EQ(client->status(), 0x8095u);
    EXPECT_EQ(client->userType(), 10);
    EXPECT_EQ(client->strUserData(), QStringLiteral("phone:13800000000"));
    EXPECT_EQ(client->order(), 3);
    EXPECT_TRUE(client->isLodUser());
    EXPECT_TRUE(client->hasMicrophone() && client->isMicrophoneOpen() && client->isMicrophoneMute());
    EXPECT_TRUE(client->isChatForbidden() && client->isHandup());
    EXPECT_FALSE(client->hasCamera() || client->isCameraOpen() || client->isVideoActivated());

    const auto back = VLConverter::convertFromVLUserInfo(client.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userID, engine.userID);
    EXPECT_EQ(back->userName, engine.userName);
    EXPECT_EQ(back->role, engine.role);
    EXPECT_EQ(back->privilege, engine.privilege);
    EXPECT_EQ(back->status, engine.status);
    EXPECT_EQ(back->userType, engine.userType);
    EXPECT_EQ(back->userData, engine.userData);
    EXPECT_EQ(back->order, engine.order);

    // The pointer converters answer null with null, not with an empty record, so callers must test
    // the result before using it.
    EXPECT_EQ(VLConverter::convertFromUserInfo(nullptr), nullptr);
    EXPECT_EQ(VLConverter::convertFromVLUserInfo(nullptr), nullptr);
}

TEST(VLConverterParticipants, NamesAndMissingStrings) {
    UserInfo engine;
    // Unreadable text and empty text must both arrive as an empty string that is not null.
    // QString's == treats null and empty as equal, hence the separate isNull checks.
    for (const std::string& name : {kNotUtf8, std::string()}) {
        engine.userName = name;
        engine.userData = name;
        const auto client = VLConverter::convertFromUserInfo(&engine);
        EXPECT_FALSE(client->userName().isNull());
        EXPECT_EQ(client->userName(), QString());
        EXPECT_FALSE(client->strUserData().isNull());
        EXPECT_EQ(client->strUserData(), QString());
    }
    // The explicit length of 9 keeps the embedded NUL and the six letters after it in the
    // std::string; the converted name ends at the NUL.
    engine.userName = std::string("Li\0hidden", 9);
    EXPECT_EQ(VLConverter::convertFromUserInfo(&engine)->userName(), "Li");
    engine.userType = 11;
    EXPECT_EQ(VLConverter::convertFromUserInfo(&engine)->userType(), kUnknown);

    // A fresh client record goes to the engine with empty strings, and a
    // role wider than 32 bits keeps its low bits.
    VLUserInfo fresh;
    fresh.setRole((qint64(1) << 40) | 0x2);
    const auto back = VLConverter::convertFromVLUserInfo(&fresh);
    EXPECT_EQ(back->userName, "");
    EXPECT_EQ(back->userData, "");
    EXPECT_EQ(back->role, 0x2);
    EXPECT_EQ(back->userType, 0);
}

TEST(VLUserInfoFlags, FollowTheStatusAndRoleBits) {
    using Flag = bool (VLUserInfo::*)() const;
    // Together these eight bits make 0xA09F, the mask used below to set or clear everything
    // outside the table.
    const QList<QPair<quint32, Flag>> flags = {
        {0x1, &VLUserInfo::hasMicrophone},      {0x2, &VLUserInfo::hasCamera},
        {0x4, &VLUserInfo::isMicrophoneOpen},   {0x8, &VLUserInfo::isCameraOpen},
        {0x10, &VLUserInfo::isMicrophoneMute},  {0x80, &VLUserInfo::isChatForbidden},
        {0x2000, &VLUserInfo::isVideoActivated}, {0x8000, &VLUserInfo::isHandup},
    };
    VLUserInfo user;
    for (const auto& [bit, flag] : flags) {
        user.setStatus(bit);
        // With one bit set, all eight getters are asked, so a getter that reads a neighbour's bit
        // fails as well as one that misses its own.
        for (const auto& [otherBit, other] : flags) EXPECT_EQ((user.*other)(), otherBit == bit) << bit << " " << otherBit;
        // Bits outside the table change no answer.
        user.setStatus(bit | ~0xA09Fu);
        for (const auto& [otherBit, other] : flags) EXPECT_EQ((user.*other)(), otherBit == bit) << bit << " " << otherBit;
    }
    user.setStatus(~0xA09Fu);
    for (const auto& [bit, flag] : flags) EXPECT_FALSE((user.*flag)()) << bit;
    user.setStatus(0xFFFFFFFFu);
    for (const auto& [bit, flag] : flags) EXPECT_TRUE((user.*flag)()) << bit;
    // Every status bit is set at this point and the answer is still false, because it comes from
    // bit 0x20 of the role.
    EXPECT_FALSE(user.isLodUser());
    user.setRole(0x20);
    EXPECT_TRUE(user.isLodUser());
    // Sets every role bit below 0x20, to show that none of them counts.
    user.setRole(0x1F);
    EXPECT_FALSE(user.isLodUser());
}

TEST(VLConverterMedia, ItemsBothWays) {
    // The local flag is derived from the type: of the values tried, only type 1 sets it.
    for (const auto& [type, local] : QList<QPair<int32_t, bool>>{{0, false}, {1, true}, {2, false}}) {
        LiveodItem item;
        item.type = type;
        EXPECT_EQ(VLConverter::convertFromLiveodItem(&item)->bLocalFile(), local) << type;
    }
    LiveodItem item;
    item.type = 1;
    item.strID = "lod-7";
    item.strName = "演示.mp4";
    item.nPlayTimes = -3;
    // Above the signed 32-bit range: a signed step in between would turn it into -16, or into a
    // huge number once widened.
    item.dwTotalTime = 0xFFFFFFF0u;
    item.dwCurrentTime = 1234;
    const auto client = VLConverter::convertFromLiveodItem(&item);
    EXPECT_EQ(client->type(), 1);
    EXPECT_EQ(client->strID(), "lod-7");
    EXPECT_EQ(client->strName(), QStringLiteral("演示.mp4"));
    EXPECT_EQ(client->nPlayTimes(), -3);
    EXPECT_EQ(client->dwTotalTime(), 0xFFFFFFF0u);
    EXPECT_EQ(client->dwCurrentTime(), 1234u);
    // The engine item supplies no URL, state or loop state, so these keep the values of a fresh
    // record.
    EXPECT_TRUE(client->strUrl().isNull());
    EXPECT_EQ(client->lodState(), 0);
    EXPECT_EQ(client->lodLoopState(), 0);

    // The client holds the time in 64 bits and the engine in 32. The value is cut to its low bits,
    // so 2^32 + 5 arrives as 5; an out-of-range user type, in contrast, becomes unknown.
    client->setDwCurrentTime((quint64(1) << 32) + 5);
    const auto back = VLConverter::convertFromVLLiveodItem(client.get());
    EXPECT_EQ(back->type, 1);
    EXPECT_EQ(back->strID, "lod-7");
    EXPECT_EQ(back->strName, item.strName);
    EXPECT_EQ(back->nPlayTimes, -3);
    EXPECT_EQ(back->dwTotalTime, 0xFFFFFFF0u);
    EXPECT_EQ(back->dwCurrentTime, 5u);

    EXPECT_EQ(VLConverter::convertFromLiveodItem(nullptr), nullptr);
    EXPECT_EQ(VLConverter::convertFromVLLiveodItem(nullptr), nullptr);
}

TEST(VLConverterQuestions, QuestionWithAnswers) {
    CQaQuestion question;
    question.id = "q1";
    question.content = "为什么?";
    question.ownerName = "Ann";
    question.ownerID = 42;
    // The largest unsigned 32-bit time must stay positive on the client and not turn into -1.
    question.time = 0xFFFFFFFFu;
    question.published = 1;
    question.assignedToPanelist = 0;
    for (int i = 0; i < 3; ++i) {
        auto* answer = new CQaAnswer;
        answer->id = "a" + std::to_string(i);
        answer->content = "answer " + std::to_string(i);
        answer->ownerName = "P" + std::to_string(i);
        answer->ownerID = 100 + i;
        answer->time = 10u + uint32_t(i);
        question.answers.push_back(answer);
    }
    // A null entry is skipped: four pointers go in and three answers come out.
    question.answers.push_back(nullptr);
    const auto client = VLConverter::convertFromQuestion(&question);
    EXPECT_EQ(client->questionID(), "q1");
    EXPECT_EQ(client->questionContent(), QStringLiteral("为什么?"));
    EXPECT_EQ(client->ownerName(), "Ann");
    EXPECT_EQ(client->ownerID(), 42);
    EXPECT_EQ(client->questionTime(), 0xFFFFFFFFu);
    EXPECT_TRUE(client->isPublished());
    EXPECT_FALSE(client->isAssignedToPanelist());
    EXPECT_FALSE(client->isNowReplyingByVoice() || client->isRepliedByVoice());
    ASSERT_EQ(client->answers().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto answer = client->answers()[i];
        EXPECT_EQ(answer->answerID(), QString("a%1").arg(i));
        EXPECT_EQ(answer->answerContent(), QString("answer %1").arg(i));
        EXPECT_EQ(answer->ownerName(), QString("P%1").arg(i));
        EXPECT_EQ(answer->ownerID(), 100 + i);
        EXPECT_EQ(answer->answerTime(), 10u + i);
    }
    // Converting the same question again must still give a record, so the first call has to leave
    // its source usable.
    EXPECT_TRUE(VLConverter::convertFromQuestion(&question) != nullptr);
    EXPECT_EQ(VLConverter::convertFromQuestion(nullptr), nullptr);
    const CQaQuestion empty;
    EXPECT_TRUE(VLConverter::convertFromQuestion(&empty)->answers().isEmpty());
}

// Builds five questions with two options each. Values come from the indexes, so a swapped or
// shifted entry shows: question 3 has score 13 and user 3, and option 1 has total 21 and users 1
// and 99. The type strings include a capitalised one and an empty one to show what the converter
// does with spellings beyond the three plain ones.
CVoteGroup sampleSurvey() {
    CVoteGroup group;
    group.isForce = 1;
    group.isPublished = 0;
    group.isResultPublished = 1;
    group.hasTerminated = 1;
    group.ownerID = 5;
    group.ID = "s1";
    group.theme = "满意度";
    group.users = {1, 2, 3};
    const char* types[] = {"single", "multi", "text", "Single", ""};
    for (int i = 0; i < 5; ++i) {
        CVoteQuestion question;
        question.score = 10u + uint32_t(i);
        question.totalSumOfUsers = 7;  // not carried to the client
        question.ID = "q" + std::to_string(i);
        question.content = "question " + std::to_string(i);
        question.essayAnswer = i == 2 ? "essay" : "";
        question.type = types[i];
        question.users = {int64_t(i)};
        for (int j = 0; j < 2; ++j) {
            CVoteAnwser option;
            // The two flags are always opposite, so exchanging them in a converter cannot go
            // unnoticed.
            option.isCorrectItem = j == 0;
            option.isSelected = j == 1;
            option.totalSumOfUsers = 20u + uint32_t(j);
            option.ID = "o" + std::to_string(j);
            option.content = "option " + std::to_string(j);
            option.users = {int64_t(j), 99};
            question.options.push_back(std::move(option));
        }
        group.questions.push_back(std::move(question));
    }
    return group;
}

TEST(VLConverterSurveys, EveryFieldToTheClient) {
    const CVoteGroup group = sampleSurvey();
    const auto survey = VLConverter::convertFromVoteGroup(&group);
    EXPECT_EQ(survey->ID(), "s1");
    EXPECT_EQ(survey->ownerID(), 5);
    EXPECT_EQ(survey->theme(), QStringLiteral("满意度"));
    EXPECT_TRUE(survey->isForce());
    EXPECT_FALSE(survey->isPublished());
    EXPECT_TRUE(survey->isResultPublished());
    EXPECT_TRUE(survey->hasTerminated());
    // Stays false although the sample has selected options and an essay: the conversion does not
    // work it out from them.
    EXPECT_FALSE(survey->isHaveAnswer());
    EXPECT_EQ(survey->users(), (QList<qint64>{1, 2, 3}));
    ASSERT_EQ(survey->questions().size(), 5);
    // "single", "multi" and "text" become 0, 1 and 2. "Single" and the empty string also end as 0,
    // so their spelling is lost at this step.
    const quint64 expectedTypes[] = {0, 1, 2, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const auto question = survey->questions()[i];
        EXPECT_EQ(question->ID(), QString("q%1").arg(i));
        EXPECT_EQ(question->content(), QString("question %1").arg(i));
        EXPECT_EQ(question->essayAnswer(), i == 2 ? "essay" : "");
        EXPECT_EQ(question->questionType(), expectedTypes[i]) << i;
        EXPECT_EQ(question->score(), 10u + i);
        // The engine's total of 7 is dropped for questions, while the totals of the options below
        // are carried over.
        EXPECT_EQ(question->totalSumOfUsers(), 0u);
        EXPECT_EQ(question->users(), QList<qint64>{i});
        ASSERT_EQ(question->options().size(), 2);
        for (int j = 0; j < 2; ++j) {
            const auto option = question->options()[j];
            EXPECT_EQ(option->ID(), QString("o%1").arg(j));
            EXPECT_EQ(option->content(), QString("option %1").arg(j));
            EXPECT_EQ(option->isCorrectItem(), j == 0);
            EXPECT_EQ(option->isSelected(), j == 1);
            EXPECT_EQ(option->totalSumOfUsers(), 20u + j);
            EXPECT_EQ(option->users(), (QList<qint64>{j, 99}));
        }
    }
    EXPECT_EQ(VLConverter::convertFromVoteGroup(nullptr), nullptr);
    const CVoteGroup empty;
    const auto none = VLConverter::convertFromVoteGroup(&empty);
    EXPECT_TRUE(none->questions().isEmpty());
    EXPECT_TRUE(none->users().isEmpty());
}

TEST(VLConverterSurveys, BackToTheEngine) {
    const CVoteGroup group = sampleSurvey();
    const auto survey = VLConverter::convertFromVoteGroup(&group);
    // Set by hand because the first conversion leaves question totals at 0. The engine's field has
    // 32 bits, so 2^32 + 4 goes back as 4.
    survey->questions()[1]->setTotalSumOfUsers((quint64(1) << 32) + 4);
    // Type 3 lies outside the three known types and goes back as an empty string, not as "single".
    survey->questions()[4]->setQuestionType(3);
    const CVoteGroup back = VLConverter::convertFromInvestigation(survey.get());
    EXPECT_EQ(back.isForce, 1);
    EXPECT_EQ(back.isPublished, 0);
    EXPECT_EQ(back.isResultPublished, 1);
    EXPECT_EQ(back.hasTerminated, 1);
    EXPECT_EQ(back.ownerID, 5);
    EXPECT_EQ(back.ID, "s1");
    EXPECT_EQ(back.theme, group.theme);
    EXPECT_EQ(back.users, group.users);
    ASSERT_EQ(back.questions.size(), 5u);
    // Question 3 began as "Single", became 0 on the client and returns in lower case. Question 4
    // is empty because of the type 3 set above, not because its source was empty.
    const char* expectedTypes[] = {"single", "multi", "text", "single", ""};
    for (int i = 0; i < 5; ++i) {
        const CVoteQuestion& question = back.questions[std::size_t(i)];
        EXPECT_EQ(question.ID, group.questions[std::size_t(i)].ID);
        EXPECT_EQ(question.content, group.questions[std::size_t(i)].content);
        EXPECT_EQ(question.essayAnswer, group.questions[std::size_t(i)].essayAnswer);
        EXPECT_EQ(question.type, expectedTypes[i]) << i;
        EXPECT_EQ(question.score, 10u + uint32_t(i));
        EXPECT_EQ(question.totalSumOfUsers, i == 1 ? 4u : 0u);
        EXPECT_EQ(question.users, group.questions[std::size_t(i)].users);
        ASSERT_EQ(question.options.size(), 2u);
        for (std::size_t j = 0; j < 2; ++j) {
            const CVoteAnwser& option = question.options[j];
            // Options were not touched on the client, so they are compared with the source field
            // by field, totals included.
            const CVoteAnwser& original = group.questions[std::size_t(i)].options[j];
            EXPECT_EQ(option.ID, original.ID);
            EXPECT_EQ(option.content, original.content);
            EXPECT_EQ(option.isCorrectItem, original.isCorrectItem);
            EXPECT_EQ(option.isSelected, original.isSelected);
            EXPECT_EQ(option.totalSumOfUsers, original.totalSumOfUsers);
            EXPECT_EQ(option.users, original.users);
        }
    }

    // These converters return structs by value and cannot answer with a null, so a null input
    // gives an empty struct. Callers cannot tell it from an empty survey.
    const CVoteGroup none = VLConverter::convertFromInvestigation(nullptr);
    EXPECT_TRUE(none.ID.empty() && none.questions.empty() && none.users.empty() && none.ownerID == 0);
    const VLInvestigation fresh;
    EXPECT_TRUE(VLConverter::convertFromInvestigation(&fresh).questions.empty());
    // A null question gives an empty type, whereas a question of type 0 gives "single".
    EXPECT_EQ(VLConverter::convertFromInvestigationQuestion(nullptr).type, "");
    EXPECT_EQ(VLConverter::convertFromInvestigationOption(nullptr).totalSumOfUsers, 0u);
}

TEST(VLConverterSurveys, MyAnswersBothWays) {
    VLInvestigationMyAnswer answer;
    answer.setQuestionID("q1");
    answer.setEssayAnswer("因为");
    const CVoteResultItem item = VLConverter::convertFromInvestigationMyAnswer(&answer);
    EXPECT_EQ(item.questionID, "q1");
    // The option ID was never set on the client; it crosses as an empty string in both directions.
    EXPECT_EQ(item.optionID, "");
    EXPECT_EQ(item.essayAnswer, "因为");
    // Takes the item itself instead of a pointer, so this converter has no null case.
    const auto back = VLConverter::convertFromVoteResultItem(item);
    EXPECT_EQ(back->questionID(), "q1");
    EXPECT_EQ(back->optionID(), "");
    EXPECT_EQ(back->essayAnswer(), QStringLiteral("因为"));
    EXPECT_EQ(VLConverter::convertFromInvestigationMyAnswer(nullptr).questionID, "");
}

// One engine text that is not UTF-8, through every converter that reads one:
// participants give "", questions and surveys null, media items Latin-1.
TEST(VLConverterText, NotUtf8AcrossTheConverters) {
    UserInfo user;
    user.userName = kNotUtf8;
    // This comparison accepts null as well; the test of missing strings above is what proves that
    // participant names are not null.
    EXPECT_EQ(VLConverter::convertFromUserInfo(&user)->userName(), QStringLiteral(""));

    CQaQuestion question;
    question.content = kNotUtf8;
    question.answers.push_back(new CQaAnswer);
    question.answers.back()->ownerName = kNotUtf8;
    const auto qa = VLConverter::convertFromQuestion(&question);
    // Null marks text that could not be decoded, and an empty string marks text that was there but
    // empty. Code that checks only isEmpty loses this difference.
    EXPECT_TRUE(qa->questionContent().isNull());
    EXPECT_TRUE(qa->answers()[0]->ownerName().isNull());
    EXPECT_FALSE(qa->questionID().isNull());  // an empty text is present

    CVoteGroup group;
    group.theme = kNotUtf8;
    CVoteQuestion voteQuestion;
    voteQuestion.content = kNotUtf8;
    CVoteAnwser option;
    option.content = kNotUtf8;
    voteQuestion.options.push_back(option);
    group.questions.push_back(voteQuestion);
    const auto survey = VLConverter::convertFromVoteGroup(&group);
    EXPECT_TRUE(survey->theme().isNull());
    EXPECT_TRUE(survey->questions()[0]->content().isNull());
    EXPECT_TRUE(survey->questions()[0]->options()[0]->content().isNull());
    CVoteResultItem mine;
    mine.essayAnswer = kNotUtf8;
    EXPECT_TRUE(VLConverter::convertFromVoteResultItem(mine)->essayAnswer().isNull());

    LiveodItem item;
    item.strName = kNotUtf8;
    // Latin-1 gives every byte its own character, so this fallback cannot fail: the five bytes
    // come out as five characters.
    EXPECT_EQ(VLConverter::convertFromLiveodItem(&item)->strName(), QString::fromLatin1(kNotUtf8.data(), 5));
}

}  // namespace
