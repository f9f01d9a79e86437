// The annotation overlay: received records mapped from page to view and
// committed to the cache, the pointer and pen-tip views, the repaint, and
// the rebuild after a live resize.

#include "DocViewFakes.h"

#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/VLAnnoPointView.h"
#include "platform/Clock.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace nk::test;

// Each test gets a fresh overlay and an 800 by 600 page the same size as the view, so at the
// initial scale page points and view points differ only in the direction of y. The host is
// declared before the overlay because its address goes into the overlay's constructor.
class AnnoOverlay : public ::testing::Test {
protected:
    MyUser me{5};
    QWidget host;  // never shown: the overlay is not hidden, only not on screen
    MyAnnoDrawingView& overlay = *new MyAnnoDrawingView(QRectF(0, 0, 800, 600), &host);
    std::shared_ptr<VLDocPage> shown = page(1, 0, 800, 600);

    QImage repaint() {
        // An empty overlay would give a 0 by 0 image, which is null in Qt and cannot be painted
        // on; the minimum of 1 by 1 keeps the painter valid in that case.
        QImage image(overlay.bounds().size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The overlay draws with y up while a QImage has y down. Moving the origin to the bottom
        // and negating y puts view point (x, y) at row height - y, so the view's top edge lands on
        // row 0.
        painter.translate(0, image.height());
        painter.scale(1, -1);
        overlay.drawRect(painter, overlay.bounds());
        return image;
    }
    static bool fullyTransparent(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0) return false;
        return true;
    }
};

TEST_F(AnnoOverlay, ARectangleMapsFromThePageTopLeftAndLandsInTheCache) {
    const auto rect = rectAnno(11, QRectF(10, 20, 100, 50));
    overlay.drawAnno(rect, shown);
    const auto tool = std::dynamic_pointer_cast<DrawingRectangleTool>(overlay.toolsMap().value("11"));
    ASSERT_TRUE(tool);
    // Page y runs down and view y runs up: the box's lower edge is at 20 + 50 = 70 from the page
    // top, hence 600 - 70 = 530 in the view.
    EXPECT_EQ(tool->rectangle(), QRectF(10, 530, 100, 50));
    EXPECT_EQ(tool->viewSize(), QSizeF(800, 600));
    EXPECT_FALSE(overlay.currentTool()) << "committed";
    // The cache is y down like Qt: the rectangle's top edge is row 20.
    EXPECT_EQ(overlay.cacheImage().pixelColor(10, 20).red(), 255);
    // (60, 45) is the middle of the box, so a clear pixel there shows the rectangle is stroked and
    // not filled.
    EXPECT_EQ(overlay.cacheImage().pixelColor(60, 45).alpha(), 0);
}

// A received ellipse: mapped like a rectangle, stroked as the ellipse inside
// it (not its box) into the cache, and hit on its outline only.
TEST_F(AnnoOverlay, AnEllipseMapsFromThePageTopLeftLandsInTheCacheAndIsHitOnItsOutline) {
    auto circle = std::make_shared<VLAnnoCircle>();
    circle->setType(VLAnnoBase::kTypeCircle);
    circle->setAnnoID(12);
    circle->setOwnerID(77);
    circle->setRect(QRectF(100, 100, 200, 100));
    circle->setLineSize(3);
    circle->setLineColor(colour(1, 0, 0));
    overlay.drawAnno(circle, shown);
    const auto tool = std::dynamic_pointer_cast<DrawingCircleTool>(overlay.toolsMap().value("12"));
    ASSERT_TRUE(tool);
    // 600 - (100 + 100) = 400, the same flip as for a rectangle.
    EXPECT_EQ(tool->rectangle(), QRectF(100, 400, 200, 100));
    EXPECT_EQ(tool->lineWidth(), 3);
    EXPECT_EQ(tool->lineColor(), QColor(255, 0, 0));
    EXPECT_FALSE(overlay.currentTool()) << "committed";
    // In the cache (y down) the ellipse touches its box in the middle of
    // each side and leaves the corners and the centre clear.
    const QImage& cache = overlay.cacheImage();
    for (const QPoint ink : {QPoint(200, 100), QPoint(200, 200), QPoint(100, 150), QPoint(300, 150)})
        EXPECT_EQ(cache.pixelColor(ink).red(), 255) << ink.x() << "," << ink.y();
    for (const QPoint clear : {QPoint(101, 101), QPoint(299, 199), QPoint(200, 150)})
        EXPECT_EQ(cache.pixelColor(clear).alpha(), 0) << clear.x() << "," << clear.y();
    // The hit test, in view points: within 15 of the outline, not in the
    // middle, not at the box's corner.
    const struct {
        // In view points the box spans y 400 to 500. (200, 412) is 12 from the outline and hits;
        // (200, 380) is 20 below it and misses; the centre is 50 away; (102, 402) is near the
        // box's corner but about 25 from the curve.
        QPointF at;
        bool hit;
    } probes[] = {{{200, 400}, true}, {{200, 412}, true}, {{300, 450}, true}, {{200, 450}, false},
                  {{102, 402}, false}, {{200, 380}, false}};
    for (const auto& p : probes)
        EXPECT_EQ(tool->pathContainsPoint(p.at), p.hit) << p.at.x() << "," << p.at.y();
}

TEST_F(AnnoOverlay, PointerAndPenTipFollowTheScale) {
    struct Case {
        double scale;
        double pointer, tip;
    };
    // The pointer's side is 32 times the scale in these cases. The pen tip grows in the same way
    // but stays at 32 for scale 0.5, where the pointer shrinks to 16.
    for (const Case& c : {Case{0.5, 16, 32}, Case{1.0, 32, 32}, Case{2.0, 64, 64}}) {
        overlay.setScale(c.scale);
        overlay.drawAnno(pointer(21, QPointF(100, 100), 9), shown);
        overlay.drawAnno(penStep(22, VLAnnoFreePenEx::kStepBegin, {{100, 100}, {110, 100}}), shown);
        ASSERT_TRUE(overlay.pointerView());
        EXPECT_EQ(overlay.pointerView()->frame().size(), QSizeF(c.pointer, c.pointer)) << c.scale;
        auto* tip = qobject_cast<VLFreePenView*>(overlay.viewWithIdentifier("22"));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->frame().size(), QSizeF(c.tip, c.tip)) << c.scale;
        EXPECT_EQ(tip->imageView()->size(), QSize(int(c.tip), int(c.tip)));
    }
}

TEST_F(AnnoOverlay, AStrokeInStepsShowsItsTipUntilTheEndAndStaysInTheCacheOnly) {
    shown->insertReceiveAnnotation(penStep(31, VLAnnoFreePenEx::kStepBegin, {{100, 100}, {200, 100}}));
    // What is drawn is the page's last record after the insertion, not the step itself, so the
    // test covers the page and the overlay working together.
    overlay.drawAnno(shown->annos().last(), shown);
    ASSERT_TRUE(overlay.viewWithIdentifier("31"));
    EXPECT_FALSE(overlay.viewWithIdentifier("31")->isHidden());
    for (quint8 step : {VLAnnoFreePenEx::kStepAdd, VLAnnoFreePenEx::kStepAdd}) {
        // Both added steps carry the same point, so the stroke still ends at (300, 100) after the
        // second one.
        shown->insertReceiveAnnotation(penStep(31, step, {{300, 100}}));
        overlay.drawAnno(shown->annos().last(), shown);
        ASSERT_TRUE(overlay.viewWithIdentifier("31"));
    }
    // The tip sits on the stroke's last point, (300, 600 - 100), less 4 of 32.
    EXPECT_EQ(qobject_cast<VLFreePenView*>(overlay.viewWithIdentifier("31"))->frame().topLeft(), QPointF(296, 496));
    shown->insertReceiveAnnotation(penStep(31, VLAnnoFreePenEx::kStepEnd, {{400, 100}}));
    overlay.drawAnno(shown->annos().last(), shown);
    EXPECT_FALSE(overlay.viewWithIdentifier("31"));
    EXPECT_FALSE(overlay.toolsMap().contains("31"));
    // x = 350 lies between the last added point, 300, and the end step's own point, 400, so the
    // closing segment must have been drawn before the tool was dropped.
    EXPECT_GT(overlay.cacheImage().pixelColor(350, 100).green(), 100) << "the stroke is in the cache";
}

TEST_F(AnnoOverlay, AnotherParticipantsPointerShowsAfterMineHidTheView) {
    overlay.drawAnno(pointer(41, QPointF(50, 50), me.id), shown);
    // My own pointer still creates the view, which is only hidden; the next record, from user 9,
    // has to make it visible again.
    ASSERT_TRUE(overlay.pointerView());
    EXPECT_TRUE(overlay.pointerView()->isHidden());
    overlay.drawAnno(pointer(42, QPointF(60, 60), 9), shown);
    EXPECT_FALSE(overlay.pointerView()->isHidden());
    // Nothing is committed for a pointer.
    EXPECT_TRUE(overlay.toolsMap().isEmpty());
}

TEST(AnnoPointViews, PointerCentresAndPenTipAnchorsAtFourOfThirtyTwo) {
    struct Case {
        double side;
        QPointF pointer, tip;
    };
    // The pointer is centred: 100 - 48 / 2 = 76. The tip's offset grows with its side: 48 * 4 / 32
    // = 6, giving 94.
    for (const Case& c : {Case{32, {84, 84}, {96, 96}}, Case{48, {76, 76}, {94, 94}}}) {
        VLAnnoPointView pointerView(QRectF(0, 0, 32, 32));
        VLFreePenView tip(QRectF(0, 0, 32, 32));
        EXPECT_EQ(pointerView.pointType(), VLAnnoPointView::kNoType);
        // The size is set before the move because the expected origin depends on the side.
        pointerView.setFrameSize({c.side, c.side});
        tip.setFrameSize({c.side, c.side});
        pointerView.movePoint({100, 100});
        tip.endPoint({100, 100});
        EXPECT_EQ(pointerView.frame().topLeft(), c.pointer) << c.side;
        EXPECT_EQ(tip.frame().topLeft(), c.tip) << c.side;
        EXPECT_EQ(pointerView.imageView()->size(), QSize(int(c.side), int(c.side)));
    }
}

TEST(AnnoPointViews, TheImagesComeByNameAndAMissingTypeKeepsTheImage) {
    VLAnnoPointView view(QRectF(0, 0, 32, 32));
    const QImage cursor = view.imageView()->image();
    // A null image here would make the comparisons below meaningless, so the test stops.
    ASSERT_FALSE(cursor.isNull()) << "userCursor is drawn by assets/";
    view.setAnnoPointType(2);
    // The type is stored even though no image changes with it.
    EXPECT_EQ(view.pointType(), 2);
    EXPECT_EQ(view.imageView()->image(), cursor);
    view.setAnnoPointType(VLAnnoPointView::kArrow);
    EXPECT_NE(view.imageView()->image(), cursor) << "the SDK bundle's arrow";

    VLFreePenView pen(QRectF(0, 0, 32, 32));
    const QImage solid = pen.imageView()->image();
    ASSERT_FALSE(solid.isNull());
    pen.setAnnoIsHighlight(true);
    EXPECT_NE(pen.imageView()->image(), solid);
}

TEST_F(AnnoOverlay, AHiddenOrEmptyOverlayPaintsNothingAndAShownOneItsBorder) {
    overlay.drawAnno(rectAnno(51, QRectF(10, 20, 100, 50)), shown);
    const QImage shownImage = repaint();
    // Row 0 is the view's top edge, and x = 400 is well clear of the rectangle.
    EXPECT_EQ(shownImage.pixelColor(400, 0), QColor(208, 208, 208)) << "the border";
    EXPECT_EQ(shownImage.pixelColor(10, 20).red(), 255) << "the cache";
    overlay.hide();
    EXPECT_TRUE(fullyTransparent(repaint()));
    // Showing it again first means the next check depends on the empty frame alone.
    overlay.show();
    overlay.setFrame(QRectF(0, 0, 0, 0));
    EXPECT_TRUE(fullyTransparent(repaint()));
}

TEST_F(AnnoOverlay, TheCacheIsRebuiltAtTheNewSizeOnlyOnceTheLiveResizeHasEnded) {
    nk::ManualClock clock;
    // The record goes into the page and is never passed to drawAnno: the cache is filled from the
    // page's own records.
    shown->insertReceiveAnnotation(rectAnno(61, QRectF(10, 20, 100, 50)));
    overlay.setDocPage(shown);
    overlay.resetDrawDocPageAnnotions();
    overlay.setFrame(QRectF(0, 0, 1000, 700));
    EXPECT_EQ(overlay.cacheImage().size(), QSize(800, 600)) << "shown stretched until the rebuild";
    overlay.viewDidEndLiveResize();
    // The rebuild is due 10 clock units after the resize ends: at 9 the old size remains, and one
    // more brings the new one.
    clock.advance(9);
    EXPECT_EQ(overlay.cacheImage().size(), QSize(800, 600));
    clock.advance(1);
    EXPECT_EQ(overlay.cacheImage().size(), QSize(1000, 700));
    // The top edge stays 20 rows below the top at the new height. A y-up position kept from the
    // old size, with its top at 580, would have put it on row 700 - 580 = 120.
    EXPECT_EQ(overlay.cacheImage().pixelColor(10, 20).red(), 255);
}

TEST_F(AnnoOverlay, RecordsWhoseClassOrGeometryIsWrongDrawNothing) {
    auto wrong = std::make_shared<VLAnnoLine>();
    // The type and the class disagree, so the record cannot be handled on the strength of its type
    // alone.
    wrong->setType(VLAnnoBase::kTypeRect);  // a line's fields under a rectangle's type
    wrong->setAnnoID(71);
    overlay.drawAnno(wrong, shown);
    auto endless = rectAnno(72, QRectF(0, 0, qInf(), 10));
    overlay.drawAnno(endless, shown);
    // These coordinates are finite, unlike the infinite width above, but far beyond the range of
    // an int.
    auto far = pointer(73, QPointF(1e300, -1e300), 9);
    overlay.drawAnno(far, shown);
    overlay.drawAnno(nullptr, shown);
    // Tools would pile up in the map over the calls, so one check at the end covers the records
    // above.
    EXPECT_TRUE(overlay.toolsMap().isEmpty());
    EXPECT_FALSE(overlay.currentTool());
}

}  // namespace
