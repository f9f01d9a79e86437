// The document view's scale modes on a page of 1024 x 768 in a view of
// 800 x 600: scale, page rectangle, content size and scroll point per mode,
// the saved value's fallbacks, the zoom table's, and the empty page.

#include "DocViewFakes.h"

#include "docview/MyDocumentView.h"
#include "document/MultiTitleCalls.h"
#include "document/VLDocManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "util/QNScaleUtility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace nk::test;

// The mode lives in the user defaults and outlasts a test, so each test saves its own before it
// builds a view.
class Zoom : public ::testing::Test {
protected:
    RecordingPlayer player;
    QWidget host;

    static void saveMode(const QString& value) {
        nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), value);
    }
    // The view reacts before post() returns: the tests check the new layout on the next line,
    // without running an event loop.
    static void rescale() {
        nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
    }
};

// The page rectangle and the scroll point are in the content's coordinates, the content being the
// area that scrolls.
struct ZoomCase {
    QString saved;
    double scale;
    QRectF page;
    QSizeF content;
    QPointF scroll;
};

TEST_F(Zoom, EachModeLaysThePageOutAndScrollsToItsMiddle) {
    // The page counts as 35 larger each way, 1059 x 803. Of 800 / 1059 and 600 / 803 the smaller
    // one fits both sides. The scale passes through a float, so the expected value has to be
    // rounded the same way.
    const double fit = double(float(600.0 / 803.0));
    // Mode 10: 1024 and 768 times 0.7472 are cut to 765 x 573; the content is at least the view,
    // 800 x 600, and the page sits in its middle at (800 - 765) / 2 = 17.5 and 13.5. Mode 8: 4096
    // x 3072 plus 20 each way is 4116 x 3092, and the scroll point is half of what the page,
    // without that margin, exceeds the view by: (4096 - 800) / 2 = 1648 and (3072 - 600) / 2 =
    // 1236. Modes 13 and 0 lay out like 10.
    const ZoomCase cases[] = {
        {"10", fit, {17.5, 13.5, 765, 573}, {800, 600}, {0, 0}},
        {"8", 4.0, {10, 10, 4096, 3072}, {4116, 3092}, {1648, 1236}},
        {"11", 800.0 / 1059.0, {13.5, 10, 773, 580}, {800, 600}, {0, 0}},
        {"13", fit, {17.5, 13.5, 765, 573}, {800, 600}, {0, 0}},
        {"0", fit, {17.5, 13.5, 765, 573}, {800, 600}, {0, 0}},
        {"", fit, {17.5, 13.5, 765, 573}, {800, 600}, {0, 0}},
        {"4", 1.0, {10, 10, 1024, 768}, {1044, 788}, {112, 84}},
    };
    for (const ZoomCase& c : cases) {
        saveMode(c.saved);
        MyDocumentView view(QRectF(0, 0, 800, 600), &host);
        view.drawPage(page(1, 0));
        EXPECT_DOUBLE_EQ(view.pageDrawingView()->scale(), c.scale) << c.saved.toStdString();
        EXPECT_DOUBLE_EQ(view.annoDrawingView()->scale(), c.scale);
        EXPECT_EQ(view.pageDrawingView()->frame(), c.page) << c.saved.toStdString();
        EXPECT_EQ(view.pageContentView()->frame().size(), c.content) << c.saved.toStdString();
        EXPECT_EQ(view.visibleOrigin(), c.scroll) << c.saved.toStdString();
        EXPECT_EQ(view.annoDrawingView()->frame().size(), c.page.size());
    }
}

// The table is looked up by the saved mode. Its "0" for mode 3 is no usable zoom, so the mode's
// own 0.75 applies; its 0.5 for mode 5 is taken as it is.
TEST_F(Zoom, ATableValueOfZeroFallsBackToTheModesOwnZoom) {
    struct Table final : MultiTitleCalls {
        QVariantMap selectPageScaleInfos() const override {
            return {{"3", QVariantMap{{"itemValue", "0"}}}, {"5", QVariantMap{{"itemValue", "0.5"}}}};
        }
    } table;
    MultiTitleCalls::install(&table);
    saveMode("3");
    MyDocumentView view(QRectF(0, 0, 800, 600), &host);
    view.drawPage(page(1, 0));
    EXPECT_DOUBLE_EQ(view.pageDrawingView()->scale(), 0.75);
    saveMode("5");
    rescale();
    EXPECT_DOUBLE_EQ(view.pageDrawingView()->scale(), 0.5);
    // The table is a local, so it is taken out before it goes.
    MultiTitleCalls::install(nullptr);
}

// Whether to lay out is decided by the page object, not by its ids: even a reset of the same
// object leaves the scroll alone, while a new object with equal ids lays out and scrolls.
TEST_F(Zoom, TheSamePageObjectLaysOutOnceAndAnotherObjectOfItAgain) {
    saveMode("8");
    MyDocumentView view(QRectF(0, 0, 800, 600), &host);
    const auto shown = page(1, 0);
    view.drawPage(shown);
    ASSERT_EQ(view.visibleOrigin(), QPointF(1648, 1236));
    // Leaves the middle, so that a layout that scrolls gives itself away by returning to (1648,
    // 1236).
    view.scrollPoint({0, 0});
    view.drawPage(shown, true);
    EXPECT_EQ(view.visibleOrigin(), QPointF(0, 0)) << "the same object: no layout, no scroll";
    view.drawAnno(rectAnno(3, QRectF(0, 0, 5, 5)), page(1, 0));
    EXPECT_EQ(view.visibleOrigin(), QPointF(0, 0)) << "a single annotation never lays out";
    view.drawPage(page(1, 0));
    EXPECT_EQ(view.visibleOrigin(), QPointF(1648, 1236));
    // A rescale lays out and scrolls again even for the mode applied.
    view.scrollPoint({0, 0});
    rescale();
    EXPECT_EQ(view.visibleOrigin(), QPointF(1648, 1236));
    // A resize lays out without scrolling.
    view.scrollPoint({0, 0});
    view.setFrameSize({700, 500});
    EXPECT_EQ(view.visibleOrigin(), QPointF(0, 0));
    // Mode 8 has a fixed zoom, so the content does not depend on the view as long as the page is
    // larger.
    EXPECT_EQ(view.pageContentView()->frame().size(), QSizeF(4116, 3092));
}

// The layout's formulas with a fractional frame B: its width and height as
// they are, not the widget's whole pixels.
TEST_F(Zoom, AFractionalFrameLaysOutWithItsOwnWidthAndHeight) {
    // With 800.6 in mode 11 the page is 1024 x 800.6 / 1059 = 774.1, cut to 774; a width of 800
    // would give 773.
    const QSizeF frames[] = {{800.6, 600.4}, {640.25, 480.75}, {1059.5, 803.3}, {300.5, 1000.5}};
    const double pw = 1024, ph = 768;
    for (const QSizeF& b : frames) {
        struct Mode {
            const char* saved;
            double scale;
        };
        const Mode modes[] = {
            {"10", double(QNScaleUtility::ScaleOfScaleWidth(pw + 35, ph + 35, b.width(), b.height()))},
            {"11", b.width() / (pw + 35)},
            {"12", b.height() / (ph + 35)},
            {"4", 1.0},
        };
        for (const Mode& m : modes) {
            SCOPED_TRACE(QString("%1 x %2 mode %3").arg(b.width()).arg(b.height()).arg(m.saved).toStdString());
            saveMode(QString::fromLatin1(m.saved));
            MyDocumentView view(QRectF(QPointF(0, 0), b), &host);
            view.drawPage(page(1, 0));
            const double w = std::floor(pw * m.scale), h = std::floor(ph * m.scale);
            // 10 points of margin on each side, but never less than the frame: 774 + 20 stays
            // below 800.6, so the content is 800.6 wide and the page starts at 13.3.
            const double cw = std::max(w + 20.0, b.width()), ch = std::max(h + 20.0, b.height());
            EXPECT_DOUBLE_EQ(view.pageDrawingView()->scale(), m.scale);
            EXPECT_EQ(view.pageContentView()->frame(), QRectF(0, 0, cw, ch));
            EXPECT_EQ(view.pageDrawingView()->frame(), QRectF((cw - w) * 0.5, (ch - h) * 0.5, w, h));
            // A size change lays out in the new fractional frame too.
            const QSizeF wider(b.width() + 0.3, b.height() + 0.6);
            view.setFrameSize(wider);
            // Mode 11 is the one checked, as its scale follows the width alone and so changes with
            // it.
            if (QString::fromLatin1(m.saved) == QLatin1String("11")) {
                const double s = wider.width() / (pw + 35);
                EXPECT_DOUBLE_EQ(view.pageDrawingView()->scale(), s);
                const double w2 = std::floor(pw * s), h2 = std::floor(ph * s);
                EXPECT_EQ(view.pageContentView()->frame().size(),
                          QSizeF(std::max(w2 + 20.0, wider.width()), std::max(h2 + 20.0, wider.height())));
            }
        }
        saveMode("10");
        MyDocumentView empty(QRectF(QPointF(0, 0), b), &host);
        empty.drawPage(nullptr);
        // Without a page nothing is cut to whole points: the frame less 10 on each side, 780.6 x
        // 580.4 for the first one.
        EXPECT_EQ(empty.pageDrawingView()->frame(), QRectF(10, 10, b.width() - 20, b.height() - 20));
        EXPECT_EQ(empty.pageContentView()->frame(), QRectF(QPointF(0, 0), b));
    }
}

// With no page there is nothing to scale, so the mode must not matter: 800 x 600 less 10 on each
// side is 780 x 580.
TEST_F(Zoom, WithoutAPageEveryModeGivesTheInsetLayout) {
    for (int mode = 1; mode <= 12; ++mode) {
        saveMode(QString::number(mode));
        MyDocumentView view(QRectF(0, 0, 800, 600), &host);
        view.drawPage(nullptr);
        EXPECT_EQ(view.pageDrawingView()->frame(), QRectF(10, 10, 780, 580)) << mode;
        EXPECT_EQ(view.pageContentView()->frame(), QRectF(0, 0, 800, 600)) << mode;
        EXPECT_EQ(view.page(), nullptr);
    }
}

TEST_F(Zoom, TheViewIsTheManagersUntilItGoesAndShowsTheBlankPageWhenCleared) {
    saveMode("10");
    // On the heap, so that the test can delete it and then see the manager let go of it.
    auto* view = new MyDocumentView(QRectF(0, 0, 800, 600), &host);
    EXPECT_EQ(VLDocManager::shareDocumentManager()->documentView(), view);
    // Twice the blank page's size, so a width of 1024 afterwards proves that the page was
    // replaced.
    view->drawPage(page(1, 0, 2048, 1536));
    view->clearLastPageAndAnno();
    ASSERT_TRUE(view->page());
    EXPECT_EQ(view->page()->pageWidth(), 1024) << "the blank page";
    // The same rectangle as a normal page of 1024 x 768 gets in mode 10: the blank page goes
    // through the usual layout, not the inset one for no page.
    EXPECT_EQ(view->pageDrawingView()->frame(), QRectF(17.5, 13.5, 765, 573));
    delete view;
    EXPECT_EQ(VLDocManager::shareDocumentManager()->documentView(), nullptr);
}

}  // namespace
