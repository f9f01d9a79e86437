// The document view drawing a 1024 x 768 page at fit-page zoom in an
// 800 x 600 view, on the page player (no OpenGL drawing: the player opens
// the cached page, the overlay draws, one repaint of the overlay follows):
//   BM_PageAlone            the page with no annotation, drawn with a reset
//                           (the baseline)
//   BM_Page1000Annotations  the page with 1,000 received annotations of mixed
//                           kinds (lines, arrows, rectangles, ellipses, text,
//                           freehand strokes), drawn with a reset: every
//                           annotation is rendered into the cache again
//   BM_OneAnnotationAdded   one more annotation received on that page: the
//                           single draw into the cache, then the repaint
// Each reports "x_page_alone": its time divided by the baseline's in the
// same run (the baseline is measured first).

#include "PagePlayer.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "document/QNDocCacheData.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// Seconds per iteration of the latest baseline run, shared by the three benchmarks through
// measure(). It stays 0 until BM_PageAlone has run, for instance when a filter leaves that one
// out, and the ratio is then not reported.
double g_baselineSeconds = 0;

// Each channel stays within 0 to 1, and the mix repeats only after 3 x 5 x 7 = 105 values. For i =
// 4 it gives red 0.5, green 1.0 and blue about 0.67.
VLColor colour(int i) { return VLColor{(i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0, 1.0}; }

// The same i gives the same kind, place and colour, so runs are comparable. i = 100 is a text (100
// % 6 = 4) at x = 20 + 3700 % 900 = 120, y = 20 + 5300 % 650 = 120. The ID and owner are left for
// the caller to set.
std::shared_ptr<VLAnnoBase> annotation(int i) {
    const double x = 20 + (i * 37) % 900, y = 20 + (i * 53) % 650;
    switch (i % 6) {
    case 0: {
        auto a = std::make_shared<VLAnnoLine>();
        a->setType(VLAnnoBase::kTypeLine);
        a->setStartPoint({x, y});
        a->setEndPoint({x + 80, y + 40});
        a->setLineSize(3);
        a->setLineColor(colour(i));
        return a;
    }
    case 1: {
        auto a = std::make_shared<VLAnnoLineEx>();
        a->setType(VLAnnoBase::kTypeLineEx);
        a->setLineType(quint8(1 + i % 2));
        a->setStartPoint({x, y});
        a->setEndPoint({x + 60, y - 30});
        a->setLineSize(2);
        a->setLineColor(colour(i));
        return a;
    }
    case 2:
    case 3: {
        std::shared_ptr<VLAnnoShape> a;
        if (i % 6 == 2) {
            a = std::make_shared<VLAnnoRect>();
            a->setType(VLAnnoBase::kTypeRect);
        } else {
            a = std::make_shared<VLAnnoCircle>();
            a->setType(VLAnnoBase::kTypeCircle);
        }
        a->setRect(QRectF(x, y, 70, 45));
        a->setLineSize(3);
        a->setLineColor(colour(i));
        return a;
    }
    case 4: {
        auto a = std::make_shared<VLAnnoText>();
        a->setType(VLAnnoBase::kTypeText);
        a->setRect(QRectF(x, y, 120, 24));
        a->setFontSize(14);
        a->setText(QStringLiteral("批注 %1").arg(i));
        a->setTextColor(colour(i));
        return a;
    }
    default: {
        auto a = std::make_shared<VLAnnoFreePen>();
        a->setType(VLAnnoBase::kTypeFreePen);
        QVector<QPointF> points;
        // A zigzag of 12 points, 66 wide and 8 high.
        for (int k = 0; k < 12; ++k) points << QPointF(x + k * 6, y + (k % 2) * 8);
        a->setPoints(points);
        a->setLineSize(2);
        // Here i % 12 is either 5 or 11, so every second stroke is a highlight: 5 is, 11 is not,
        // 17 is.
        a->setIsHighlight(i % 12 == 5);
        a->setLineColor(colour(i));
        return a;
    }
    }
}

struct Scene {
    nk::swfview::PagePlayer player;
    QWidget host;
    MyDocumentView* view = nullptr;
    std::shared_ptr<VLDocPage> empty, full;
    QImage repaintTarget{800, 600, QImage::Format_ARGB32_Premultiplied};

    Scene() {
        // Done before the view is made, so that a request for the shared player from then on gets
        // this one.
        SwfPlayerManager::resetSharedInstanceForTesting(&player);
        QImage picture(1024, 768, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
        // Both pages get the same picture, so they differ only in their annotations. The document
        // ID 1 has to match the one page() sets.
        for (quint64 pageID : {0, 1}) QNDocCacheData::shareDocumentCache()->writePageData(png, 1, pageID);
        view = new MyDocumentView(QRectF(0, 0, 800, 600), &host);
        empty = page(0);
        full = page(1);
        for (int i = 0; i < 1000; ++i) {
            auto a = annotation(i);
            // IDs run from 1 to 1000, clear of those BM_OneAnnotationAdded hands out from 100001.
            a->setAnnoID(i + 1);
            a->setOwnerID(7);
            full->insertReceiveAnnotation(a);
        }
    }
    static std::shared_ptr<VLDocPage> page(quint64 pageID) {
        auto p = std::make_shared<VLDocPage>();
        p->setDocID(1);
        p->setPageID(pageID);
        p->setPageWidth(1024);
        p->setPageHeight(768);
        return p;
    }
    void repaint() {
        MyAnnoDrawingView* overlay = view->annoDrawingView();
        QPainter painter(&repaintTarget);
        // Puts the origin at the bottom left with y upwards: y = 0 lands on the image's row 600, y
        // = 600 on row 0.
        painter.translate(0, repaintTarget.height());
        painter.scale(1, -1);
        overlay->drawRect(painter, overlay->bounds());
    }
};

// Built on first use, because its QWidget needs the QApplication that main() creates. It is never
// deleted, so no widget is destroyed after the application has gone.
Scene& scene() {
    static Scene* s = new Scene;
    return *s;
}

// Times the draw and the repaint together with its own clock, for the ratio only; the library's
// own timing is reported beside it.
template <class Draw>
void measure(benchmark::State& state, Draw draw, bool isBaseline) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        scene().repaint();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perIteration = seconds / double(state.iterations());
    // Stored before the division, so the baseline reports 1. With a baseline of 2 ms, a run of 5
    // ms reports 2.5.
    if (isBaseline) g_baselineSeconds = perIteration;
    if (g_baselineSeconds > 0) state.counters["x_page_alone"] = perIteration / g_baselineSeconds;
}

void BM_PageAlone(benchmark::State& state) {
    measure(state, [] { scene().view->drawPage(scene().empty, true); }, true);
}

void BM_Page1000Annotations(benchmark::State& state) {
    measure(state, [] { scene().view->drawPage(scene().full, true); }, false);
}

void BM_OneAnnotationAdded(benchmark::State& state) {
    Scene& s = scene();
    // Draws the 1,000 annotations before timing starts, so that each iteration adds just its own
    // to the cache.
    s.view->drawPage(s.full, true);
    qint64 id = 100000;
    measure(
        state,
        [&] {
            // Uses the ID before it is raised: the first is kind 100000 % 6 = 4, a text, with ID
            // 100001. The kinds then take turns, while the page grows by one annotation per
            // iteration.
            auto a = annotation(int(id % 6));
            a->setAnnoID(++id);
            a->setOwnerID(7);
            s.full->insertReceiveAnnotation(a);
            s.view->drawAnno(a, s.full);
        },
        false);
    // Back to its 1,000 for any later run.
    for (qint64 extra = 100001; extra <= id; ++extra) s.full->deleteRemoveAnnotation(extra);
}

// Benchmarks run in the order registered here, so the baseline must stay first.
BENCHMARK(BM_PageAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page1000Annotations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneAnnotationAdded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir data;
    // The data and settings folders are redirected before the application and any cache exist,
    // which keeps the run out of the user's own files. The temporary folder is removed when main()
    // returns.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (data.path() + QStringLiteral("/config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nk::log::setSink([](const QString&) {});
    // Set before the first benchmark builds the view, so the view can find it from the start.
    nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QStringLiteral("10"));
    // Comes after QApplication, which has by then taken its own options out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
