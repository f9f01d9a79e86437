// The drawing tools on their own: the arrow head's geometry, a dashed line
// leaving no dash to the next tool, the text box, and the freehand hit test.

#include "docview/DrawingTools.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The expected wing ends for one line; the scale lengthens the head, not the line.
struct ArrowCase {
    QPointF start, end;
    double scale;
    QPointF wing1, wing2;
};

// The wing offsets fit the whole part of 8 times the scale, the same in x and y for 45 degrees:
// 1.5 gives 12, and 0.1 gives 0.8, cut to 0.
TEST(DrawingTools, ArrowHeadsOpenAtFortyFiveDegreesWithTheScaledWholeLength) {
    const ArrowCase cases[] = {
        {{0, 0}, {100, 0}, 1.0, {92, -8}, {92, 8}},
        {{0, 0}, {100, 0}, 1.5, {88, -12}, {88, 12}},
        {{0, 0}, {100, 0}, 0.1, {100, 0}, {100, 0}},  // d = 0: the head collapses to the end
        {{50, 50}, {50, 50}, 1.0, {42, 42}, {42, 58}},  // start = end: opens to the left
    };
    for (const ArrowCase& c : cases) {
        const auto head = DrawingLineExTool::arrowHead(c.start, c.end, c.scale);
        EXPECT_NEAR(head.wing1.x(), c.wing1.x(), 1e-4) << c.scale;
        EXPECT_NEAR(head.wing1.y(), c.wing1.y(), 1e-4) << c.scale;
        EXPECT_NEAR(head.wing2.x(), c.wing2.x(), 1e-4) << c.scale;
        EXPECT_NEAR(head.wing2.y(), c.wing2.y(), 1e-4) << c.scale;
    }
}

// Painted dark pixels along row y from x0 to x1: "#" dark, "." light.
QString row(const QImage& image, int y, int x0, int x1) {
    QString out;
    // x1 is left out, so 0 to 18 gives 18 characters, three full periods of the dash.
    for (int x = x0; x < x1; ++x) out += qGray(image.pixel(x, y)) < 128 ? u'#' : u'.';
    return out;
}

TEST(DrawingTools, ADashedLineDashesThreeOnThreeOffAndLeavesTheNextLineSolid) {
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Ends with the block, so painting is over before the pixels are read.
        QPainter painter(&image);
        DrawingLineExTool dashed;
        dashed.setLineType(DrawingLineExTool::kDashed);
        dashed.setLineWidth(2);
        dashed.setLineColor(Qt::black);
        dashed.setInitialPoint({0, 10});
        dashed.moveFromPoint({}, {60, 10});
        dashed.draw(&painter);
        DrawingLineTool solid;
        solid.setLineWidth(2);
        solid.setLineColor(Qt::black);
        solid.setInitialPoint({0, 30});
        solid.moveFromPoint({}, {60, 30});
        solid.draw(&painter);
        EXPECT_EQ(solid.lineAlpha(), 1.0);
    }
    EXPECT_EQ(row(image, 10, 0, 18), QStringLiteral("###...###...###..."));
    EXPECT_EQ(row(image, 30, 0, 60), QString(60, u'#'));
}

// The box takes the scaled text's size, not the 300 x 40 given: 50 x 15 at scale 2 is 100 x 30.
// Its y is 100 + 40 - 30 = 110, so it ends at the given rectangle's largest y, 140, which is the
// top when y runs up.
TEST(DrawingTools, TextLandsWithItsTopLeftAtTheBoxesAndScalesWithTheView) {
    DrawingWordTool text;
    text.setDrawRect(QRectF(10, 100, 300, 40));
    text.setScale(2.0);
    EXPECT_EQ(text.destinationBox(QSizeF(50, 15)), QRectF(10, 110, 100, 30));
    // The hit box: left and bottom edges in, right and top out.
    QFont font;
    font.setPixelSize(12);
    text.setFont(font);
    text.setDrawStr(QStringLiteral("Wort"));
    const QRectF box = text.destinationBox(text.naturalSize(QStringLiteral("Wort")));
    // topLeft() has the smallest y, the edge called bottom here. The box comes from the tool's own
    // measure, so the checks hold for whatever font is found.
    EXPECT_TRUE(text.pathContainsPoint(box.topLeft()));
    EXPECT_FALSE(text.pathContainsPoint(QPointF(box.right(), box.top())));
    EXPECT_FALSE(text.pathContainsPoint(QPointF(box.left(), box.bottom())));
}

TEST(DrawingTools, FreehandHitsFifteenPointsAroundAndAlongItsClosingEdge) {
    DrawingPenTools straight;
    straight.setLineWidth(2);
    straight.setViewSize({500, 500});
    straight.setInitialPoint({0, 100});
    straight.moveFromPoint({0, 100}, {200, 100});
    // The stroke runs along y = 100, so these four points lie 14 and 16 away on either side; 15
    // itself is not tested.
    EXPECT_TRUE(straight.pathContainsPoint({100, 114}));
    EXPECT_TRUE(straight.pathContainsPoint({100, 86}));
    EXPECT_FALSE(straight.pathContainsPoint({100, 116}));
    EXPECT_FALSE(straight.pathContainsPoint({100, 84}));

    DrawingPenTools bent;
    bent.setLineWidth(2);
    bent.setViewSize({500, 500});
    bent.setInitialPoint({0, 0});
    bent.moveFromPoint({0, 0}, {100, 0});
    bent.moveFromPoint({100, 0}, {100, 100});
    EXPECT_TRUE(bent.pathContainsPoint({50, 50})) << "the edge from the last point back to the first";
    // Inside the triangle, but 20 from its nearest edge: the hit area is a band along the edges,
    // not the filled shape.
    EXPECT_FALSE(bent.pathContainsPoint({80, 30}));

    // No size to hit in, or nothing drawn: no hit.
    for (QSizeF size : {QSizeF(0, 0), QSizeF(1, 500)}) {
        // The point tested lies on the drawn edge from (100, 0) to (100, 100), so only the size
        // can turn the hit down; a width of 1 counts as no size.
        bent.setViewSize(size);
        EXPECT_FALSE(bent.pathContainsPoint({100, 50}));
    }
    DrawingPenTools empty;
    empty.setViewSize({500, 500});
    // Without a point there is no path, and the hit test has to cope with that.
    EXPECT_FALSE(empty.createPathRef());
    EXPECT_FALSE(empty.pathContainsPoint({0, 0}));
}

TEST(DrawingTools, AHighlighterShowsThePageThroughAndOpaqueToolsResetTheirAlpha) {
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawingPenTools highlighter;
    highlighter.setLineWidth(6);
    highlighter.setLineColor(Qt::black);
    highlighter.setLineAlpha(0.5);
    highlighter.setInitialPoint({0, 10});
    highlighter.moveFromPoint({0, 10}, {40, 10});
    highlighter.draw(&painter);
    DrawingRectangleTool box;
    box.setLineAlpha(0.5);
    box.draw(nullptr);  // no drawing context: only the alpha is reset
    EXPECT_EQ(box.lineAlpha(), 1.0);
    painter.end();
    // Half black over white is about 127.5; the tolerance takes up the rounding of the blend.
    EXPECT_NEAR(qGray(image.pixel(20, 10)), 128, 3);
}

}  // namespace
