// What the engine's board keeps, fed to it directly: questions, answers and
// surveys under their senders and ids, within their bounds per sender and
// per meeting, and nothing past a bound.

#include "engine/BoardRecords.h"
#include "engine/protocol/BoardLimits.h"

#include <gtest/gtest.h>
#include <string>

using nk::engine::BoardRecords;
namespace limit = nk::proto;

namespace {

// Makes the short ids q0, q1 and so on that the tests give to several senders at once, so the same
// id under two owners is the ordinary case. Each test fills a new board through its add calls up
// to a bound, then tries one more: the call gives null and writes its reason through the Refusal
// pointer when one is passed. One variable takes the reasons of a whole test, so a reason must be
// read right after the call it belongs to. The fills come first because the later checks count on
// a board that is exactly full.
std::string id(int n) { return "q" + std::to_string(n); }

}  // namespace

TEST(BoardRecords, OneSendersQuestionsStopAtItsBoundAndAnotherSendersIdReplacesNothing) {
    BoardRecords board;
    constexpr int64_t kAnn = 3;
    constexpr int64_t kBob = 4;
    // Takes q0 up to one below the bound, which leaves the id numbered with the bound itself
    // unused. The next add is then a new question and cannot pass as a replacement.
    for (int n = 0; n < limit::kMaxQuestionsPerSender; ++n) ASSERT_TRUE(board.addQuestion(kAnn, id(n), "?")) << n;
    BoardRecords::Refusal why = BoardRecords::Refusal::None;
    EXPECT_EQ(board.addQuestion(kAnn, id(limit::kMaxQuestionsPerSender), "?", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::SenderFull);
    EXPECT_EQ(board.questionCountOf(kAnn), limit::kMaxQuestionsPerSender);
    // Only Ann has asked so far, so the meeting's count must equal her own; the refused question
    // is in neither.
    EXPECT_EQ(board.questionCount(), limit::kMaxQuestionsPerSender);
    // Her own id again replaces her own question, and counts once.
    ASSERT_TRUE(board.addQuestion(kAnn, id(0), "again?"));
    EXPECT_EQ(board.questionCountOf(kAnn), limit::kMaxQuestionsPerSender);

    // Bob asks under ann's id: his own question, hers untouched.
    ASSERT_TRUE(board.addQuestion(kBob, id(1), "bob's"));
    // q1 is the right id to look at: q0 was replaced above, while q1 still has its first text, so
    // "?" shows that Bob's add did not reach it.
    EXPECT_EQ(board.question(kAnn, id(1))->content, "?");
    EXPECT_EQ(board.question(kAnn, id(1))->ownerID, kAnn);
    EXPECT_EQ(board.question(kBob, id(1))->content, "bob's");
    // One over the sender's bound: Bob's question is counted beside Ann's, and her full share does
    // not stop him.
    EXPECT_EQ(board.questionCount(), limit::kMaxQuestionsPerSender + 1);
    // An answer naming its question's owner reaches that question alone.
    ASSERT_TRUE(board.addAnswer(*board.question(kBob, id(1)), kAnn, "!"));
    EXPECT_EQ(board.question(kBob, id(1))->answers.size(), 1u);
    EXPECT_TRUE(board.question(kAnn, id(1))->answers.empty());
}

TEST(BoardRecords, TheMeetingsBoundsAndTheSizeOfWhatIsKept) {
    BoardRecords board;
    // The fill is exact only while the meeting's bound is a multiple of the sender's. With 100 and
    // 30, say, three senders would leave ten places and the add expected to fail would succeed.
    const int senders = limit::kMaxQuestionsPerMeeting / limit::kMaxQuestionsPerSender;
    for (int64_t sender = 1; sender <= senders; ++sender)
        for (int n = 0; n < limit::kMaxQuestionsPerSender; ++n) ASSERT_TRUE(board.addQuestion(sender, id(n), "?"));
    BoardRecords::Refusal why = BoardRecords::Refusal::None;
    // This sender has asked nothing yet, so the refusal can come only from the meeting's bound.
    EXPECT_EQ(board.addQuestion(senders + 1, id(0), "?", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    EXPECT_EQ(board.questionCount(), limit::kMaxQuestionsPerMeeting);

    // A second, empty board, so that no count bound can be the reason for the refusals that
    // follow.
    BoardRecords fresh;
    EXPECT_EQ(fresh.addQuestion(1, id(0), std::string(limit::kMaxBoardTextBytes + 1, 'x'), &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::TooLarge);
    EXPECT_EQ(fresh.addQuestion(1, "", "?", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::BadId);
    EXPECT_EQ(fresh.addQuestion(1, std::string(limit::kMaxBoardIdLength + 1, 'q'), "?", &why), nullptr);
    // Covers the three refusals above together: a question turned down for its text or its id
    // leaves no record.
    EXPECT_EQ(fresh.questionCount(), 0);
    // Text of exactly the bound is accepted, where one byte more was refused above. The answers
    // below all go to this question, and no other question is added to this board.
    CQaQuestion* question = fresh.addQuestion(1, id(0), std::string(limit::kMaxBoardTextBytes, 'x'));
    ASSERT_TRUE(question);

    // Answers: per sender, then per meeting; a long one is not kept.
    for (int n = 0; n < limit::kMaxAnswersPerSender; ++n) ASSERT_TRUE(fresh.addAnswer(*question, 2, "!"));
    EXPECT_EQ(fresh.addAnswer(*question, 2, "!", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::SenderFull);
    // Sender 3 has not answered yet, so only the length can be at fault; sender 2 would be over
    // its own bound as well.
    EXPECT_EQ(fresh.addAnswer(*question, 3, std::string(limit::kMaxBoardTextBytes + 1, 'x'), &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::TooLarge);
    // Starts at 3 because sender 2 is already full. The inner loop checks the meeting's count too,
    // so the last sender may stop partway and the fill ends exactly on the bound.
    for (int64_t sender = 3; fresh.answerCount() < limit::kMaxAnswersPerMeeting; ++sender)
        for (int n = 0; n < limit::kMaxAnswersPerSender && fresh.answerCount() < limit::kMaxAnswersPerMeeting; ++n)
            ASSERT_TRUE(fresh.addAnswer(*question, sender, "!"));
    EXPECT_EQ(fresh.addAnswer(*question, 10000, "!", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    // Every answer went to this one question, so its list must be as long as the meeting's bound,
    // with none of the refused answers in it.
    EXPECT_EQ(question->answers.size(), size_t(limit::kMaxAnswersPerMeeting));
}

TEST(BoardRecords, SurveysAreKeptUnderTheirOwnersWithinTheirBoundsAndEachSubmitterOnce) {
    BoardRecords board;
    // Every survey gets the theme "t", so one given another theme can be told apart when two
    // owners use the same id.
    const auto survey = [](int64_t owner, const std::string& surveyId) {
        CVoteGroup group;
        group.ownerID = owner;
        group.ID = surveyId;
        group.theme = "t";
        return group;
    };
    for (int n = 0; n < limit::kMaxSurveysPerSender; ++n) ASSERT_TRUE(board.addSurvey(survey(1, id(n))));
    BoardRecords::Refusal why = BoardRecords::Refusal::None;
    EXPECT_EQ(board.addSurvey(survey(1, id(limit::kMaxSurveysPerSender)), &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::SenderFull);
    CVoteGroup other = survey(2, id(0));
    other.theme = "other";
    ASSERT_TRUE(board.addSurvey(other));
    EXPECT_EQ(board.survey(1, id(0))->theme, "t");
    EXPECT_EQ(board.survey(2, id(0))->theme, "other");
    // Removal goes by owner and id together: sender 1 loses q0, and sender 2's q0 must still be
    // found below.
    EXPECT_TRUE(board.removeSurvey(1, id(0)));
    EXPECT_EQ(board.surveyCountOf(1), limit::kMaxSurveysPerSender - 1);
    EXPECT_EQ(board.survey(1, id(0)), nullptr);
    EXPECT_EQ(board.survey(2, id(0))->theme, "other");
    // Senders 1 and 2 already hold some surveys, so the fill goes by the board's count instead of
    // a computed number of senders.
    for (int64_t sender = 3; board.surveyCount() < limit::kMaxSurveysPerMeeting; ++sender)
        for (int n = 0; n < limit::kMaxSurveysPerSender && board.surveyCount() < limit::kMaxSurveysPerMeeting; ++n)
            ASSERT_TRUE(board.addSurvey(survey(sender, id(n))));
    EXPECT_EQ(board.addSurvey(survey(1000, id(0)), &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);

    // Looked up after the last survey is added or removed, so the pointer is not held across a
    // change to the board's surveys.
    CVoteGroup* kept = board.survey(2, id(0));
    // A repeated submitter still gets true, but is stored once: three calls for user 7 leave one
    // entry.
    for (int repeat = 0; repeat < 3; ++repeat) EXPECT_TRUE(board.addSubmitter(*kept, 7));
    EXPECT_EQ(kept->users.size(), 1u);
    // User 7 already takes one place, so the loop runs until the list is full. Ids from 100 up are
    // all new, and each must lengthen the list or the loop would not end.
    for (int64_t user = 100; kept->users.size() < size_t(limit::kMaxSubmittersPerSurvey); ++user)
        ASSERT_TRUE(board.addSubmitter(*kept, user));
    // User 1 is not among the submitters, so this would need a new place, and there is none.
    EXPECT_FALSE(board.addSubmitter(*kept, 1));
    EXPECT_EQ(kept->users.size(), size_t(limit::kMaxSubmittersPerSurvey));
}

// What the service marks "reserved" (the host's and the presenter's) counts
// in a room of its own: a meeting full of attendees' records keeps them, up to
// that room's bound, and a deleted or cleared survey frees its place in the
// room it was counted in.
TEST(BoardRecords, TheLeadsRoomKeepsWhatTheServiceAdmitsPastAFullMeetingAndDeletingFreesItsPlace) {
    using Room = BoardRecords::Room;
    BoardRecords board;
    BoardRecords::Refusal why = BoardRecords::Refusal::None;
    // Senders 1 and 2 lead; attendees are 100 on.
    for (int64_t sender = 100; board.questionCount() < limit::kMaxQuestionsPerMeeting; ++sender)
        for (int n = 0; n < limit::kMaxQuestionsPerSender; ++n) ASSERT_TRUE(board.addQuestion(sender, id(n), "?"));
    EXPECT_EQ(board.addQuestion(99, id(0), "?", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    for (int64_t lead = 1; lead <= 2; ++lead)
        for (int n = 0; n < limit::kMaxQuestionsPerSender; ++n) ASSERT_TRUE(board.addQuestion(lead, id(n), "?", nullptr, Room::Lead));
    // Two leads at the full sender's bound must fill the room exactly, so this also ties the
    // leads' bound to twice the sender's.
    EXPECT_EQ(board.leadQuestionCount(), limit::kMaxLeadQuestionsPerMeeting);
    // Lead 3 has no questions, so the refusal comes from the room's bound and not from a sender's.
    EXPECT_EQ(board.addQuestion(3, id(0), "?", &why, Room::Lead), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    EXPECT_EQ(board.addQuestion(99, id(0), "?", &why), nullptr);
    // A lead's own question again replaces it in its room.
    ASSERT_TRUE(board.addQuestion(1, id(0), "again?", nullptr, Room::Lead));
    // questionCount() covers both rooms, while leadQuestionCount() covers the leads' alone. The
    // replaced question adds nothing to the sum.
    EXPECT_EQ(board.questionCount(), limit::kMaxQuestionsPerMeeting + limit::kMaxLeadQuestionsPerMeeting);

    CQaQuestion& question = *board.question(100, id(0));
    // The count is checked only between senders, so the meeting's bound must be a multiple of the
    // sender's; otherwise the last sender's adds would be refused and the assertion would stop the
    // test.
    for (int64_t sender = 100; board.answerCount() < limit::kMaxAnswersPerMeeting; ++sender)
        for (int n = 0; n < limit::kMaxAnswersPerSender; ++n) ASSERT_TRUE(board.addAnswer(question, sender, "!"));
    EXPECT_EQ(board.addAnswer(question, 99, "!", &why), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    for (int64_t lead = 1; lead <= 2; ++lead)
        for (int n = 0; n < limit::kMaxAnswersPerSender; ++n) ASSERT_TRUE(board.addAnswer(question, lead, "!", nullptr, Room::Lead));
    EXPECT_EQ(board.addAnswer(question, 3, "!", &why, Room::Lead), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    EXPECT_EQ(board.leadAnswerCount(), limit::kMaxLeadAnswersPerMeeting);

    const auto survey = [](int64_t owner, int n) {
        CVoteGroup group;
        group.ownerID = owner;
        group.ID = id(n);
        return group;
    };
    for (int64_t sender = 100; board.surveyCount() < limit::kMaxSurveysPerMeeting; ++sender)
        for (int n = 0; n < limit::kMaxSurveysPerSender; ++n) ASSERT_TRUE(board.addSurvey(survey(sender, n)));
    EXPECT_EQ(board.addSurvey(survey(99, 0), &why), nullptr);
    // Each lead gets q0 up to one below the sender's bound. The removal of q5 further down needs
    // that bound to be at least six.
    for (int64_t lead = 1; lead <= 2; ++lead)
        for (int n = 0; n < limit::kMaxSurveysPerSender; ++n) ASSERT_TRUE(board.addSurvey(survey(lead, n), nullptr, Room::Lead));
    EXPECT_EQ(board.addSurvey(survey(3, 0), &why, Room::Lead), nullptr);
    EXPECT_EQ(why, BoardRecords::Refusal::MeetingFull);
    // A lead's deleted survey frees a place in the leads' room, not in the meeting's.
    ASSERT_TRUE(board.removeSurvey(2, id(5)));
    EXPECT_EQ(board.leadSurveyCount(), limit::kMaxLeadSurveysPerMeeting - 1);
    // The place just freed belongs to the leads' room, so an attendee is still refused; lead 3
    // then takes it.
    EXPECT_EQ(board.addSurvey(survey(99, 0), &why), nullptr);
    ASSERT_TRUE(board.addSurvey(survey(3, 0), nullptr, Room::Lead));
    // An attendee's frees one in the meeting's.
    ASSERT_TRUE(board.removeSurvey(100, id(0)));
    // Lead 3's q0 filled the leads' room again, so the place the attendee freed is no use to a
    // lead. The id is q1 because q0 would replace lead 3's own survey.
    EXPECT_EQ(board.addSurvey(survey(3, 1), &why, Room::Lead), nullptr);
    ASSERT_TRUE(board.addSurvey(survey(99, 0)));
    EXPECT_EQ(board.surveyCount(), limit::kMaxSurveysPerMeeting + limit::kMaxLeadSurveysPerMeeting);

    board.clear();
    EXPECT_EQ(board.questionCount() + board.answerCount() + board.surveyCount(), 0);
    EXPECT_EQ(board.leadQuestionCount() + board.leadAnswerCount() + board.leadSurveyCount(), 0);
    // Sender 1 had a full share before the clear, so a whole new share fits only if the counts per
    // sender were reset with the totals.
    for (int n = 0; n < limit::kMaxSurveysPerSender; ++n) ASSERT_TRUE(board.addSurvey(survey(1, n), nullptr, Room::Lead));
}
