/*
 * Checks what the controls would draw by asking for resolved values instead of reading pixels: the
 * fill, stroke, picture and title for a state, the outlines, the regions of picture and title, and
 * the size of text. The look tests run a table of states through the setters and compare what the
 * getters resolve; the geometry tests compare rectangles worked out by hand. In an unflipped view
 * y counts from the bottom, so a larger y lies higher. No window is shown here, and the blink test
 * steps its ticks by calling the timer function itself.
 */
#include "UiTestSupport.h"
#include "ui/MyBaseView.h"
#include "ui/MyFlashLightView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNShapePath.h"
#include "ui/QNStateButton.h"
#include "TestSupport.h"
#include "util/QNStringSize.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>

using nk::uitest::solidImage;

namespace {

// Counts the two life cycle hooks. It takes over layoutAllSubviews entirely, without the base's
// work, but passes the install on to the base.
class CountingView : public QNView {
public:
    using QNView::QNView;
    int layouts = 0;
    int installs = 0;
    void layoutAllSubviews() override { ++layouts; }
    void installAllSubviews() override {
        // The base's install is what turns isInit() on, so a second call stops here and is not
        // counted. An override that adds subviews needs the same test, or it would add them twice.
        if (isInit()) return;
        QNView::installAllSubviews();
        ++installs;
    }
};

}  // namespace

TEST(ControlLooks, DrawableViewResolvesStateThenPressedThenHover) {
    QNBaseView view(QRectF(0, 0, 40, 20));
    // The colours differ only in red, 1 to 4, so a failure message shows which look was picked by
    // mistake.
    const QColor rect(1, 0, 0), over(2, 0, 0), down(3, 0, 0), check(4, 0, 0);
    view.setRectFill(rect);
    view.setOverFill(over);
    view.setDownFill(down);
    view.setCheckFill(check);
    const auto normal = solidImage(4, 4), enter = solidImage(4, 4), press = solidImage(4, 4),
               on = solidImage(4, 4), disable = solidImage(4, 4);
    view.setImageNormal(normal);
    view.setImageEnter(enter);
    view.setImagePress(press);
    view.setImageStateOn(on);
    view.setImageDisable(disable);
    // A width of 0 counts as not set: the hover row of the table expects 1, the normal width,
    // while the pressed row gets its own 3.
    view.setOverStrokeWidth(0);
    view.setDownStrokeWidth(3);

    // The rows show the order of choice. State 1 beats pressed, and pressed beats hover. Disabling
    // changes the picture only: row 5 keeps the state-on fill beside the disabled picture. Only
    // state 1 counts as on, since state 2 in the last row looks normal.
    const struct {
        bool enabled;
        qint64 state;
        bool down, enter;
        QColor fill;
        QNImageDataPtr image;
        double width;
    } cases[] = {
        {true, 0, false, false, rect, normal, 1},   {true, 0, false, true, over, enter, 1},
        {true, 0, true, true, down, press, 3},      {true, 1, true, true, check, on, 1},
        {false, 1, true, true, check, disable, 1},  {false, 0, false, false, rect, disable, 1},
        {true, 2, false, false, rect, normal, 1},
    };
    // Each row sets all four inputs, so nothing carries over from the row before.
    for (const auto& c : cases) {
        view.setEnabled(c.enabled);
        view.setState(c.state);
        view.setIsMouseDown(c.down);
        view.setIsMouseEnter(c.enter);
        // An absent fill becomes an invalid colour, which equals none of the expected ones, so the
        // check fails instead of reading an empty optional.
        EXPECT_EQ(view.currentFillColor().value_or(QColor()), c.fill) << c.state << c.down << c.enter;
        EXPECT_EQ(view.currentDrawImage(), c.image) << c.state << c.down << c.enter;
        EXPECT_EQ(view.currentStrokeWidth(), c.width) << c.state << c.down << c.enter;
    }
    // Absent looks fall back to the normal one; without a normal one there is none.
    QNBaseView bare(QRectF(0, 0, 10, 10));
    // Hover with neither a hover fill nor a normal one: the fallback ends in no fill at all, not
    // in a default colour.
    bare.setIsMouseEnter(true);
    EXPECT_FALSE(bare.currentFillColor().has_value());
    bare.setRectStroke(Qt::blue);
    EXPECT_EQ(bare.currentStrokeColor().value_or(QColor()), QColor(Qt::blue));
    bare.setEnabled(false);
    // Neither a disabled picture nor a normal one to fall back on, so the result is null and
    // callers have to expect that.
    EXPECT_EQ(bare.currentDrawImage(), nullptr);
}

TEST(ControlLooks, ButtonResolvesDisabledFirstAndTheStateOnLookOverPressed) {
    QNBaseButton button(QRectF(0, 0, 60, 24));
    button.setTitle("base");
    button.setOverTitle("over");
    button.setDownTitle("down");
    button.setCheckTitle("check");
    button.setRectFill(QColor(1, 0, 0));
    button.setDownFill(QColor(3, 0, 0));
    button.setFontColor(QColor(9, 0, 0));
    button.setOverColor(QColor(10, 0, 0));
    // An invalid colour stands for no colour of its own, which the disabled row sees as nullopt.
    button.setDisableColor(QColor());
    // 0 again means not set: the state-on row gets the normal width, 2. The hover row expects 1
    // and not 2, so an untouched hover width does not follow setRectStrokeWidth.
    button.setCheckStrokeWidth(0);
    button.setRectStrokeWidth(2);
    button.setDownStrokeWidth(5);
    // Unlike the plain view above, being disabled decides the fill here even with state 1: the
    // last row expects the control colour, where the view kept its state-on fill. The pressed row
    // has no title colour of its own and takes the normal one, red 9.
    const struct {
        bool enabled;
        qint64 state;
        bool down, enter;
        const char* title;
        QColor fill;
        std::optional<QColor> titleColour;
        double width;
    } cases[] = {
        {true, 0, false, false, "base", QColor(1, 0, 0), QColor(9, 0, 0), 2},
        {true, 0, false, true, "over", QColor(1, 0, 0), QColor(10, 0, 0), 1},
        {true, 0, true, true, "down", QColor(3, 0, 0), QColor(9, 0, 0), 5},
        // State on: unset state-on values come from the normal ones, not from hover or pressed.
        {true, 1, true, true, "check", QColor(1, 0, 0), QColor(9, 0, 0), 2},
        // Disabled with state 1: disabled look, the state-on title.
        {false, 1, true, true, "check", QNBaseButton::controlColor(), std::nullopt, 2},
    };
    for (const auto& c : cases) {
        button.setEnabled(c.enabled);
        button.setState(c.state);
        button.setIsMouseDown(c.down);
        button.setIsMouseEnter(c.enter);
        EXPECT_EQ(button.currentShowTitle(), QString(c.title));
        EXPECT_EQ(button.currentFillColor().value_or(QColor()), c.fill) << c.title;
        EXPECT_EQ(button.currentTitleColor(), c.titleColour) << c.title;
        EXPECT_EQ(button.currentStrokeWidth(), c.width) << c.title;
    }
    // A disabled title without a colour is drawn in the disabled text colour.
    EXPECT_EQ(button.attributeStringInfo().foregroundColor, QNBaseButton::disabledControlTextColor());

    // A title button left at image-only lays out as no image; with state images it stays image-only.
    EXPECT_EQ(button.imagePosition(), quint32(QNBaseButton::NSNoImage));
    QNBaseButton icon(QRectF(0, 0, 30, 30));
    icon.setImageNormal(solidImage(10, 10));
    EXPECT_EQ(icon.imagePosition(), quint32(QNBaseButton::NSImageOnly));
    icon.setImagePosition(QNBaseButton::NSNoImage);
    // The picture is still set; the position alone keeps it from being drawn.
    EXPECT_EQ(icon.currentDrawImage(), nullptr);
    icon.setBordered(true);
    EXPECT_TRUE(icon.isDrawStroke());
}

TEST(ControlGeometry, RoundedOutlinesFollowTheWorkedExamples) {
    // The x radius is held to half the smaller side of the rectangle. In 99 x 39 a radius of 30
    // becomes 39 / 2 = 19.5, and the inner rectangle starts at 0.5 + 19.5 = 20 and is 99 - 39 = 60
    // wide. In 20 x 12 a radius of 10 becomes 6, from the height, although half the width would
    // allow 10.
    const struct {
        QRectF rect;
        double xr, yr;
        double rx, ry;
        QRectF inner;
    } cases[] = {
        {QRectF(3, 3, 94, 34), 5, 5, 5, 5, QRectF(8, 8, 84, 24)},
        {QRectF(0.5, 0.5, 99, 39), 30, 4, 19.5, 4, QRectF(20, 4.5, 60, 31)},
        // The blinking frame: radii 10 and 4 in a 20 x 12 rectangle.
        {QRectF(0, 0, 20, 12), 10, 4, 6, 4, QRectF(6, 4, 8, 4)},
    };
    for (const auto& c : cases) {
        const QNArcShape s = QNShapePath::arcShape(c.rect, c.xr, c.yr);
        EXPECT_DOUBLE_EQ(s.rx, c.rx);
        EXPECT_DOUBLE_EQ(s.ry, c.ry);
        EXPECT_EQ(s.inner, c.inner);
    }
    const QNArcShape first = QNShapePath::arcShape(QRectF(3, 3, 94, 34), 5, 5);
    // The centres are the corners of the inner rectangle, x 8 to 92 and y 8 to 32, starting at the
    // largest x and y and going round by way of the smallest x. Code that builds arcs by index
    // depends on this order.
    EXPECT_EQ(first.centres[0], QPointF(92, 32));
    EXPECT_EQ(first.centres[1], QPointF(8, 32));
    EXPECT_EQ(first.centres[2], QPointF(8, 8));
    EXPECT_EQ(first.centres[3], QPointF(92, 8));
    // The arcs run through the top edge of the inset rectangle at the corner centres.
    const QPainterPath path = QNShapePath::arcPath(first);
    // The inset rectangle runs from y = 3 to 3 + 34 = 37. Curves are computed in floating point,
    // hence the tolerance.
    EXPECT_NEAR(path.boundingRect().top(), 3, 1e-9);
    EXPECT_NEAR(path.boundingRect().bottom(), 37, 1e-9);
    // Thin views and small radii take the plain rounded rectangle of the whole bounds.
    EXPECT_EQ(QNShapePath::controlPath(QRectF(0, 0, 100, 40), 1, 1, 1).boundingRect(), QRectF(0, 0, 100, 40));
    EXPECT_EQ(QNShapePath::controlPath(QRectF(0, 0, 1.5, 40), 1, 9, 9).boundingRect(), QRectF(0, 0, 1.5, 40));
    // Here the inset does count: 3 off each side of 30 x 20 leaves 24 x 14.
    EXPECT_EQ(QNShapePath::controlPath(QRectF(0, 0, 30, 20), 3, 4, 4).boundingRect(), QRectF(3, 3, 24, 14));

    // The dialog button's outline of a small rectangle is a rounded rectangle
    // of half its smaller side, whatever the radii.
    MyStateButton stepped(QRectF(0, 0, 80, 30));
    stepped.setXRadius(10);
    EXPECT_EQ(stepped.bezierPathArcWithRect(QRectF(0, 0, 3, 20)).boundingRect(), QRectF(0.5, 0.5, 2, 19));
    // Arcs of radius xRadius, centred yRadius in from the top and bottom.
    EXPECT_EQ(stepped.bezierPathArcWithRect(QRectF(0, 0, 80, 30)).boundingRect(), QRectF(0.5, -5.5, 79, 41));
    stepped.setXRadius(4);
    // With both radii at 4 the two terms cancel, and the outline stays within the inset rectangle.
    EXPECT_EQ(stepped.bezierPathArcWithRect(QRectF(0, 0, 80, 30)).boundingRect(), QRectF(0.5, 0.5, 79, 29));
}

TEST(ControlGeometry, ImagesArePlacedAndScaledAsGiven) {
    QNBaseView view(QRectF(0, 0, 31, 20));
    view.setImageNormal(solidImage(10, 10));
    // Centred, with the origin rounded: (31 - 10) / 2 = 10.5 becomes 11, and (20 - 10) / 2 is 5.
    EXPECT_EQ(view.showImageRectInRectangle(QRectF(0, 0, 31, 20)), QRectF(11, 5, 10, 10));
    view.setIsImageScale(true);
    view.setImageNormal(solidImage(40, 20));
    // The tighter side decides the scale: 20 / 40 = 0.5 gives 20 x 10.
    EXPECT_EQ(view.showImageRectInRectangle(QRectF(0, 0, 20, 20)).size(), QSizeF(20, 10));
    view.setImageNormal(solidImage(10, 10));
    // Scaling also enlarges: the height allows a factor of 2, the width 3, and the smaller one is
    // used.
    EXPECT_EQ(view.showImageRectInRectangle(QRectF(0, 0, 30, 20)).size(), QSizeF(20, 20));
    view.setIsFixImageScaleMax(true);
    // The cap stops enlarging, so the picture keeps its own 10 x 10.
    EXPECT_EQ(view.showImageRectInRectangle(QRectF(0, 0, 30, 20)).size(), QSizeF(10, 10));

    // Background placement by alignment, a 10 x 10 picture never scaled in 40 x 20.
    view.setBackgroundImage(solidImage(10, 10));
    view.setBackgroundScaling(2);
    // The picture leaves 30 x 10 free, so each origin is none, half or all of that: 15 and 5 are
    // the halves, 30 and 10 the far ends. Alignment 9 ends at the origin, as 6 does.
    const struct {
        quint32 alignment;
        QPointF origin;
    } placements[] = {{0, {15, 5}}, {1, {15, 10}}, {2, {0, 10}}, {3, {30, 10}}, {4, {0, 5}},
                      {5, {15, 0}}, {6, {0, 0}},   {7, {30, 0}},  {8, {30, 5}}, {9, {0, 0}}};
    for (const auto& p : placements) {
        view.setBackgroundAlignment(p.alignment);
        EXPECT_EQ(view.backgroundImageRectInRectangle(QRectF(0, 0, 40, 20)).topLeft(), p.origin) << p.alignment;
    }
    view.setBackgroundScaling(1);
    view.setBackgroundAlignment(0);
    // Scaling 1 fits the picture in proportion: a factor of 2 gives 20 x 20, centred at (40 - 20)
    // / 2 = 10.
    EXPECT_EQ(view.backgroundImageRectInRectangle(QRectF(0, 0, 40, 20)), QRectF(10, 0, 20, 20));

    // The button rounds its image origin to whole points: 15 wide in 20 from x = 0.
    QNBaseButton button(QRectF(0, 0, 20, 20));
    button.setImageNormal(solidImage(15, 15));
    EXPECT_EQ(button.showImageRectInRectangle(QRectF(0, 0, 20, 20)).x(), 3);
    button.setIsImageScale(true);
    button.setImageNormal(solidImage(40, 40));
    EXPECT_EQ(button.showImageRectInRectangle(QRectF(0, 0, 20, 20)).size(), QSizeF(20, 20));
}

TEST(ControlGeometry, ButtonRegionsByImagePosition) {
    QNBaseButton button(QRectF(0, 0, 100, 30));
    button.setImageNormal(solidImage(16, 16));
    button.setTitle("Ab");
    button.setImagePosition(QNBaseButton::NSImageLeft);
    // The margins are 5 at the sides and 4 above and below, so the height is 30 - 8 = 22. The
    // title starts where the image ends, at 5 + 16 = 21, and runs to 95.
    EXPECT_EQ(button.imageRegion(), QRectF(5, 4, 16, 22));
    EXPECT_EQ(button.titleRegion(), QRectF(21, 4, 74, 22));
    button.setImagePosition(QNBaseButton::NSImageRight);
    EXPECT_EQ(button.imageRegion(), QRectF(79, 4, 16, 22));
    EXPECT_EQ(button.titleRegion(), QRectF(5, 4, 74, 22));
    button.setFrameSize(QSizeF(40, 30));
    button.setImageNormal(solidImage(32, 16));
    button.setImagePosition(QNBaseButton::NSImageLeft);
    // The margins leave 40 - 10 = 30, less than the picture's 32: the image region is cut to that
    // and the title gets width 0, never a negative one.
    EXPECT_EQ(button.imageRegion().width(), 30);
    EXPECT_EQ(button.titleRegion().width(), 0);

    QNBaseButton tall(QRectF(0, 0, 60, 60));
    tall.setImageNormal(solidImage(32, 32));
    tall.setImagePosition(QNBaseButton::NSImageAbove);
    // The block is 32 plus a spacing of 4, so it starts at (60 - 36) / 2 = 12; the width is 60
    // less 4 at each side.
    EXPECT_EQ(tall.imageRegion(), QRectF(4, 12, 52, 32)) << "no title: the block of image and spacing is centred";
    tall.setTitle("Title");
    // The title's height depends on the fonts of the machine, so it is measured here and not
    // written as a number.
    const double th = tall.getShowTitleRectangle().height();
    // The margin below the block. A title 16 high would give (60 - 16 - 32 - 4) / 2 = 4; one too
    // high for the button gives 0 instead of a negative margin.
    const double M = std::max(0.0, (60 - th - 32 - 4) / 2);
    EXPECT_EQ(tall.titleRegion(), QRectF(4, M, 52, th)) << "the title lies below the image";
    EXPECT_EQ(tall.imageRegion(), QRectF(4, M + th, 52, 32));
    tall.setImagePosition(QNBaseButton::NSImageBelow);
    EXPECT_EQ(tall.imageRegion(), QRectF(4, M, 52, 32));
    EXPECT_EQ(tall.titleRegion(), QRectF(4, M + 32, 52, th));

    QNBaseButton inset(QRectF(0, 0, 30, 30));
    inset.setImageNormal(solidImage(10, 10));
    inset.setInsetImageX(2);
    inset.setInsetImageY(3);
    inset.setImagePosition(QNBaseButton::NSImageOnly);
    // The insets are taken from both sides: 30 - 2 * 2 = 26 and 30 - 2 * 3 = 24.
    EXPECT_EQ(inset.imageRegion(), QRectF(2, 3, 26, 24));
    EXPECT_TRUE(inset.titleRegion().isEmpty());

    // Owners that lay out themselves keep their regions.
    inset.setIsAutoUpdateImageRegion(false);
    inset.setIsAutoUpdateTitleRegion(false);
    inset.setImageRegion(QRectF(1, 1, 5, 5));
    // This and the two setters after it would each give reason to work out the regions again; with
    // the automatic update off, the region set by hand has to survive them.
    inset.setFrameSize(QSizeF(50, 50));
    inset.setTitle("x");
    inset.setImagePosition(QNBaseButton::NSImageLeft);
    EXPECT_EQ(inset.imageRegion(), QRectF(1, 1, 5, 5));

    QNStateButton spinner(QRectF(0, 0, 30, 24));
    EXPECT_EQ(spinner.indicatorFrame(), QRectF(5, 2, 20, 20));
    spinner.setFrameSize(QSizeF(25, 25));
    // The 20 x 20 indicator is centred without rounding, (25 - 20) / 2 = 2.5, unlike the button's
    // picture.
    EXPECT_EQ(spinner.indicatorFrame(), QRectF(2.5, 2.5, 20, 20));
}

TEST(ViewLifeCycle, GuardedGeometryAndOneInstall) {
    CountingView view(QRectF(0, 0, 50, 100));
    // One value that is not finite refuses the whole size or frame, so the valid 10 beside it is
    // not taken either.
    const double nan = std::nan("");
    view.setFrameSize(QSizeF(nan, 10));
    EXPECT_EQ(view.frame(), QRectF(0, 0, 50, 100));
    EXPECT_EQ(view.layouts, 1) << "a refused size still lays out";
    view.setFrame(QRectF(INFINITY, 0, 10, 10));
    EXPECT_EQ(view.frame(), QRectF(0, 0, 50, 100));
    view.installAllSubviews();
    view.installAllSubviews();
    EXPECT_EQ(view.installs, 1);
    EXPECT_TRUE(view.isInit());
    // Mirrors y within the view's height of 100: 100 - 20 - 40 = 40. The x and the size stay.
    EXPECT_EQ(view.flippedSubviewRectWithFrameRect(QRectF(10, 20, 30, 40)), QRectF(10, 40, 30, 40));
    view.setIsMouseEnabled(false);
    EXPECT_FALSE(view.wantsLayer());
    view.setWantsLayer(true);
    // Turning the layer on must not bring the mouse back; the two settings are independent.
    EXPECT_FALSE(view.isMouseEnabled());

    // A child of an unflipped view is placed from the bottom and follows its parent's height.
    QNView child(QRectF(5, 10, 20, 30), &view);
    // Qt counts y from the top, so the child's frame at y = 10 becomes 100 - 10 - 30 = 60.
    EXPECT_EQ(child.geometry(), QRect(5, 60, 20, 30));
    view.setFrameSize(QSizeF(50, 200));
    // Nobody touched the child: the parent's new height alone moves its Qt geometry to 200 - 10 -
    // 30 = 160.
    EXPECT_EQ(child.geometry(), QRect(5, 160, 20, 30));
}

TEST(Label, MeasuresLikeItDraws) {
    QNBaseLabel label(QRectF(0, 0, 60, 40));
    const QString text = "a rather long text for a narrow label";
    label.setText(text);
    const QSizeF natural = label.sizeThatFits(QSizeF(60, 40));
    // The width given does not limit a single line, so a caller can see that the text will not
    // fit.
    EXPECT_GT(natural.width(), 60) << "one line reports its natural width";
    EXPECT_NEAR(natural.height(), QNBaseLabel::lineHeight(label.font()), 0.01);
    const QRectF oneLine = label.drawnTextRect();
    // Drawing, unlike measuring, is held to the label's width.
    EXPECT_EQ(oneLine.width(), 60);
    EXPECT_EQ(oneLine.y(), std::round((40 - oneLine.height()) / 2));

    // 0 means no limit on the number of lines.
    label.setNumberOfLines(0);
    label.setLineBreakMode(QNBaseLabel::WordWrap);
    // A height of 0 does not cut the result; only the width takes part in the wrapping.
    const QSizeF wrapped = label.sizeThatFits(QSizeF(60, 0));
    EXPECT_LE(wrapped.width(), 60);
    EXPECT_GT(wrapped.height(), natural.height() * 2);
    label.setNumberOfLines(2);
    EXPECT_NEAR(label.drawnTextRect().height(), 2 * QNBaseLabel::lineHeight(label.font()), 0.01);

    label.setHighlighted(true);
    EXPECT_EQ(label.drawnTextColor(), QColor(Qt::black)) << "no highlighted colour: the text colour";
    label.setHighlightedTextColor(Qt::red);
    EXPECT_EQ(label.drawnTextColor(), QColor(Qt::red));
    label.setText(QString());
    // Empty text keeps the origin of the bounds and has no size, not even the height of one line.
    EXPECT_EQ(label.textRectForBounds(QRectF(3, 4, 50, 50), 1), QRectF(3, 4, 0, 0));
    EXPECT_TRUE(label.text().isEmpty());

    // The button measures its one-line title as the string measuring does.
    QNBaseButton button(QRectF(0, 0, 100, 30));
    button.setTitle("确定 OK");
    EXPECT_EQ(button.getShowTitleRectangle().size(), QNStringSize::sizeWithFontSize("确定 OK", 12));
}

TEST(FlashLight, TenTicksThenRestsHidden) {
    QWidget host;
    MyFlashLightView flash(QRectF(0, 0, 40, 30), &host);
    EXPECT_TRUE(flash.isHidden());
    // Half transparent is the resting value, to which the view also returns after the hide fade at
    // the end of this test.
    EXPECT_EQ(flash.alphaValue(), 0.5);
    flash.startAnimation();
    EXPECT_TRUE(flash.isBlinking());
    EXPECT_TRUE(flash.isLightState());
    int ticks = 0;
    // The limit of 100 keeps a blink that never ends from hanging the test; it would fail the
    // count below instead.
    while (flash.isBlinking() && ticks < 100) {
        flash.testLightTestTimerFunc();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(flash.isLightState());
    // Restart mid-blink starts the count again.
    flash.startAnimation();
    flash.testLightTestTimerFunc();
    flash.startAnimation();
    EXPECT_EQ(flash.lightTestTimerCount(), 0);
    flash.stopAnimation();
    EXPECT_FALSE(flash.isBlinking());
    // A second stop on a view already at rest has to be harmless.
    flash.stopAnimation();

    // Without a positive maximum the first tick already ends the blinking, so such a value cannot
    // make it run for ever.
    for (qint64 max : {0, -3}) {
        flash.setLightMaxCount(max);
        flash.startAnimation();
        flash.testLightTestTimerFunc();
        EXPECT_FALSE(flash.isBlinking()) << max;
    }
    // The hide fade ends hidden, at alpha 0.5.
    nk::test::waitFor([&flash]() { return flash.isHidden() && flash.alphaValue() == 0.5; }, 3000);
    // The result of the wait is not used; checking both conditions again shows which of them did
    // not come true in time.
    EXPECT_TRUE(flash.isHidden());
    EXPECT_DOUBLE_EQ(flash.alphaValue(), 0.5);
    // Small radii take the plain rounded rectangle of the inset bounds.
    flash.setXInsetValue(1.5);
    flash.setYInsetValue(1.5);
    // 1.5 off each side: 40 - 3 = 37 and 30 - 3 = 27.
    EXPECT_EQ(flash.framePath().boundingRect(), QRectF(1.5, 1.5, 37, 27));
}

TEST(ShadowedView, BandsAndTiles) {
    QWidget host;
    MyBaseView view(QRectF(0, 0, 396, 600), &host);
    view.setXRadius(0);
    EXPECT_EQ(view.shadowSize(MyBaseView::Left), 1.0) << "defaults copied once at creation";
    view.setShadowSize(MyBaseView::Left, 8.5);
    EXPECT_EQ(view.shadowBand(MyBaseView::Left), QRectF(0, 0, 8.5, 600));
    const QRectF band = view.shadowBandPath(MyBaseView::Left).boundingRect();
    EXPECT_NEAR(band.left(), 0, 1e-9);
    EXPECT_NEAR(band.right(), 8.5, 1e-9);
    EXPECT_NEAR(band.height(), 600, 1e-9);
    // The outer corners are rounded: the corner point itself lies outside.
    EXPECT_FALSE(view.shadowBandPath(MyBaseView::Left).contains(QPointF(0.05, 0.05)));
    // The inner edge of the band, next to the content, has square corners, so a point just as near
    // to that corner lies inside.
    EXPECT_TRUE(view.shadowBandPath(MyBaseView::Left).contains(QPointF(8.4, 0.05)));

    view.setShadowImage(MyBaseView::Top, solidImage(8, 8));
    view.setFrameSize(QSizeF(100, 50));
    const QList<QPointF> tiles = view.tileOrigins(MyBaseView::Top);
    // 100 / 8 = 12.5 rounds up to 13 tiles, and the last one, at 96, runs past the edge. ASSERT
    // because first() and last() need a list that is not empty.
    ASSERT_EQ(tiles.size(), 13);
    // y counts from the bottom here: the top edge of a view 50 high holds a tile of 8 at 50 - 8 =
    // 42.
    EXPECT_EQ(tiles.first(), QPointF(0, 42));
    EXPECT_EQ(tiles.last(), QPointF(96, 42));
    // Without an image of its own an edge loads the drawn shadow tile.
    EXPECT_FALSE(view.tileOrigins(MyBaseView::Bottom).isEmpty());
    // ASSERT because the next line reads through this pointer.
    ASSERT_TRUE(view.shadowImage(MyBaseView::Bottom));
    EXPECT_TRUE(view.shadowImage(MyBaseView::Bottom)->isRetina);
}
