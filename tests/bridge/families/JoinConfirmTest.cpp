// Every family's join confirmation reaches each of its consumers (raw
// observer, delegate, and for documents the document manager) with the
// engine's result as it is: 2, 0 and -1 are results of their own, not true
// and false.

#include "FamilyHost.h"
#include "Journal.h"

#include "FirstState.h"
#include "bridge/DocumentManagerCalls.h"
#include "bridge/IAsEventOSX.h"
#include "bridge/IAudioEventOSX.h"
#include "bridge/IChatEventOSX.h"
#include "bridge/IDocEventOSX.h"
#include "bridge/IFileEventOSX.h"
#include "bridge/ILodEventOSX.h"
#include "bridge/IQaEventOSX.h"
#include "bridge/IVideoEventOSX.h"
#include "bridge/IVoteEventOSX.h"
#include "records/VLLodManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each raw observer's join confirmation, into one journal.
class JoinObservers final : public AudioDelegate,
                            public VideoDelegate,
                            public DocDelegate,
                            public ChatDelegate,
                            public LodDelegate,
                            public ASDelegate,
                            public QaDelegate,
                            public VoteDelegate,
                            public FileDelegate {
public:
    // The journal is borrowed, not owned, and has to be alive whenever a confirmation arrives.
    explicit JoinObservers(Journal* journal) : m_journal(journal) {}
    void OnAudioJoinConfirm(int8_t r) override { add("audio", r); }
    void OnVideoJoinConfirm(int8_t r) override { add("video", r); }
    void OnDocJoinConfirm(int8_t r) override { add("doc", r); }
    void OnChatJoinConfirm(int8_t r) override { add("chat", r); }
    void OnLodJoinConfirm(int8_t r) override { add("lod", r); }
    void OnAsJoinConfirm(int8_t r) override { add("as", r); }
    void OnQaJoinConfirm(int32_t r) override { add("qa", r); }
    void OnVoteJoinConfirm(int8_t r) override { add("vote", r); }
    void OnFtJoinConfirm(int8_t r) override { add("ft", r); }

private:
    void add(const char* family, int result) {
        // The first arg fills %1 and the second %2, so ("audio", 2) becomes "observer:audio(2)".
        // The result has been widened to int by then, so -1 prints as the number -1.
        m_journal->add(QStringLiteral("observer:%1(%2)").arg(family).arg(result));
    }
    Journal* m_journal;
};

// The delegates' init results; one small receiver per delegate interface.
#define NK_INIT_RECEIVER(Name, Interface, Operation, Type)                                                \
    class Name final : public Interface {                                                                 \
    public:                                                                                               \
        explicit Name(Journal* journal) : m_journal(journal) {}                                           \
        void Operation(QNMeetingManager*, Type result) override {                                         \
            m_journal->add(QStringLiteral("delegate:" #Operation "(%1)").arg(int(result)));             \
        }                                                                                                 \
                                                                                                          \
    private:                                                                                              \
        Journal* m_journal;                                                                               \
    };
// The operation name is turned into text by the macro, so AudioInit called with 2 writes
// "delegate:didReceiveAudioModuleInitResult(2)". Since the method is marked override, a wrong
// operation name or result type stops the build; that is why the question line passes int32_t
// where the others pass int8_t. File transfer has no line here, as its only consumer in the test
// is the observer.
NK_INIT_RECEIVER(AudioInit, VLBroadcastAudioDelegate, didReceiveAudioModuleInitResult, int8_t)
NK_INIT_RECEIVER(VideoInit, VLBroadcastVideoDelegate, didReceiveVideoModuleInitResult, int8_t)
NK_INIT_RECEIVER(DocInit, VLBroadcastDocumentDelegate, didReceiveDocModuleInitResult, int8_t)
NK_INIT_RECEIVER(ChatInit, VLBroadcastChatDelegate, didReceiveChatModuleInitResult, int8_t)
NK_INIT_RECEIVER(LodInit, VLBroadcastLodDelegate, didReceiveLodModuleInitResult, int8_t)
NK_INIT_RECEIVER(AsInit, VLBroadcastASStreamDelegate, didReceiveDesktopShareModuleInitResult, int8_t)
NK_INIT_RECEIVER(QaInit, VLBroadcastQuestionDelegate, didReceiveQaModuleInitResult, int32_t)
NK_INIT_RECEIVER(VoteInit, VLBroadcastInvestigationDelegate, didReceiveInvestigationModuleInitResult, int8_t)
#undef NK_INIT_RECEIVER

class DocumentManager final : public DocumentManagerCalls {
public:
    explicit DocumentManager(Journal* journal) : m_journal(journal) {}
    void OnDocJoinConfirm(int8_t result) override {
        // The "manager:" prefix tells this entry from the "observer:doc" one that the same
        // confirmation causes.
        m_journal->add(QStringLiteral("manager:OnDocJoinConfirm(%1)").arg(int(result)));
    }

private:
    Journal* m_journal;
};

// The members are public because the test's table of lambdas reaches them through a
// JoinConfirmTest reference. The test body is a class derived from this one, and protected members
// would not be open to it through a reference to the base.
class JoinConfirmTest : public nk::test::FirstStateTest {
public:
    void SetUp() override {
        host.engine = &engine;
        host.audio = &audio;
        host.video = &video;
        host.document = &doc;
        host.chat = &chat;
        host.lod = &lod;
        host.stream = &as;
        host.question = &qa;
        host.investigation = &vote;
        // One object fills all nine observer fields, and the family name in each entry shows which
        // field was used. A sink that called another family's observer method would show up as a
        // wrong name.
        host.audioObserver = observers;
        host.videoObserver = observers;
        host.docObserver = observers;
        host.chatObserver = observers;
        host.lodObserver = observers;
        host.asObserver = observers;
        host.qaObserver = observers;
        host.voteObserver = observers;
        host.fileObserver = observers;
        // The document manager is registered through a static call and not through a field of the
        // host, which gives the document family a third consumer beside its observer and delegate.
        DocumentManagerCalls::install(&manager);
    }

    FakeRoutine engine;
    // Members are built in the order they are declared. The host has to come before the sinks, and
    // the journal before the observers and receivers, because the later ones are given the address
    // of the earlier ones.
    FamilyHost host;
    Journal journal;
    std::shared_ptr<JoinObservers> observers = std::make_shared<JoinObservers>(&journal);
    AudioInit audio{&journal};
    VideoInit video{&journal};
    DocInit doc{&journal};
    ChatInit chat{&journal};
    LodInit lod{&journal};
    AsInit as{&journal};
    QaInit qa{&journal};
    VoteInit vote{&journal};
    DocumentManager manager{&journal};
    // The sinks are the side the engine would call. They are built with the host's address before
    // SetUp has filled its fields, so a confirmation is meaningful only once SetUp has run.
    IAudioEventOSX audioSink{&host};
    IVideoEventOSX videoSink{&host};
    IDocEventOSX docSink{&host};
    IChatEventOSX chatSink{&host};
    ILodEventOSX lodSink{&host};
    IAsEventOSX asSink{&host};
    IQaEventOSX qaSink{&host};
    IVoteEventOSX voteSink{&host};
    IFileEventOSX fileSink{&host};
};

}  // namespace

TEST_F(JoinConfirmTest, EveryFamilyPassesTheEnginesResultUnchangedToEachConsumer) {
    struct Family {
        const char* name;
        // The fixture comes in as a parameter, so the lambdas capture nothing. The result is a
        // plain int, which lets one table serve both the int8_t and the int32_t confirmations.
        std::function<void(JoinConfirmTest&, int)> confirm;
        // The order counts, since the entries are compared as one text. For documents it demands
        // the manager first, then the observer, then the delegate.
        std::vector<QString> consumers;  // %1 is the result
    };
    // The casts to int8_t lose nothing, because the results used below all fit. A new result
    // outside -128 to 127 would be changed by the cast before it reached the sink, and the
    // expected text would no longer match.
    const Family families[] = {
        {"audio", [](JoinConfirmTest& t, int r) { t.audioSink.OnAudioJoinConfirm(int8_t(r)); },
         {"observer:audio(%1)", "delegate:didReceiveAudioModuleInitResult(%1)"}},
        {"video", [](JoinConfirmTest& t, int r) { t.videoSink.OnVideoJoinConfirm(int8_t(r)); },
         {"observer:video(%1)", "delegate:didReceiveVideoModuleInitResult(%1)"}},
        {"document", [](JoinConfirmTest& t, int r) { t.docSink.OnDocJoinConfirm(int8_t(r)); },
         {"manager:OnDocJoinConfirm(%1)", "observer:doc(%1)", "delegate:didReceiveDocModuleInitResult(%1)"}},
        {"chat", [](JoinConfirmTest& t, int r) { t.chatSink.OnChatJoinConfirm(int8_t(r)); },
         {"observer:chat(%1)", "delegate:didReceiveChatModuleInitResult(%1)"}},
        {"live on demand", [](JoinConfirmTest& t, int r) { t.lodSink.OnLodJoinConfirm(int8_t(r)); },
         {"observer:lod(%1)", "delegate:didReceiveLodModuleInitResult(%1)"}},
        {"desktop share", [](JoinConfirmTest& t, int r) { t.asSink.OnAsJoinConfirm(int8_t(r)); },
         {"observer:as(%1)", "delegate:didReceiveDesktopShareModuleInitResult(%1)"}},
        {"question", [](JoinConfirmTest& t, int r) { t.qaSink.OnQaJoinConfirm(r); },
         {"observer:qa(%1)", "delegate:didReceiveQaModuleInitResult(%1)"}},
        {"survey", [](JoinConfirmTest& t, int r) { t.voteSink.OnVoteJoinConfirm(int8_t(r)); },
         {"observer:vote(%1)", "delegate:didReceiveInvestigationModuleInitResult(%1)"}},
        {"file transfer", [](JoinConfirmTest& t, int r) { t.fileSink.OnFtJoinConfirm(int8_t(r)); },
         {"observer:ft(%1)"}},
    };
    for (const Family& f : families) {
        // Passing through a bool would turn both 2 and -1 into 1, so those two expose such a
        // conversion, while 1 and 0 would survive it unnoticed.
        for (int result : {1, 2, 0, -1}) {
            // Nine families times four results make 36 passes through the same check; the trace
            // names the one that failed, for example "survey -1".
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(result));
            // Without this the entries of the earlier passes would still be there and every pass
            // after the first would fail.
            journal.clear();
            f.confirm(*this, result);
            QStringList expected;
            for (const QString& c : f.consumers) expected << c.arg(result);
            // Comparing the whole journal also catches a consumer called twice, left out or called
            // in another order. For "chat" and 0 the text is "observer:chat(0)" followed by
            // "delegate:didReceiveChatModuleInitResult(0)".
            EXPECT_EQ(lines(journal), lines(expected));
        }
    }
}
