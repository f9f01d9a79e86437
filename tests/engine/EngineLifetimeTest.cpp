// What the engine keeps alive for the client and what it stops taking: the
// annotations of an open document, the undo of what the relay refused, and
// the camera's frame input across a new Init. Also run in the
// AddressSanitizer build, which turns a record freed too early into a failure.

#include "EngineParticipant.h"
#include "RelayProcess.h"
#include "StderrCapture.h"
#include "TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace nk::test;

namespace {

LqAnnoLine* newLine() {
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    line->rect({0, 0, 10, 10});
    return line;
}

// A camera whose own thread pushes frames as fast as it can into the frame
// input the engine hands over, and counts what the engine answers.
class PushingCamera final : public IVideoEvent {
public:
    ~PushingCamera() { stopPushing(); }

    std::atomic<bool> disarmedFromNowOn{false};
    std::atomic<int> accepted{0};
    std::atomic<int> acceptedWhenDisarmed{0};
    std::atomic<int> stops{0};

    void OnVideoJoinConfirm(int8_t) override {}
    void OnVideoCameraAvailiable(int8_t) override {}
    void OnVideoCameraOpened() override {}
    void OnVideoCameraClosed() override {}
    void OnVideoJoin(const UserInfo*) override {}
    void OnVideoLeave(int64_t) override {}
    void OnVideoActived(const UserInfo*, int8_t) override {}
    void OnVideoDisplay(const UserInfo*) override {}
    void OnVideoUndisplay(int64_t) override {}
    void OnVideoSyncDisplay(int8_t, const std::list<int64_t>&) override {}
    void OnVideoData4Render(int64_t, int32_t, int32_t, uint32_t, float, const uint8_t*, int32_t) override {}
    int32_t OnVideoNumberOfCaptureDevices() override { return 1; }
    bool OnVideoGetDevice(int32_t, std::string& shortName, std::string& uniqueName) override {
        shortName = uniqueName = "pushing-camera";
        return true;
    }
    bool OnVideoStartCaptureVideo(IVideoDataSink* sink, const std::string&, int32_t width, int32_t height, int32_t) override {
        stopPushing();
        m_running = true;
        m_thread = std::thread([this, sink, width, height] {
            const std::vector<uint8_t> frame(size_t(width) * size_t(height) * 2, 0x80);
            VideoParam param;
            param.width = width;
            param.height = height;
            param.format = LQ_VIDEO_FORMAT_YUYV422;
            while (m_running) {
                const bool disarmed = disarmedFromNowOn.load();
                if (sink->PushVideoData(&param, frame.data(), uint32_t(frame.size())) == 0) {
                    ++accepted;
                    if (disarmed) ++acceptedWhenDisarmed;
                }
                std::this_thread::yield();
            }
        });
        return true;
    }
    bool OnVideoStopCaptureVideo() override {
        ++stops;
        stopPushing();
        return true;
    }

private:
    void stopPushing() {
        m_running = false;
        if (m_thread.joinable()) m_thread.join();
    }
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

}  // namespace

// Removing or clearing takes annotations off their page but keeps them alive:
// the client may point at them until their document closes.
TEST(EngineLifetime, RemovedAndClearedAnnotationsStayAliveUntilTheirDocumentCloses) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    EngineParticipant alice;
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host)));
    IRoutine* engine = alice.routine();
    // Clearing a page is the host's call.
    ASSERT_TRUE(engine->RoomGrantHost(alice.me()));
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));
    LqDocument* doc = engine->DocOpen("/tmp/a.pdf");
    ASSERT_NE(doc, nullptr);
    const uint32_t page = doc->pages().front()->id();
    LqAnnoLine* removed = newLine();
    LqAnnoLine* cleared = newLine();
    ASSERT_TRUE(engine->DocAddAnnotation(doc->id(), page, removed));
    ASSERT_TRUE(engine->DocAddAnnotation(doc->id(), page, cleared));
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"anno", qint64(cleared->id())}}));

    const qint64 removedId = removed->id();
    ASSERT_TRUE(engine->DocRemoveAnnotation(doc->id(), page, removed));
    ASSERT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"anno", removedId}}));
    EXPECT_EQ(removed->id(), removedId) << "the removed record is still the client's to read";
    EXPECT_TRUE(doc->queryByPageIdx(page)->getAnnos()->size() == 1) << "but it is off its page";

    const qint64 clearedId = cleared->id();
    ASSERT_TRUE(engine->DocRemoveAllAnnotation(doc->id(), page));
    ASSERT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"anno", clearedId}}));
    EXPECT_EQ(cleared->id(), clearedId);
    EXPECT_EQ(removed->type(), LQ_ANNO_LINE);
    EXPECT_TRUE(doc->queryByPageIdx(page)->getAnnos()->empty());

    const uint32_t docId = doc->id();
    ASSERT_TRUE(engine->DocClose(docId, false));
    EXPECT_TRUE(alice.waitFor("OnDocClosed", {{"doc", qint64(docId)}}));
}

// What the relay refuses, the engine undoes, so that the client never shows a
// document or an annotation nobody else has.
TEST(EngineLifetime, ARefusedDocumentClosesAndARefusedAnnotationGoes) {
    RelayProcess relay({{"maxDocuments", 1}, {"maxAnnotationsPerPage", 1}});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    EngineParticipant alice;
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host)));
    IRoutine* engine = alice.routine();
    ASSERT_TRUE(engine->RoomGrantHost(alice.me()));  // drawing is the host's

    LqDocument* kept = engine->DocOpen("/tmp/a.pdf");
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(alice.waitFor("OnDocOpened", {{"doc", qint64(kept->id())}}));
    LqDocument* refused = engine->DocOpen("/tmp/b.pdf");
    ASSERT_NE(refused, nullptr);
    const uint32_t refusedId = refused->id();
    EXPECT_TRUE(alice.waitFor("OnDocClosed", {{"doc", qint64(refusedId)}})) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(alice.count("OnDocOpened", {{"doc", qint64(refusedId)}}), 0);
    EXPECT_FALSE(engine->DocGotoPage(refusedId, 1, false)) << "the engine holds no such document";
    EXPECT_EQ(alice.count("OnDocClosed", {{"doc", qint64(kept->id())}}), 0);

    const uint32_t page = kept->pages().front()->id();
    LqAnnoLine* first = newLine();
    ASSERT_TRUE(engine->DocAddAnnotation(kept->id(), page, first));
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"anno", qint64(first->id())}}));
    LqAnnoLine* second = newLine();
    ASSERT_TRUE(engine->DocAddAnnotation(kept->id(), page, second));
    const qint64 secondId = second->id();
    EXPECT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"anno", secondId}})) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(second->id(), secondId) << "alive until its document closes";
    const std::list<LqAnnoBase*>& annos = *kept->queryByPageIdx(page)->getAnnos();
    ASSERT_EQ(annos.size(), 1u);
    EXPECT_EQ(annos.front(), first);
}

// Init disarms the camera's frame input before it resets anything, and the
// client hears to stop its capture at the next heartbeat.
TEST(EngineLifetime, InitDisarmsTheFrameInputAndTheCaptureStopComesFromTheNextHeartbeat) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    PushingCamera camera;
    {
        EngineParticipant alice;
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host)));
        IRoutine* engine = alice.routine();
        engine->SetVideoEvent(&camera);
        ASSERT_TRUE(engine->VideoOpenCamera());
        ASSERT_TRUE(waitFor([&] { return camera.accepted.load() > 3; }));

        ASSERT_TRUE(engine->Init(relay.launchCode("alice").toStdString()));
        camera.disarmedFromNowOn = true;
        EXPECT_EQ(camera.stops.load(), 0) << "no event from inside an engine call";
        EXPECT_TRUE(waitFor([&] { return camera.stops.load() == 1; }));
        EXPECT_EQ(camera.acceptedWhenDisarmed.load(), 0);
        engine->SetVideoEvent(nullptr);
    }
    EXPECT_EQ(camera.stops.load(), 1);
}
