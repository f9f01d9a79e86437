// Questions, surveys and answer cards (conversions and what reaches the
// observer and the delegate) and the file-transfer wrappers and sink.

#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/IFileEventOSX.h"
#include "bridge/IQaEventOSX.h"
#include "bridge/IVoteEventOSX.h"
#include "records/VLCardAnswerInfo.h"
#include "records/VLInvestigation.h"
#include "records/VLInvestigationMyAnswer.h"
#include "records/VLQuestion.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecordingQuestionDelegate final : public VLBroadcastQuestionDelegate {
public:
    explicit RecordingQuestionDelegate(Journal* journal) : m_journal(journal) {}
    void didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish(QNMeetingManager*, bool enabled, bool dispatch,
                                                                bool publish) override {
        // The labels follow the order of the delegate's own parameters, which is not the order in
        // which the sink receives them. The bools print as 1 and 0.
        m_journal->add(QStringLiteral("delegate:settings(enabled %1, dispatch %2, publish %3)")
                           .arg(enabled)
                           .arg(dispatch)
                           .arg(publish));
    }
    void questionUpdatesOnStatus(QNMeetingManager*, const Question& question, qint64 state) override {
        // A null question gives the text "null" and -1 answers, so it can't be mistaken for a
        // question without answers, which gives 0.
        m_journal->add(QStringLiteral("delegate:question(%1, answers %2, state %3)")
                           .arg(question ? question->questionID() : QStringLiteral("null"))
                           .arg(question ? question->answers().size() : -1)
                           .arg(state));
    }

private:
    Journal* m_journal;
};

class RecordingQaObserver final : public QaDelegate {
public:
    explicit RecordingQaObserver(Journal* journal) : m_journal(journal) {}
    void OnQaQuestion(const CQaQuestion*, QA_STATE state) override {
        // The state is written as the engine sent it, so the journal shows it next to the
        // converted one that the delegate gets.
        m_journal->add(QStringLiteral("observer:OnQaQuestion(engine state %1)").arg(int(state)));
    }

private:
    Journal* m_journal;
};

class RecordingInvestigationDelegate final : public VLBroadcastInvestigationDelegate {
public:
    explicit RecordingInvestigationDelegate(Journal* journal) : m_journal(journal) {}
    void didAddNewInvestigation(QNMeetingManager*, const Investigation& s) override { add("add", s); }
    void didTerminateInvestigation(QNMeetingManager*, const Investigation& s) override { add("terminate", s); }
    void didPostInvestigationURL(QNMeetingManager*, const QString& url) override {
        // A null string is spelled out, while an empty one that is not null would print as
        // "delegate:url()". The test of undecodable bytes relies on that difference.
        m_journal->add("delegate:url(" + (url.isNull() ? QStringLiteral("null") : url) + ")");
    }
    void didOnCardPublishType(QNMeetingManager*, const QMap<QString, QString>& items, quint64 type) override {
        QStringList parts;
        // QMap iterates by sorted key, so the text does not depend on the order of the engine's
        // items. The keys are strings, so "10" would come before "2".
        for (auto it = items.begin(); it != items.end(); ++it) parts << it.key() + "=" + it.value();
        m_journal->add(QStringLiteral("delegate:card(%1, type %2)").arg(parts.join(',')).arg(type));
    }
    void didOnCardResultPublishTypeTotalSubmitted(QNMeetingManager*, const CardResults& results, quint64 type,
                                                  qint32 total) override {
        QStringList parts;
        // Each row becomes number and verdict, such as "1:1" for a right choice and "2:0" for a
        // wrong one.
        for (const auto& r : results) parts << QStringLiteral("%1:%2").arg(r->choosedNum()).arg(r->isRigth());
        m_journal->add(QStringLiteral("delegate:result(%1, type %2, total %3)").arg(parts.join(',')).arg(type).arg(total));
    }
    void didOnCardSubmitUserId(QNMeetingManager*, const QStringList& items, qint64 userId) override {
        // The brackets keep an empty submission visible as "[]".
        m_journal->add(QStringLiteral("delegate:submit([%1], %2)").arg(items.join(',')).arg(userId));
    }
    void didOnCardEnd(QNMeetingManager* manager, QNMeetingManager* object) override {
        // The two arguments are only compared with each other: "same 1" says that the manager is
        // passed as the object too.
        m_journal->add(QStringLiteral("delegate:end(same %1)").arg(manager == object));
    }

private:
    void add(const char* what, const Investigation& s) {
        m_journal->add(QStringLiteral("delegate:%1(%2)").arg(what, s ? s->ID() : QStringLiteral("null")));
    }
    Journal* m_journal;
};

// Just two events are overridden. The others, such as a deadline or a submitted card, leave no
// observer entry, so the expected journals below hold only the delegate's line for them.
class RecordingVoteObserver final : public VoteDelegate {
public:
    explicit RecordingVoteObserver(Journal* journal) : m_journal(journal) {}
    void OnVoteAdd(const CVoteGroup* group, int64_t optUser) override {
        // The acting user appears here and in no delegate entry, because the delegate's methods
        // for surveys have no parameter for it.
        m_journal->add(QStringLiteral("observer:OnVoteAdd(%1, by %2)").arg(group ? "group" : "null").arg(optUser));
    }
    void OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) override {
        m_journal->add(QStringLiteral("observer:OnCardPublish(%1, %2 items, timeout %3)")
                           .arg(type)
                           .arg(items.size())
                           .arg(timeout));
    }

private:
    Journal* m_journal;
};

class QaVoteFamilyTest : public ::testing::Test {
protected:
    // The order of these members matters: the delegates keep the journal's address and the sinks
    // the host's, so both must be built before them.
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingQuestionDelegate questions{&journal};
    RecordingInvestigationDelegate surveys{&journal};
    IQaEventOSX qaSink{&host};
    IVoteEventOSX voteSink{&host};

    void SetUp() override {
        host.engine = &engine;
        host.question = &questions;
        host.qaObserver = std::make_shared<RecordingQaObserver>(&journal);
        host.investigation = &surveys;
        host.voteObserver = std::make_shared<RecordingVoteObserver>(&journal);
    }
};

TEST_F(QaVoteFamilyTest, QuestionEventsReorderSettingsAndMapUnknownStates) {
    // The last two values change places on the way: 1, 0, 1 arrives as enabled 1, dispatch 1,
    // publish 0. They must differ for the test to notice; with 1, 1, 1 a missing swap would pass.
    qaSink.OnQaSettingUpdate(1, 0, 1);
    CQaQuestion question;
    question.id = "q1";
    for (const char* id : {"a1", "a2", "a3"}) {
        auto* answer = new CQaAnswer;
        answer->id = id;
        question.answers.push_back(answer);
    }
    // 9 is not a state the conversion knows, so the delegate gets -1 while the observer still sees
    // 9.
    qaSink.OnQaQuestion(&question, QA_STATE(9));
    // A null question is passed on and not dropped. The known state goes through unchanged, as 4
    // for both.
    qaSink.OnQaQuestion(nullptr, QA_STATE_UNPUBLISHED);
    EXPECT_EQ(lines(journal), lines({
                                  "delegate:settings(enabled 1, dispatch 1, publish 0)",
                                  "observer:OnQaQuestion(engine state 9)",
                                  "delegate:question(q1, answers 3, state -1)",
                                  "observer:OnQaQuestion(engine state 4)",
                                  "delegate:question(null, answers -1, state 4)",
                              }));
}

TEST_F(QaVoteFamilyTest, QuestionOperationsAndTheHistorySwitch) {
    // A null QString is sent as an empty text and not refused. The true results in this block come
    // from the engine's default answer for bool slots.
    EXPECT_TRUE(host.askQuestion(QString()));
    EXPECT_TRUE(host.answerQuestion(QStringLiteral("q1"), QStringLiteral("答")));
    EXPECT_TRUE(host.setQuestion(QStringLiteral("q1"), true));
    EXPECT_TRUE(host.QaSetState(true, false, true));
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"QaAddQuestion(\"\")", "QaAddAnswer(\"q1\", \"答\")",
                                                      "QaPublish(\"q1\", true)", "QaSetState(true, false, true)"}));
    // The history switch has to work without an engine: the value is kept, logged and handed to
    // the library call. A question operation at the same moment returns false.
    host.engine = nullptr;
    nk::test::LogCapture log;
    host.setQaHistoryMode(1);
    EXPECT_EQ(host.qaHistoryMode(), 1);
    EXPECT_TRUE(log.contains("qaHistoryMode = 1"));
    EXPECT_EQ(host.libraryCalls, std::vector<std::string>{"set_qa_history_off(1)"});
    EXPECT_FALSE(host.QaPush2Panelist("q1"));
}

TEST_F(QaVoteFamilyTest, SurveyEventsConvertTheGroupAndKeepTheActingUserForTheObserver) {
    CVoteGroup group;
    group.ID = "v1";
    voteSink.OnVoteAdd(&group, 42);
    // The deadline reaches the delegate as a termination, and a null group is still reported, as
    // null.
    voteSink.OnVoteDeadline(nullptr, 42);
    voteSink.OnVotePostUrl("https://example.invalid/s", 42);
    // These two bytes are not valid UTF-8. The delegate is called all the same, with a null string
    // in place of the broken text.
    voteSink.OnVotePostUrl("\xff\xfe", 42);
    EXPECT_EQ(lines(journal), lines({
                                  "observer:OnVoteAdd(group, by 42)",
                                  "delegate:add(v1)",
                                  "delegate:terminate(null)",
                                  "delegate:url(https://example.invalid/s)",
                                  "delegate:url(null)",
                              }));
}

TEST_F(QaVoteFamilyTest, CardsBecomeDictionariesAndRowsAndOtherTypesAreNotReported) {
    nk::test::LogCapture log;
    // Number 1 comes twice. The observer counts all 3 items, but the delegate's dictionary has one
    // value for each key and the later one stays, which gives "1=丙,2=乙".
    voteSink.OnCardPublish(LQ_CARD_SINGLE, {{1, "甲"}, {2, "乙"}, {1, "丙"}}, 30);
    // An empty card is still published to both, with an empty dictionary.
    voteSink.OnCardPublish(LQ_CARD_MULTI, {}, 30);
    // Type 3 is neither of the two card types used above, so the observer hears of it and the
    // delegate doesn't.
    voteSink.OnCardPublish(3, {{1, "x"}}, 30);
    // The sink takes the total before the rows, while the delegate gets rows, type and total. Type
    // 0 in the next call leaves no entry at all.
    voteSink.OnCardResultPublish(LQ_CARD_MULTI, 12, {{1, true}, {2, false}});
    voteSink.OnCardResultPublish(0, 12, {{1, true}});
    // The choices stay in the order given, [3,1], since they travel as a list and not as a sorted
    // dictionary.
    voteSink.OnCardSubmit(7, {3, 1});
    voteSink.OnCardSubmit(7, {});
    voteSink.OnCardEnd();
    EXPECT_EQ(lines(journal), lines({
                                  "observer:OnCardPublish(1, 3 items, timeout 30)",
                                  "delegate:card(1=丙,2=乙, type 1)",
                                  "observer:OnCardPublish(2, 0 items, timeout 30)",
                                  "delegate:card(, type 2)",
                                  "observer:OnCardPublish(3, 1 items, timeout 30)",
                                  "delegate:result(1:1,2:0, type 2, total 12)",
                                  "delegate:submit([3,1], 7)",
                                  "delegate:submit([], 7)",
                                  "delegate:end(same 1)",
                              }));
    // The log still has the first text of number 1, which the dictionary lost to the later one.
    EXPECT_TRUE(log.contains("aa=1,甲"));
}

TEST_F(QaVoteFamilyTest, SubmittingMyAnswersSendsThemInOrder) {
    // The list is passed by pointer, so a caller may hand over none; the second submission below
    // does that.
    QList<std::shared_ptr<VLInvestigationMyAnswer>> answers;
    for (const char* option : {"o1", "o2"}) {
        auto answer = std::make_shared<VLInvestigationMyAnswer>();
        answer->setQuestionID(QStringLiteral("q1"));
        answer->setOptionID(QString::fromLatin1(option));
        answers << answer;
    }
    nk::test::LogCapture log;
    EXPECT_TRUE(host.submitInvestigation(QStringLiteral("v1"), &answers));
    // A null list counts as no answers: the engine still gets the submission, with an empty list,
    // and the log gives a count of 0.
    EXPECT_TRUE(host.submitInvestigation(QStringLiteral("v2"), nullptr));
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"VoteSubmit(\"v1\", [q1/o1/,q1/o2/])", "VoteSubmit(\"v2\", [])"}));
    EXPECT_TRUE(log.contains("investigationID: v2, answersArrayCount:0"));

    int32_t timeout = 20;
    EXPECT_TRUE(host.CardPublish(LQ_CARD_SINGLE, {{1, "a"}}, timeout));
    EXPECT_EQ(engine.last(), "CardPublish(1, [1:a], 20)");
    // From here on there is no engine to ask, so the wrappers have to answer false by themselves.
    host.engine = nullptr;
    EXPECT_FALSE(host.CardEnd());
    EXPECT_FALSE(host.VoteDel("v1"));
}

// It keeps its own vector instead of the shared journal, because no delegate takes part in file
// transfer and there is no order between consumers to show.
class RecordingFileObserver final : public FileDelegate {
public:
    std::vector<std::string> calls;
    void OnFtNewFile(uint32_t id, const std::string& name, int64_t size, int64_t owner) override {
        calls.push_back("OnFtNewFile(" + std::to_string(id) + ", " + name + ", " + std::to_string(size) + ", " +
                        std::to_string(owner) + ")");
    }
    void OnFtDownloadProgress(uint32_t id, float percent) override {
        // The cast cuts off the fraction, so 50.9 would also be written as 50.
        calls.push_back("OnFtDownloadProgress(" + std::to_string(id) + ", " + std::to_string(int(percent)) + ")");
    }
};

TEST(FileFamilyTest, WrappersPassTheirArgumentsAndTheSinkReachesOnlyTheObserver) {
    FakeRoutine engine;
    FamilyHost host;
    host.engine = &engine;
    EXPECT_TRUE(host.FtDownloadFile(7, "/tmp/f.bin"));
    EXPECT_TRUE(host.FtUploadFile("/tmp/g.bin"));
    // Only this slot is set to refuse. The wrapper must hand the false back, yet the call is still
    // recorded, so it appears in the list below.
    engine.boolAnswers["FtCancelDownload"] = false;
    EXPECT_FALSE(host.FtCancelDownload(7));
    EXPECT_TRUE(host.FtCancelUpload(8));
    EXPECT_TRUE(host.FtRemoveFile(9));
    EXPECT_EQ(engine.texts(),
              (std::vector<std::string>{"FtDownloadFile(7, \"/tmp/f.bin\")", "FtUploadFile(\"/tmp/g.bin\")",
                                        "FtCancelDownload(7)", "FtCancelUpload(8)", "FtRemoveFile(9)"}));
    host.engine = nullptr;
    EXPECT_FALSE(host.FtUploadFile("/tmp/g.bin"));
    EXPECT_FALSE(host.FtRemoveFile(9));

    auto observer = std::make_shared<RecordingFileObserver>();
    // The engine pointer is still null at this point, which shows that the sink needs only the
    // host and its observer.
    host.fileObserver = observer;
    IFileEventOSX sink(&host);
    // The size 1LL << 33 is 8589934592 and does not fit in 32 bits. Cut down to 32 bits on the way
    // it would become 0, so the expected text proves that the full width is kept.
    sink.OnFtNewFile(3, "报告.pdf", 1LL << 33, 42);
    sink.OnFtDownloadProgress(3, 50.0f);
    // A sink without a host has to take an event and simply return; the two entries expected below
    // come from the other sink.
    IFileEventOSX(nullptr).OnFtRemoveFile(3);
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"OnFtNewFile(3, 报告.pdf, 8589934592, 42)",
                                                         "OnFtDownloadProgress(3, 50)"}));
}

}  // namespace
