// The few behaviours the header itself carries: starting values, the inline
// participant tests, STATE, deep copies and moves of the survey and question
// records, page lookup by id, and ownership of pages and annotations.

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "LqRoutine/IRoutine.h"

// Default-constructs records, changes them through their public fields and setters, and checks
// what they then answer; no engine runs and no test shares state with another, so the order of the
// tests is free. The copy and move tests change one side after the transfer and look at the other.
// For the document tests, one helper makes pages on the heap for a document to take over, and an
// annotation type reports its own destruction through a counter that belongs to the test.
TEST(UserInfoRecord, NewRecordIsAnOrdinaryPcParticipant) {
    UserInfo u;
    EXPECT_EQ(u.role, LQ_ROLE_ATTENDEE);
    EXPECT_TRUE(u.IsPcClient());
    EXPECT_FALSE(u.IsHost() || u.IsPanelist());
    EXPECT_FALSE(u.hasAudioDevice() || u.hasVideoDevice() || u.IsAudioOpen() || u.IsVideoOpen() ||
                 u.IsAudioMute() || u.IsChatMute() || u.IsVideoActived() || u.IsHandup());
    EXPECT_EQ(u.userID, 0);
    EXPECT_EQ(u.privilege, 0);
    EXPECT_EQ(u.order, 0);
    EXPECT_TRUE(u.userName.empty() && u.userData.empty());
}

// Puts each userType to all twelve tests and wants exactly the one at the expected index to be
// true. For 16 that is index 1, IsWebClient, and the other eleven must say no; -1 equals no index,
// so all twelve must say no.
TEST(UserInfoRecord, ClientKindTestsAnswerTheirOwnKindsOnly) {
    using Test = bool (UserInfo::*)() const;
    // The position in this array is the index used in the cases below, so a test added anywhere
    // but at the end means renumbering them.
    const Test tests[] = {
        &UserInfo::IsPcClient,          &UserInfo::IsWebClient,           &UserInfo::IsWebHttpClient,
        &UserInfo::IsIPadWebClient,     &UserInfo::IsIPhoneWebClient,     &UserInfo::IsAndroidPadWebClient,
        &UserInfo::IsAndroidPhoneWebClient, &UserInfo::IsIPadClient,      &UserInfo::IsIPhoneClient,
        &UserInfo::IsAndroidPadClient,  &UserInfo::IsAndroidPhoneClient,  &UserInfo::IsMacClient,
    };
    // userType -> index of the one test that answers true, -1 for none.
    const std::pair<int32_t, int> cases[] = {
        {0, 0}, {1, 1}, {16, 1}, {17, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6},
        {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, -1}, {13, -1}, {-1, -1},
    };
    for (const auto& [type, expected] : cases) {
        UserInfo u;
        u.userType = type;
        for (int i = 0; i < static_cast<int>(std::size(tests)); ++i)
            EXPECT_EQ((u.*tests[i])(), i == expected) << "userType " << type << ", test " << i;
    }
}

TEST(UserInfoRecord, BitTestsFollowTheirBitsOnly) {
    UserInfo u;
    // With every bit set, each test must find its own.
    u.status = 0xFFFFFFFF;
    EXPECT_TRUE(u.hasAudioDevice() && u.hasVideoDevice() && u.IsAudioOpen() && u.IsVideoOpen() &&
                u.IsAudioMute() && u.IsChatMute() && u.IsVideoActived() && u.IsHandup());
    // Clears just the eight named bits and leaves all others set, so a test that looks at any bit
    // outside the eight still answers true and fails.
    u.status = ~(LQ_STATUS_HAS_AUDIO | LQ_STATUS_HAS_VIDEO | LQ_STATUS_AUDIO_OPEN |
                 LQ_STATUS_VIDEO_OPEN | LQ_STATUS_AUDIO_MUTE | LQ_STATUS_CHAT_MUTE |
                 LQ_STATUS_VIDEO_ACTIVED | LQ_STATUS_HANDUP);
    EXPECT_FALSE(u.hasAudioDevice() || u.hasVideoDevice() || u.IsAudioOpen() || u.IsVideoOpen() ||
                 u.IsAudioMute() || u.IsChatMute() || u.IsVideoActived() || u.IsHandup());
    // A second role bit is set each time, so a test that compared the whole value instead of its
    // own bit would fail.
    u.role = LQ_ROLE_HOST | LQ_ROLE_LOD_USER;
    EXPECT_TRUE(u.IsHost());
    EXPECT_FALSE(u.IsPanelist());
    u.role = LQ_ROLE_PANELIST | LQ_ROLE_PRESENTER;
    EXPECT_FALSE(u.IsHost());
    EXPECT_TRUE(u.IsPanelist());
}

TEST(StateRecord, RunStatesAndTheInitialState) {
    STATE s;
    EXPECT_EQ(s.value, 0);
    EXPECT_TRUE(s.IsStopped());  // not yet started counts as stopped
    EXPECT_FALSE(s.IsRunning());
    s.SetRunning();
    EXPECT_TRUE(s.IsRunning());
    EXPECT_FALSE(s.IsStopped());
    // Taken while running; the pause and stop that follow must not reach it.
    const STATE copy(s);
    s.SetPause();
    // Paused is neither running nor stopped: IsStopped holds for 0 and 2 only among the values
    // seen here.
    EXPECT_EQ(s.value, 3);
    EXPECT_FALSE(s.IsRunning() || s.IsStopped());
    EXPECT_TRUE(copy.IsRunning());
    s.SetStop();
    EXPECT_EQ(s.value, 2);
    EXPECT_TRUE(s.IsStopped());
}

TEST(MediaRecords, StartingValues) {
    const LiveodItem item;
    EXPECT_EQ(item.type, 0);
    // The one field of this record that does not start at zero.
    EXPECT_EQ(item.nPlayTimes, 1);
    EXPECT_EQ(item.dwTotalTime, 0u);
    EXPECT_EQ(item.dwCurrentTime, 0u);
    const VideoParam param;
    EXPECT_EQ(param.format, -1);
    EXPECT_EQ(param.extra2, 3);
    // The OR is zero only if all five fields are zero.
    EXPECT_EQ(param.width | param.height | param.stride | param.extra1 | param.extra3, 0);
}

// Changes a copy at two depths to show that nothing is shared with its source, then reads the
// sources after their moves.
TEST(VoteRecords, CopiesAreDeepAndMovesEmptyTheSource) {
    CVoteQuestion question;
    question.score = 5;
    question.totalSumOfUsers = 2;
    question.ID = "q1";
    question.type = "single";
    CVoteAnwser option;
    option.ID = "o1";
    option.totalSumOfUsers = 1;
    option.users = {11};
    question.options.push_back(std::move(option));
    // Reading a moved-from option is deliberate. The standard leaves a moved-from string valid but
    // unspecified, so the empty ID is a rule of these records; plain numbers, such as the count of
    // 1, stay as they were.
    EXPECT_TRUE(option.ID.empty() && option.users.empty());
    EXPECT_EQ(option.totalSumOfUsers, 1u);

    CVoteGroup group;
    group.questions.push_back(question);
    // Goes into the group's copy, two vectors down. The group's option now has users 11 and 12,
    // while the one in question must still have 11 alone.
    group.questions[0].options[0].users.push_back(12);
    group.questions[0].options.emplace_back();
    EXPECT_EQ(question.options.size(), 1u);
    EXPECT_EQ(question.options[0].users, std::vector<int64_t>{11});

    CVoteQuestion moved(std::move(question));
    EXPECT_EQ(moved.ID, "q1");
    EXPECT_EQ(moved.options.size(), 1u);
    EXPECT_TRUE(question.ID.empty() && question.type.empty() && question.options.empty());
    EXPECT_EQ(question.score, 5u);
    EXPECT_EQ(question.totalSumOfUsers, 2u);

    const CVoteGroup empty;
    EXPECT_EQ(empty.isForce | empty.isPublished | empty.isResultPublished | empty.hasTerminated, 0);
    EXPECT_EQ(empty.ownerID, 0);
    EXPECT_TRUE(empty.ID.empty() && empty.questions.empty() && empty.users.empty());
}

// The answers are held by pointer, so copying the list alone would leave two questions pointing at
// the same answers. A copy must make new ones, and keep a null entry as null in its place, so that
// size and positions stay the same.
TEST(QaRecords, AQuestionCopiesItsAnswersAndKeepsNullEntries) {
    CQaQuestion question;
    question.id = "q";
    auto* answer = new CQaAnswer;
    answer->content = "yes";
    question.answers = {answer, nullptr};

    CQaQuestion copy(question);
    ASSERT_EQ(copy.answers.size(), 2u);
    EXPECT_NE(copy.answers.front(), answer);
    EXPECT_EQ(copy.answers.front()->content, "yes");
    EXPECT_EQ(copy.answers.back(), nullptr);

    // The move hands over the list with both entries, the null included, and leaves copy empty but
    // fit to be assigned to again.
    CQaQuestion moved(std::move(copy));
    EXPECT_TRUE(copy.answers.empty());
    EXPECT_EQ(moved.answers.size(), 2u);
    copy = moved;  // assignment copies as well
    EXPECT_NE(copy.answers.front(), moved.answers.front());
}

namespace {

// Counts its own destruction, to show who deletes an annotation.
class CountingAnno final : public LqAnnoCleaner {
public:
    // Keeps a reference, so the counter must outlive the annotation.
    explicit CountingAnno(int& deleted) : m_deleted(deleted) {}
    ~CountingAnno() override { ++m_deleted; }

private:
    int& m_deleted;
};

// The caller gets a raw heap page; in these tests addPage then hands it to a document, which
// deletes it.
LqPage* pageWithId(uint32_t id) {
    auto* page = new LqPage;
    page->id(id);
    return page;
}

}  // namespace

// Positions and ids are made to disagree: page 5 sits at position 0, a null at 1, page 7 at 2 and
// a second page 5 at 3.
TEST(DocumentRecords, PagesAreFoundByIdNotByPosition) {
    LqDocument doc;
    LqPage* five = pageWithId(5);
    LqPage* seven = pageWithId(7);
    LqPage* secondFive = pageWithId(5);
    doc.addPage(five);
    doc.addPage(nullptr);
    doc.addPage(seven);
    doc.addPage(secondFive);
    // The null entry counts as a page.
    EXPECT_EQ(doc.pageCount(), 4);
    // Position 0 is taken, but no page has id 0, so the lookup finds nothing. It must also step
    // over the null entry to reach page 7.
    EXPECT_EQ(doc.queryByPageIdx(0), nullptr);
    EXPECT_EQ(doc.queryByPageIdx(1), nullptr);
    EXPECT_EQ(doc.queryByPageIdx(7), seven);
    EXPECT_EQ(doc.queryByPageIdx(5), five);  // the one nearer the front
}

TEST(DocumentRecords, DocumentDeletesItsPagesAndPagesTheirAnnotations) {
    // Declared outside the block, so it is still there when the document's end deletes the
    // annotations.
    int deleted = 0;
    {
        LqDocument doc;
        LqPage* first = pageWithId(0);
        first->getAnnos()->push_back(new CountingAnno(deleted));
        // Null entries, here and among the pages, must survive the cleanup without being counted:
        // two annotations on the first page and one on the second make 3.
        first->getAnnos()->push_back(nullptr);
        first->getAnnos()->push_back(new CountingAnno(deleted));
        LqPage* second = pageWithId(1);
        second->getAnnos()->push_back(new CountingAnno(deleted));
        doc.addPage(first);
        doc.addPage(nullptr);
        doc.addPage(second);
    }
    EXPECT_EQ(deleted, 3);
}

TEST(DocumentRecords, StartingValues) {
    const LqPage page;
    EXPECT_EQ(page.bitCount(), 24);
    EXPECT_EQ(page.width(), 0);
    EXPECT_EQ(page.height(), 0);
    EXPECT_TRUE(page.data().empty() && page.name().empty() && page.getAnnos()->empty());
    LqPage negative;
    // Width is signed, and a negative value comes back unchanged.
    negative.width(-640);
    EXPECT_EQ(negative.width(), -640);

    const LqAnnoLine line;
    EXPECT_EQ(line.type(), LQ_ANNO_NONE);
    EXPECT_EQ(line.rect().left | line.rect().top | line.rect().right | line.rect().bottom, 0);
    const LqAnnoText text;
    EXPECT_TRUE(text.text().empty());
    const LqAnnoFreepenEx pen;
    EXPECT_TRUE(pen.points().empty());
    EXPECT_EQ(pen.IsHighlight(), 0);
}

TEST(AnnotationRecords, PointsSetterCopiesAndToleratesItsOwnArray) {
    LqAnnoFreepen pen;
    pen.points({{1, 2}, {3, 4}, {5, 6}});
    // The argument refers to the pen's own array. A setter that cleared its array before copying
    // would lose all three points here.
    pen.points(pen.points());
    ASSERT_EQ(pen.points().size(), 3u);
    EXPECT_EQ(pen.points()[2].x, 5);
    std::vector<tagPOINT> other{{9, 9}};
    pen.points(other);
    // Grows the caller's vector after the call; the pen must still have the single point it
    // copied.
    other.push_back({0, 0});
    ASSERT_EQ(pen.points().size(), 1u);
    EXPECT_EQ(pen.points()[0].y, 9);
}
