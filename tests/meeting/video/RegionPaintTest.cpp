// The region on screen: what it paints when nothing changes and when one
// picture or one level does, and the pictures of the engine's buffer pool
// on their way to the tiles.

#include "RegionTestSupport.h"

#include "TestSupport.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "bridge/VideoRenderCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "media/VLVideoRender.h"
#include "meeting/video/QNVideoItemInfo.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoSurface.h"
#include "meeting/video/QNVideoWaveValueView.h"
#include "meeting/video/VLShowVideoView.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"

#include <LqRoutine/IVideoEvent.h>
#include <LqRoutine/VideoPicture.h>

#include <QCursor>
#include <QHash>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

// Paint events of the widgets inside one top-level widget, per widget, and
// what the window system told it: a paint that follows an expose, an
// activation or the pointer entering a tile (another test's window going
// away on a shared display moves what lies under the pointer) is not one
// the client made of itself.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* top) : m_top(top) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int total() const {
        int sum = 0;
        for (int count : m_paints) sum += count;
        return sum;
    }
    int of(const QWidget* widget) const { return m_paints.value(widget); }
    int fromTheWindowSystem() const { return m_fromTheWindowSystem; }
    void clear() {
        m_paints.clear();
        m_fromTheWindowSystem = 0;
    }
    // "class: count" of each widget painted, for messages.
    std::string painted() const {
        std::string out;
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it)
            out += std::string(it.key()->metaObject()->className()) + ": " + std::to_string(it.value()) + "\n";
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_top || m_top->isAncestorOf(widget)) ++m_paints[widget];
        } else if (fromTheWindowSystem(watched, event->type())) {
            ++m_fromTheWindowSystem;
        }
        return false;
    }

private:
    QWidget* m_top;
    QHash<const QWidget*, int> m_paints;
    int m_fromTheWindowSystem = 0;

    bool fromTheWindowSystem(QObject* watched, QEvent::Type type) const {
        if (watched == m_top->windowHandle()) return type == QEvent::Expose;
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != m_top && !m_top->isAncestorOf(widget)) return false;
        switch (type) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::MouseMove:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            return true;
        default:
            return false;
        }
    }
};

// A picture of the pool's, every pixel of luma `stamp`.
std::shared_ptr<const VideoPicture> stamped(VideoPicturePool& pool, int width, int height, uint8_t stamp) {
    std::shared_ptr<VideoPicture> picture = pool.acquire(size_t(width) * size_t(height) * 2);
    picture->width = width;
    picture->height = height;
    picture->format = LQ_VIDEO_FORMAT_YUYV422;
    for (size_t i = 0; i < picture->bytes.size(); ++i) picture->bytes[i] = i % 2 == 0 ? stamp : 128;
    return picture;
}

// The meeting window's part: each frame to its participant's tile.
class TileDelivery : public VLBroadcastVideoDelegate {
public:
    explicit TileDelivery(std::unique_ptr<QNVideoRegionView>& region) : m_region(region) {}
    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override {
        if (m_region)
            if (QNVideoItemInfo* info = m_region->getVideoItemInfoByItemID(userID)) info->renderVideoFrame(frame);
    }

private:
    std::unique_ptr<QNVideoRegionView>& m_region;
};

// Frames from the engine's video sink through the bridge and the renderer
// to the region's tiles.
class RegionPaintTest : public RegionTest {
protected:
    void SetUp() override {
        RegionTest::SetUp();
        VideoRenderCalls::install(VLVideoRender::sharedInstance());
        manager->setVideoDelegate(&delivery);
    }
    void TearDown() override {
        manager->setVideoDelegate(nullptr);
        nk::resetAllForTests();
        RegionTest::TearDown();
    }
    VLShowVideoView* viewOf(qint64 id) const {
        QNVideoItemView* tile = region->getVideoItemViewByItemID(id);
        return tile ? tile->videoView()->openGLView() : nullptr;
    }
    void send(qint64 id, const std::shared_ptr<const VideoPicture>& picture) {
        FakeRoutine* routine = FakeEngine::current();
        ASSERT_TRUE(routine && routine->videoSink);
        EXPECT_TRUE(routine->videoSink->OnVideoPicture4Render(id, picture));
    }
    // Two tiles in a window of their own, each with a picture drawn.
    void showTwoTiles() {
        joinAs(1);
        for (qint64 id : {41, 42}) participant(id);
        makeRegion(QRectF(0, 0, 650, 650));
        for (qint64 id : {41, 42}) region->didUserJoinVideo(id);
        region->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(region.get()));
        send(41, stamped(pools[41], 64, 48, 40));
        send(42, stamped(pools[42], 64, 48, 80));
        ASSERT_TRUE(nk::test::waitFor([&] { return viewOf(41)->framesDrawn() == 1 && viewOf(42)->framesDrawn() == 1; }));
        drainEvents();
    }
    std::map<qint64, VideoPicturePool> pools;
    TileDelivery delivery{region};
};

TEST_F(RegionPaintTest, NothingIsPaintedWithoutANewPictureOrALevelThatLightsOtherBars) {
    showTwoTiles();
    QNVideoSurface* surface = region->videoSurface();
    ASSERT_NE(surface, nullptr);
    auto& nc = nk::NotificationCenter::defaultCenter();
    auto level = [&](qint64 id, int value) {
        nc.post(n(QNNotificationName::speakerAudioWaveValueUserID),
                QVariantMap{{"value", QString::number(value)}, {"userID", QString::number(id)}});
    };
    level(41, 15);
    drainEvents();
    // What the start-up left to paint is painted now, so that only what
    // follows counts.
    region->repaint();
    drainEvents();
    // The pointer away from the window, so that no tile's hover plays while
    // paints are counted (the screen's centre, where a new X server puts
    // it, can lie inside the window).
    QCursor::setPos(region->screen()->geometry().bottomRight());
    nk::test::waitFor([&] { return !region->underMouse(); }, 2000);
    PaintCounter paints(region.get());
    quint64 surfacePaints = 0;
    QNVideoWaveValueView* meter = region->getVideoItemViewByItemID(41)->waveLabel();
    // Time passes and the engine reports levels that light the same bars;
    // a turn in which the window system told the window something is run
    // again.
    for (int attempt = 0; attempt < 5 && (attempt == 0 || paints.fromTheWindowSystem() > 0); ++attempt) {
        // What the window system started (the pointer follow finding the
        // pointer gone, a tile's hover fading after it) plays out on the
        // test's clock before counting: until a turn of 5 s paints nothing.
        for (int settle = 0; settle < 10; ++settle) {
            paints.clear();
            clock.advance(5000);
            drainEvents();
            if (paints.total() == 0 && paints.fromTheWindowSystem() == 0) break;
        }
        paints.clear();
        surfacePaints = surface->paints();
        for (int i = 0; i < 20; ++i) {
            clock.advance(1000);
            nc.post(n(QNNotificationName::microphoneAudioWaveValue), QVariantMap{{"value", "0"}});
            level(41, 5);
            level(41, 20);
            level(42, 0);
            drainEvents();
        }
    }
    ASSERT_EQ(paints.fromTheWindowSystem(), 0);
    EXPECT_EQ(surface->paints(), surfacePaints);
    EXPECT_EQ(paints.total(), 0) << "painted:\n" << paints.painted();

    // Another bar lit: the meter (over what lies beneath it), no picture.
    level(41, 50);
    drainEvents();
    EXPECT_EQ(paints.of(meter), 1);
    EXPECT_EQ(surface->paints(), surfacePaints);

    // A new picture for 42 draws 42 again, and 41's picture stays as it is.
    paints.clear();
    send(42, stamped(pools[42], 64, 48, 90));
    ASSERT_TRUE(nk::test::waitFor([&] { return viewOf(42)->framesDrawn() == 2; }));
    drainEvents();
    EXPECT_EQ(viewOf(41)->framesDrawn(), 1u);
    EXPECT_GT(surface->paints(), surfacePaints);
    EXPECT_EQ(paints.of(meter), 0);
}

TEST_F(RegionPaintTest, PicturesOfThePoolReachTheirOwnTilesInOrderAndGoBackOnceDrawn) {
    joinAs(1);
    for (qint64 id : {41, 42}) participant(id);
    makeRegion(QRectF(0, 0, 650, 650));
    for (qint64 id : {41, 42}) region->didUserJoinVideo(id);
    // Undrawn (the region is not on screen), each tile keeps its newest.
    for (uint8_t k = 1; k <= 12; ++k) {
        const qint64 id = k % 3 == 0 ? 42 : 41;
        send(id, stamped(pools[id], 16, 8, uint8_t(k * 10)));
        ASSERT_TRUE(nk::test::waitFor([&] { return !viewOf(id)->videoData().isEmpty() && uint8_t(viewOf(id)->videoData()[0]) == k * 10; }))
            << int(k);
        EXPECT_TRUE(viewOf(id)->holdsPicture());
    }
    EXPECT_EQ(viewOf(41)->framesReceived(), 8u);
    EXPECT_EQ(viewOf(42)->framesReceived(), 4u);
    // Each pool holds no more than the pictures in flight: the record is
    // gone, each tile holds its newest.
    for (qint64 id : {41, 42}) {
        EXPECT_LE(pools[id].buffers(), 2u) << id;
        EXPECT_EQ(pools[id].unpooled(), 0u) << id;
    }
    // Drawn, the picture is in the texture and the tile lets the buffer go.
    region->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(region.get()));
    ASSERT_TRUE(nk::test::waitFor([&] { return viewOf(41)->framesDrawn() >= 1 && viewOf(42)->framesDrawn() >= 1; }));
    for (qint64 id : {41, 42}) {
        EXPECT_FALSE(viewOf(id)->holdsPicture()) << id;
        EXPECT_EQ(viewOf(id)->pictureRewrites(), 0u) << id;
    }
}

// A decoding thread writes the pool's buffers as fast as it can while the
// tile draws them: no buffer is written while the tile holds it (under
// ThreadSanitizer any such write is a race report as well).
TEST_F(RegionPaintTest, NoBufferIsWrittenWhileItsTileStillDrawsIt) {
    showTwoTiles();
    VLShowVideoView* view = viewOf(41);
    std::mutex mutex;
    std::deque<std::shared_ptr<const VideoPicture>> queue;
    std::atomic<bool> stop{false};
    std::thread decoder([&] {
        VideoPicturePool pool;
        uint8_t stamp = 0;
        while (!stop.load()) {
            std::shared_ptr<const VideoPicture> picture = stamped(pool, 64, 48, stamp++);
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(picture);
            // As the engine does: up to three pictures wait to be taken.
            if (queue.size() > 3) queue.pop_front();
        }
    });
    const quint64 drawn0 = view->framesDrawn();
    // Each turn takes the oldest waiting picture to the tile and draws it.
    const bool drew = nk::test::waitFor(
        [&] {
            std::shared_ptr<const VideoPicture> picture;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!queue.empty()) {
                    picture = queue.front();
                    queue.pop_front();
                }
            }
            if (picture) send(41, picture);
            picture.reset();
            QCoreApplication::processEvents();
            if (QNVideoSurface* surface = view->surface()) surface->drawNow();
            return view->framesDrawn() >= drawn0 + 100;
        },
        30000);
    stop = true;
    decoder.join();
    EXPECT_TRUE(drew) << view->framesDrawn() - drawn0;
    EXPECT_EQ(view->pictureRewrites(), 0u);
}

}  // namespace
