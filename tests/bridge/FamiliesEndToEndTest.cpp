// The families of the bridge on the real engine library, against a
// netkorvel-meetingd on loopback and netkorvel-bots in their own processes:
// audio, video, documents, chat, live-on-demand media and desktop sharing
// between participants.

#include "BotProcess.h"
#include "EventRecord.h"
#include "MeetingJoin.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "bridge/EngineLibrary.h"
#include "bridge/MultiViewCalls.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoRender.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "TestMediaFile.h"
#include "records/LodEngineRequests.h"
#include "records/MeetingCenterQueries.h"
#include "records/VLChatMessage.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "records/VLUserInfo.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Stand-ins for the document layer's records: what the bridge hands on.
class VLDocDocument {
public:
    // The id and page ids are plain copies, so a record stays readable without touching the
    // engine's document.
    uint32_t id = 0;
    std::vector<uint32_t> pages;
};
class VLDocPage {};
// deletePtr says who owns engineAnno. It starts false, so a wrapper around an annotation of the
// engine frees nothing; it is true only while the annotation was made on this side and has not
// been handed over.
class VLAnnoBase {
public:
    LqAnnoBase* engineAnno = nullptr;
    bool deletePtr = false;
    ~VLAnnoBase() {
        if (deletePtr) delete engineAnno;
    }
};

namespace {

using nk::test::BotProcess;

// Every family's delegate, writing one journal; the document model, the
// multi-view area and the state center are fakes that record too.
class Families final : public VLBroadcastAudioDelegate,
                       public VLBroadcastVideoDelegate,
                       public VLBroadcastDocumentDelegate,
                       public VLBroadcastChatDelegate,
                       public VLBroadcastLodDelegate,
                       public VLBroadcastASStreamDelegate,
                       public DocumentManagerCalls,
                       public DocumentRecordCalls,
                       public MultiViewCalls,
                       public MeetingCenterQueries {
public:
    // Shared by the tests of the suite and not cleared between them, so a prefix without an id can
    // also match an entry of an earlier test.
    QStringList entries;
    qint64 me = 0;
    qint64 showMode = 0;
    std::vector<LqAnnoBase*> pendingAdds;  // what the document manager would hold
    // An annotation moves here from pendingAdds when the engine reports that same pointer back.
    std::vector<LqAnnoBase*> settledAdds;
    std::vector<std::shared_ptr<VLLiveodItem>> items;

    // Adds up the bools of startsWith. Prefixes should run to the closing bracket where an id is
    // meant: "didDisplayVideo(1" would also count didDisplayVideo(12).
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& e : entries) n += e.startsWith(prefix);
        return n;
    }
    bool has(const QString& prefix) const { return count(prefix) > 0; }

    // Audio.
    void didActivateMicrophone(QNMeetingManager*) override { entries << "didActivateMicrophone"; }
    void didActivateSpeaker(QNMeetingManager*) override { entries << "didActivateSpeaker"; }
    void speakerAudioWaveValue(QNMeetingManager*, qint64) override { entries << "speakerLevel"; }
    // Video.
    void didUserJoinVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) override {
        entries << QStringLiteral("didUserJoinVideo(%1)").arg(user->userID());
    }
    void didDisplayVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) override {
        entries << QStringLiteral("didDisplayVideo(%1)").arg(user->userID());
    }
    // The size of the pixel buffer is recorded next to the dimensions, so a test can check that
    // the two agree.
    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override {
        entries << QStringLiteral("frame(%1, %2x%3, %4)")
                       .arg(userID)
                       .arg(frame->width())
                       .arg(frame->height())
                       .arg(frame->yuvData().size());
    }
    // Documents: the manager first.
    void OnDocOpened(const std::shared_ptr<VLDocDocument>& d) override {
        entries << QStringLiteral("manager:OnDocOpened(%1)").arg(d ? d->id : 0);
    }
    void OnDocReceiveAnno(uint64_t docId, uint64_t pageId, const std::shared_ptr<VLAnnoBase>& anno) override {
        auto it = std::find(pendingAdds.begin(), pendingAdds.end(), anno ? anno->engineAnno : nullptr);
        if (it != pendingAdds.end()) {
            settledAdds.push_back(*it);
            pendingAdds.erase(it);
        }
        entries << QStringLiteral("manager:OnDocReceiveAnno(%1, %2, %3)")
                       .arg(docId)
                       .arg(pageId)
                       .arg(anno && anno->engineAnno ? anno->engineAnno->owner() : -1);
    }
    void didOpenDocument(QNMeetingManager*, const Document& d) override {
        entries << QStringLiteral("didOpenDocument(%1)").arg(d ? d->id : 0);
    }
    std::shared_ptr<VLDocDocument> convertFromLqDoc(const LqDocument* document) override {
        if (!document) return nullptr;
        auto d = std::make_shared<VLDocDocument>();
        d->id = document->id();
        for (const LqPage* page : document->pages()) d->pages.push_back(page->id());
        return d;
    }
    std::shared_ptr<VLDocPage> convertFromPage(const LqPage*, uint64_t) override { return std::make_shared<VLDocPage>(); }
    // Leaves deletePtr false, since the annotation came from the engine and stays the engine's.
    std::shared_ptr<VLAnnoBase> convertFromAnnoBase(LqAnnoBase* anno) override {
        auto a = std::make_shared<VLAnnoBase>();
        a->engineAnno = anno;
        return a;
    }
    // The first call on an empty wrapper makes a line and marks the wrapper as its owner, so the
    // line is freed if it is never handed over. Later calls return the same pointer, which the
    // matching in OnDocReceiveAnno relies on.
    LqAnnoBase* convertFromVLAnnoBase(VLAnnoBase* anno) override {
        if (!anno) return nullptr;
        if (!anno->engineAnno) {
            auto* line = new LqAnnoLine;
            line->type(LQ_ANNO_LINE);
            line->rect({1, 2, 30, 40});
            line->lineSize(2);
            anno->engineAnno = line;
            anno->deletePtr = true;
        }
        return anno->engineAnno;
    }
    bool deletePtr(const VLAnnoBase& anno) override { return anno.deletePtr; }
    // Lets the bridge change the owner: once the engine has accepted an annotation the flag has to
    // be false, or wrapper and engine would both delete it.
    void setDeletePtr(VLAnnoBase& anno, bool owns) override { anno.deletePtr = owns; }
    // Chat.
    void didReceivePrivateMessageFromUser(QNMeetingManager*, const VLBroadcastChatDelegate::Message& m,
                                          const VLBroadcastChatDelegate::User& u) override {
        // The rich text is what the chat list shows.
        entries << QStringLiteral("private(%1, %2)").arg(u->userID()).arg(m->richText());
    }
    // Live-on-demand media.
    void didLodResourceAdd(QNMeetingManager*, const Item& item) override {
        items.push_back(item);
        entries << QStringLiteral("didLodResourceAdd(%1)").arg(item->strID());
    }
    void didLodStart(QNMeetingManager*, const Item& item) override {
        // The state is written in base 16, so state 2 of item x reads didLodStart(x, 0x2).
        entries << QStringLiteral("didLodStart(%1, 0x%2)").arg(item->strID()).arg(item->lodState(), 0, 16);
    }
    void didLodPlaying(QNMeetingManager*, const Item& item) override {
        entries << QStringLiteral("didLodPlaying(%1)").arg(item->dwCurrentTime());
    }
    void didLodPause(QNMeetingManager*, const Item& item) override {
        entries << QStringLiteral("didLodPause(%1)").arg(item->strID());
    }
    // Desktop sharing.
    void didActivateDesktopShare(QNMeetingManager*, qint64 userID) override {
        entries << QStringLiteral("didActivateDesktopShare(%1)").arg(userID);
    }
    void didInactivateDesktopShare(QNMeetingManager*) override { entries << "didInactivateDesktopShare"; }
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override {
        entries << QStringLiteral("desktopFrame(%1x%2)").arg(image.width()).arg(image.height());
    }
    qint64 viewShowMode() override { return showMode; }
    // Keeps the value the bridge sets, so that a test can look at its bits afterwards.
    void setViewShowMode(qint64 mode) override { showMode = mode; }
    // State center.
    qint64 myUserID() const override { return me; }
    // These answers are fixed. They stay null and false even in the tests where the engine hands
    // this client the host role.
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64) const override { return nullptr; }
    bool isMyUserRoleOrganizer() const override { return false; }
    bool isMyUserRoleLecturer() const override { return false; }
};

// One relay and one joined meeting serve the whole suite, since joining is done once in
// SetUpTestSuite. What a test switches on in the shared manager therefore lasts into the next test
// unless it is switched off again.
class FamiliesEndToEnd : public ::testing::Test {
protected:
    static inline nk::test::RelayProcess* relay = nullptr;
    static inline Families* families = nullptr;
    static inline Journal* journal = nullptr;
    static inline RecordingBroadcastDelegate* broadcast = nullptr;

    // The fakes are installed and the delegates set before the join, so that the events of joining
    // already find their receivers. The reset comes before that, because it would clear state set
    // up earlier.
    static void SetUpTestSuite() {
        EngineLibrary::install(EngineLibrary::linked());
        nk::resetAllForTests();
        // A killed bot's place is held only briefly, so that its leave shows soon.
        relay = new nk::test::RelayProcess(QJsonObject{}, 300);
        families = new Families;
        journal = new Journal;
        broadcast = new RecordingBroadcastDelegate(journal);
        DocumentManagerCalls::install(families);
        DocumentRecordCalls::install(families);
        MultiViewCalls::install(families);
        MeetingCenterQueries::install(families);
        VideoRenderCalls::install(VLVideoRender::sharedInstance());
        DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        LodEngineRequests::install(manager);
        manager->invalidate();
        VLExtraInitParam param;
        manager->connectExtraInitParam(&param);
        manager->setBroadcastDelegate(broadcast);
        manager->setAudioDelegate(families);
        manager->setVideoDelegate(families);
        manager->setDocumentDelegate(families);
        manager->setChatDelegate(families);
        manager->setLodDelegate(families);
        manager->setStreamDelegate(families);
        // Leaves me at 0 when the relay did not start. SetUp then fails each test and shows the
        // relay's log.
        if (!relay->started()) return;
        families->me = joinMeetingWithLaunchCode(manager, journal, relay->launchCode(QStringLiteral("客户端")));
    }

    // The manager holds plain pointers to the delegates, so it is shut down and reset before they
    // are deleted. The broadcast delegate goes before the journal it writes to, and the relay
    // last, so the server is still there while the client leaves.
    static void TearDownTestSuite() {
        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        manager->invalidate();
        nk::resetAllForTests();
        delete broadcast;
        delete journal;
        delete families;
        delete relay;
    }

    void SetUp() override {
        ASSERT_TRUE(relay->started()) << relay->log().toStdString();
        // An id of 0 means that the join failed; the journal then shows how far it got.
        ASSERT_NE(families->me, 0) << journal->entries().join('\n').toStdString();
    }

    // The launch code carries the bot's name and standing, and --leave-after limits its stay.
    // Extra arguments are appended after these.
    QStringList botArgs(const QString& name, QStringList extra,
                        nk::test::RelayProcess::Standing standing = nk::test::RelayProcess::Standing::Attendee) {
        QStringList args{QStringLiteral("--launch-code"), relay->launchCode(name, standing), QStringLiteral("--leave-after"),
                         QStringLiteral("30")};
        return args + extra;
    }
    // Returns at once if the entry is already there, otherwise polls until the timeout.
    bool arrived(const QString& prefix, int timeoutMs = 15000) {
        return nk::test::waitFor([&] { return families->has(prefix); }, timeoutMs);
    }
    // gtest evaluates the streamed message only when an assertion fails, so the text shows the
    // entries as they are at that moment.
    std::string dump() { return families->entries.join('\n').toStdString(); }
};

TEST_F(FamiliesEndToEnd, MyMicrophoneShowsInMyStatusBitsForTheOthers) {
    BotProcess bot(botArgs(QStringLiteral("listener"), {}));
    // Waits until the bot is in the meeting, so that it is there to see the status changes that
    // follow.
    ASSERT_NE(bot.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    ASSERT_TRUE(manager->activateMicrophone());
    ASSERT_TRUE(arrived("didActivateMicrophone")) << dump();
    // A microphone (0x1) and no camera: this client has none to open.
    ASSERT_TRUE(bot.waitFor("OnRoomUserUpdate", {{"id", families->me}, {"status", 0x4 | 0x1}}))
        << bot.lines().join('\n').toStdString();
    // Muting adds 0x10 and leaves the microphone bit set: the status goes from 0x5 to 0x15, so the
    // others can tell a muted microphone from one that is switched off.
    ASSERT_TRUE(manager->muteMicrophone(true));
    ASSERT_TRUE(bot.waitFor("OnRoomUserUpdate", {{"id", families->me}, {"status", 0x10 | 0x4 | 0x1}}))
        << bot.lines().join('\n').toStdString();
    EXPECT_TRUE(manager->isMicrophoneMute());
    ASSERT_TRUE(manager->activateSpeaker());
    ASSERT_TRUE(arrived("speakerLevel")) << dump();
    // The manager is shared with the later tests, so mute and microphone are both undone.
    manager->muteMicrophone(false);
    manager->inactivateMicrophone();
}

TEST_F(FamiliesEndToEnd, TheBotsCameraReachesMeInFramesOfItsSize) {
    BotProcess bot(botArgs(QStringLiteral("camera"), {QStringLiteral("--camera")}));
    const qint64 id = bot.joinedUserId();
    ASSERT_NE(id, 0);
    // The video is asked for after the bridge has announced that this user has one.
    ASSERT_TRUE(arrived(QStringLiteral("didUserJoinVideo(%1)").arg(id))) << dump();
    EXPECT_TRUE(bot.waitFor("OnVideoStartCaptureVideo", {{"width", 640}, {"height", 480}}));
    ASSERT_TRUE(QNMeetingManager::sharedInstance()->displayVideo(id));
    ASSERT_TRUE(arrived(QStringLiteral("didDisplayVideo(%1)").arg(id))) << dump();
    // 640 x 480 is 307200 pixels, and 614400 bytes are two for each of them. A 4:2:0 frame of that
    // size would have 460800 bytes and would not match.
    const QString frame = QStringLiteral("frame(%1, 640x480, 614400)").arg(id);
    // Three frames show a running stream, where one could be a single picture.
    ASSERT_TRUE(nk::test::waitFor([&] { return families->count(frame) >= 3; }, 15000)) << dump();
    QNMeetingManager::sharedInstance()->undisplayVideo(id);
}

TEST_F(FamiliesEndToEnd, AnAnnotationReachesTheOtherAndSettlesMyPendingAdd) {
    BotProcess bot(botArgs(QStringLiteral("reader"), {}));
    ASSERT_NE(bot.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    // Drawing is the host's or the presenter's: a host code's holder hands me the host role.
    const auto host = BotProcess::grantingHost(relay->launchCode(QStringLiteral("host"), nk::test::RelayProcess::Standing::Host),
                                               families->me);
    // The role is granted through the server, so the document is opened only after the host has
    // seen my role change to 1.
    ASSERT_TRUE(host->waitFor("OnRoomUserUpdate", {{"id", families->me}, {"role", 1}})) << host->lines().join('\n').toStdString();
    auto doc = manager->openDocumentForPath(QStringLiteral("/tmp/计划.pdf"));
    ASSERT_TRUE(doc);
    // pages.front() is used below and needs at least one page.
    ASSERT_FALSE(doc->pages.empty());
    ASSERT_TRUE(arrived(QStringLiteral("didOpenDocument(%1)").arg(doc->id))) << dump();
    ASSERT_TRUE(bot.waitFor("OnDocOpened", {{"doc", qint64(doc->id)}}));

    VLAnnoBase mine;
    // Creates the line inside mine, owned by the wrapper for now. The same pointer is then put
    // into pendingAdds before the add, so the report cannot arrive ahead of it.
    ASSERT_TRUE(families->convertFromVLAnnoBase(&mine));
    families->pendingAdds.push_back(mine.engineAnno);
    ASSERT_TRUE(manager->addAnnotationWithDocumentId(doc->id, doc->pages.front(), &mine));
    // The engine owns it now.
    EXPECT_FALSE(mine.deletePtr);
    // The entry names the document, the page and my own id as owner, so this is the report of my
    // add and not of another's.
    ASSERT_TRUE(arrived(QStringLiteral("manager:OnDocReceiveAnno(%1, %2, %3)").arg(doc->id).arg(doc->pages.front()).arg(families->me)))
        << dump();
    EXPECT_TRUE(families->pendingAdds.empty());
    ASSERT_EQ(families->settledAdds.size(), 1u);
    // The bot must see the same annotation id that the engine's object carries here, so both sides
    // speak of one annotation.
    ASSERT_TRUE(bot.waitFor("OnDocReceiveAnno", {{"doc", qint64(doc->id)}, {"anno", qint64(mine.engineAnno->id())}}));

    // And the other way round: the bot's document and annotation reach me.
    BotProcess author(botArgs(QStringLiteral("author"),
                              {QStringLiteral("--open-document"), QStringLiteral("notes.txt"), QStringLiteral("--annotate"),
                               QStringLiteral("line")},
                              nk::test::RelayProcess::Standing::Presenter));
    const qint64 authorId = author.joinedUserId();
    ASSERT_NE(authorId, 0);
    // The first half already holds through my own annotation. The count of two is the real wait,
    // for the author's annotation to arrive as the second report.
    ASSERT_TRUE(arrived(QStringLiteral("manager:OnDocReceiveAnno(")) &&
                nk::test::waitFor([&] { return families->count("manager:OnDocReceiveAnno(") >= 2; }, 15000))
        << dump();
    // The owner is the last field, so for author 17 the text ", 17)" matches an entry like
    // manager:OnDocReceiveAnno(4, 9, 17).
    EXPECT_TRUE(families->entries.filter(QStringLiteral(", %1)").arg(authorId)).size() >= 1) << dump();
    mine.engineAnno = nullptr;  // the engine's, and it lives until the document closes
}

TEST_F(FamiliesEndToEnd, APrivateMessageReachesOnlyItsTarget) {
    // The argument of --say-to is the receiver's id, a colon and the text, so this bot writes to
    // me on its own.
    BotProcess target(botArgs(QStringLiteral("target"), {QStringLiteral("--say-to"),
                                                         QStringLiteral("%1:回复").arg(families->me)}));
    BotProcess bystander(botArgs(QStringLiteral("bystander"), {}));
    const qint64 targetId = target.joinedUserId();
    ASSERT_NE(targetId, 0);
    // The bystander must really be in the meeting, or its count of 0 at the end would prove
    // nothing.
    ASSERT_NE(bystander.joinedUserId(), 0);
    // The bot sends bare text, and richText() is expected to give it inside the styled SPAN. The
    // comparison covers the whole markup, so a change of the default style shows up here.
    ASSERT_TRUE(arrived(QStringLiteral("private(%1, <SPAN style =\"FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 10pt; "
                                       "FONT-WEIGHT: normal\">回复</SPAN>)")
                            .arg(targetId)))
        << dump();

    VLChatMessage message;
    message.setText(QStringLiteral("<span>只给你</span>"));
    ASSERT_TRUE(QNMeetingManager::sharedInstance()->sendMessageToPrivate(&message, targetId));
    ASSERT_TRUE(target.waitFor("OnChatMessage", {{"from", families->me}, {"kind", 2}}))
        << target.lines().join('\n').toStdString();
    // Whatever the bystander was going to get has arrived with the target's.
    nk::test::waitFor([] { return false; }, 500);
    // The count has no filter on the sender, so it covers the target's message to me as well as
    // mine to the target.
    EXPECT_EQ(bystander.count("OnChatMessage"), 0) << bystander.lines().join('\n').toStdString();
}

TEST_F(FamiliesEndToEnd, ALiveOnDemandItemStartsAndPlaysForEveryone) {
    BotProcess bot(botArgs(QStringLiteral("viewer"), {}));
    ASSERT_NE(bot.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    QTemporaryDir dir;
    ASSERT_TRUE(nk::test::writeTestMedia(dir.filePath("intro.mkv"), 8));
    // Adding a media item is the presenter's or the host's: a host code's holder hands me the host role.
    const auto host = BotProcess::grantingHost(relay->launchCode(QStringLiteral("host"), nk::test::RelayProcess::Standing::Host),
                                               families->me);
    // Adding the item needs the role, so the test waits until the change to role 1 has gone round.
    ASSERT_TRUE(host->waitFor("OnRoomUserUpdate", {{"id", families->me}, {"role", 1}})) << host->lines().join('\n').toStdString();
    ASSERT_TRUE(manager->LodAdd("片头", dir.filePath("intro.mkv").toStdString()));
    ASSERT_TRUE(arrived("didLodResourceAdd(")) << dump();
    // The item is looked up again by id in the media manager, which shows that the manager keeps
    // it and did not just pass it to the delegate.
    auto item = VLLodManager::shareLodMediaManager()->getLiveodItem(families->items.front()->strID());
    ASSERT_TRUE(item);
    ASSERT_TRUE(VLLodManager::shareLodMediaManager()->callLodStart(*item));
    // The prefix includes the state, so a start reported with any state but 2 does not satisfy the
    // wait.
    ASSERT_TRUE(arrived(QStringLiteral("didLodStart(%1, 0x2)").arg(item->strID()))) << dump();
    ASSERT_TRUE(nk::test::waitFor([&] { return families->count("didLodPlaying(") >= 3; }, 15000)) << dump();
    const QStringList playing = families->entries.filter("didLodPlaying(");
    // For didLodPlaying(1200) the section after the bracket is "1200)", and chopping one character
    // leaves 1200. The values are compared as numbers, since as text "900" would come after
    // "1200". The later report must show a greater time, so playback moves on.
    EXPECT_GT(playing.last().section('(', 1).chopped(1).toLongLong(), playing.first().section('(', 1).chopped(1).toLongLong());
    EXPECT_TRUE(bot.waitFor("OnLodStart", {{"id", item->strID()}}));
    ASSERT_TRUE(VLLodManager::shareLodMediaManager()->callLodStop(*item));
    // Stopping the item arrives at the delegate as didLodPause, so that is the entry to wait for.
    ASSERT_TRUE(arrived(QStringLiteral("didLodPause(%1)").arg(item->strID()))) << dump();
}

TEST_F(FamiliesEndToEnd, TheBotsDesktopShareArrivesAsImagesAndEndsWithItsLeave) {
    // Made on the heap so that the bot can be ended in the middle of the test, while the checks
    // after it still run.
    auto* bot = new BotProcess(botArgs(QStringLiteral("presenter"), {QStringLiteral("--share-desktop")}, nk::test::RelayProcess::Standing::Presenter));
    const qint64 id = bot->joinedUserId();
    ASSERT_NE(id, 0);
    ASSERT_TRUE(arrived(QStringLiteral("didActivateDesktopShare(%1)").arg(id))) << dump();
    // The bridge sets this bit through the multi-view calls, here the fake's showMode. Testing the
    // one bit leaves other bits of the mode free to be set.
    EXPECT_TRUE(families->showMode & MultiViewCalls::kShowModeDesktopShareBegun);
    ASSERT_TRUE(nk::test::waitFor([&] { return families->count("desktopFrame(320x240)") >= 2; }, 15000)) << dump();
    delete bot;  // terminates it: its share ends for everyone
    ASSERT_TRUE(arrived("didInactivateDesktopShare")) << dump();
    // Read after the end of the share has been reported, by which time the bridge must have taken
    // the bit back.
    EXPECT_FALSE(families->showMode & MultiViewCalls::kShowModeDesktopShareBegun);
}

}  // namespace
