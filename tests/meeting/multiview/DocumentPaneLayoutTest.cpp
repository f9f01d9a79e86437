// The document pane's view laid out in the pane's own fractional frame: a
// scroller shows only where the scaled page with its margins is wider, or
// taller, than that frame (at the window's opening size the middle region is
// 774.24 wide), and every resize, by less than a pixel or by several,
// through the pane or from outside, lays the page out in the new frame, at
// the x the page rectangle's formula gives. The page is the demo's, 800 x
// 600.

#include "DocViewFakes.h"

#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "platform/UserDefaults.h"
#include "util/QNScaleUtility.h"

#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace nk::test;

constexpr double kPageWidth = 800, kPageHeight = 600;

void saveMode(const char* mode) {
    nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QString::fromLatin1(mode));
}

QString sizeText(const QSizeF& s) { return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()); }

class DocumentPaneLayout : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1920, 1080);
        host.show();
    }
    void TearDown() override { saveMode("10"); }

    RecordingPlayer player;
    QWidget host;
};

// Fit page and fit width, a frame each: where the content exceeds the frame,
// and by how many whole points the scroller then moves it.
struct BarCase {
    const char* what;
    QSizeF frame;
    const char* mode;
    int horizontal;  // the scroller's range, 0 for none shown
    int vertical;
    double pageWidth;  // the scaled page's width
};

TEST_F(DocumentPaneLayout, AScrollerShowsOnlyWhereTheContentExceedsThePanesFrame) {
    const BarCase cases[] = {
        // The opening size's middle region, its media area 712 high: the
        // page fits, 741 wide in 774.24.
        {"opening, fit page", {774.24, 712}, "10", 0, 0, 741},
        {"opening, fit width", {774.24, 712}, "11", 0, 0, 741},
        // Fractional width, smaller: fit width's 460 high page and its
        // margins come to 480 exactly, which fits.
        {"width only, smaller, fit page", {640.5, 480}, "10", 0, 0, 604},
        {"width only, smaller, fit width", {640.5, 480}, "11", 0, 0, 613},
        {"height only, larger, fit page", {1024, 900.6}, "10", 0, 0, 981},
        {"height only, larger, fit width", {1024, 900.6}, "11", 0, 0, 981},
        // So narrow that the margins do not fit beside the fitted page: 287
        // and 20 in 300.5.
        {"both, smaller, fit page", {300.5, 260.75}, "10", 7, 0, 287},
        {"both, smaller, fit width", {300.5, 260.75}, "11", 7, 0, 287},
        // Wide and low: fit width's page is 1078 high.
        {"both, larger, fit page", {1500.6, 700.3}, "10", 0, 0, 882},
        {"both, larger, fit width", {1500.6, 700.3}, "11", 0, 398, 1437},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + sizeText(c.frame).toStdString());
        saveMode(c.mode);
        QNMultiMediaDocument pane(QRectF(QPointF(0, 0), c.frame), &host);
        pane.show();
        MyDocumentView* view = pane.documentView();
        ASSERT_NE(view, nullptr);
        view->drawPage(page(1, 0, qint64(kPageWidth), qint64(kPageHeight)));
        EXPECT_EQ(view->layoutBounds(), QRectF(QPointF(0, 0), c.frame));
        const QRectF shown = view->pageDrawingView()->frame();
        EXPECT_EQ(shown.width(), c.pageWidth);
        const QSizeF content = view->pageContentView()->frame().size();
        EXPECT_EQ(content.width(), std::max(c.pageWidth + 20, c.frame.width()));
        EXPECT_DOUBLE_EQ(shown.x(), (content.width() - c.pageWidth) * 0.5);
        EXPECT_EQ(!view->horizontalScroller()->isHidden(), c.horizontal > 0) << "content " << sizeText(content).toStdString();
        EXPECT_EQ(view->horizontalScroller()->maximum(), c.horizontal);
        EXPECT_EQ(!view->verticalScroller()->isHidden(), c.vertical > 0) << "content " << sizeText(content).toStdString();
        EXPECT_EQ(view->verticalScroller()->maximum(), c.vertical);
    }
}

// What the scale modes give for a frame: the scale, the page rectangle in
// the content, the content's size.
struct Layout {
    double scale;
    QRectF page;
    QSizeF content;
};

Layout layoutFor(const char* mode, const QSizeF& b) {
    double s = 0.5;
    if (std::string(mode) == "10")
        s = double(QNScaleUtility::ScaleOfScaleWidth(kPageWidth + 35, kPageHeight + 35, b.width(), b.height()));
    else if (std::string(mode) == "11")
        s = b.width() / (kPageWidth + 35);
    const double w = std::floor(kPageWidth * s), h = std::floor(kPageHeight * s);
    const double cw = std::max(w + 20, b.width()), ch = std::max(h + 20, b.height());
    return {s, QRectF((cw - w) * 0.5, (ch - h) * 0.5, w, h), QSizeF(cw, ch)};
}

TEST_F(DocumentPaneLayout, EveryResizeLaysThePageOutInTheNewFrame) {
    enum class By { Pane, Outside };
    struct Step {
        const char* what;
        By by;
        QSizeF frame;
    };
    const Step steps[] = {
        {"less than a pixel wider, the widget a pixel wider", By::Pane, {640.6, 480.75}},
        {"less than a pixel again, the widget unchanged", By::Pane, {640.9, 481.1}},
        {"several pixels wider and lower", By::Pane, {652.35, 474.5}},
        {"the same frame again", By::Pane, {652.35, 474.5}},
        {"a pixel from outside", By::Outside, {653, 475}},
        {"several pixels smaller through the pane", By::Pane, {600.5, 450.25}},
        {"a third of a pixel narrower", By::Pane, {600.17, 450.25}},
    };
    // Fit page, fit width and the fixed 50 %, whose page keeps its size
    // while its x follows the frame.
    for (const char* mode : {"10", "11", "2"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        saveMode(mode);
        QNMultiMediaDocument pane(QRectF(0, 0, 640.25, 480.75), &host);
        pane.show();
        MyDocumentView* view = pane.documentView();
        ASSERT_NE(view, nullptr);
        view->drawPage(page(1, 0, qint64(kPageWidth), qint64(kPageHeight)));
        ASSERT_EQ(view->pageDrawingView()->frame(), layoutFor(mode, {640.25, 480.75}).page);
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.what) + ": " + sizeText(step.frame).toStdString());
            if (step.by == By::Pane)
                pane.setFrame(QRectF(QPointF(0, 0), step.frame));
            else
                view->resize(step.frame.toSize());
            const Layout expected = layoutFor(mode, step.frame);
            EXPECT_EQ(view->layoutBounds(), QRectF(QPointF(0, 0), step.frame));
            EXPECT_DOUBLE_EQ(view->pageDrawingView()->scale(), expected.scale);
            EXPECT_EQ(view->pageDrawingView()->frame(), expected.page);
            EXPECT_EQ(view->pageContentView()->frame().size(), expected.content);
            EXPECT_EQ(!view->horizontalScroller()->isHidden(), expected.content.width() > step.frame.width());
            EXPECT_EQ(!view->verticalScroller()->isHidden(), expected.content.height() > step.frame.height());
        }
    }
}

}  // namespace
