/*
 * Pins down which numbers, points, sizes and rectangles count as errors, how the frame and bounds
 * guards treat them, and how coordinates flip between y-up and y-down. Small view structs route
 * their setters through the guards, so the tests can see both the logged line and the value that
 * stayed. The flips are checked with finite numbers only.
 */
#include "TestSupport.h"
#include "platform/Geometry.h"
#include "platform/QNCheckFloat.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A frame holder that guards its setter the way the base views do.
struct GuardedView {
    QRectF frame{1, 2, 3, 4};
    QRectF bounds{0, 0, 3, 4};
    virtual ~GuardedView() = default;
    virtual void setFrame(const QRectF& r) {
        // The guard both decides and logs; on a refusal the setter simply leaves the old frame in
        // place.
        if (nk::geometry::acceptFrame(r)) frame = r;
    }
    void setBounds(const QRectF& r) {
        if (nk::geometry::acceptBounds(r)) bounds = r;
    }
};

// Overrides the setter but forwards to the base, so the guard is still reached through a subclass.
struct DerivedView : GuardedView {
    void setFrame(const QRectF& r) override { GuardedView::setFrame(r); }
};

}  // namespace

TEST(CheckFloat, NumbersPointsSizesAndRectangles) {
    // isFinite answers true for values that are NOT finite.
    EXPECT_FALSE(QNCheckFloat::isFinite(1.0));
    EXPECT_TRUE(QNCheckFloat::isFinite(kInf));
    EXPECT_TRUE(QNCheckFloat::isFinite(-kInf));
    EXPECT_TRUE(QNCheckFloat::isFinite(kNaN));
    EXPECT_FALSE(QNCheckFloat::isNan(kInf));
    EXPECT_TRUE(QNCheckFloat::isNan(kNaN));
    EXPECT_TRUE(QNCheckFloat::errorFloat(kNaN));
    // Neither size nor sign is an error as long as the value is finite.
    EXPECT_FALSE(QNCheckFloat::errorFloat(-1e300));

    EXPECT_TRUE(QNCheckFloat::errorPoint({kNaN, 0}));
    EXPECT_TRUE(QNCheckFloat::errorPoint({0, -kInf}));
    EXPECT_FALSE(QNCheckFloat::errorPoint({-5, 1e300}));
    EXPECT_TRUE(QNCheckFloat::errorSize({1, kInf}));
    EXPECT_FALSE(QNCheckFloat::errorSize({0, 0}));

    // Finite fields can still make a bad rectangle: 1e308 + 1e308 is 2e308, above the largest
    // double of about 1.8e308, so the maximum x becomes infinite. A negative size only swaps
    // edges: x 10 with width -30 spans -20 to 10.
    const struct {
        QRectF rect;
        bool error;
    } rects[] = {
        {{0, 0, kNaN, 20}, true},        // its maximum x is NaN
        {{10, 10, -30, -40}, false},     // normalised, still finite
        {{1e308, 0, 1e308, 10}, true},   // the maximum x overflows
        {{kInf, kInf, 0, 0}, true},      // the null rectangle
        {{-10, -10, 50, 50}, false},
        {{0, 0, 10, -kInf}, true},
    };
    for (const auto& r : rects) EXPECT_EQ(QNCheckFloat::errorRect(r.rect), r.error) << r.rect.x();
}

TEST(GeometryGuard, RefusedRectanglesAreLoggedAndLeaveTheOldFrame) {
    nk::test::LogCapture log;
    GuardedView view;
    view.setFrame(QRectF(0, 0, kInf, 100));
    EXPECT_EQ(view.frame, QRectF(1, 2, 3, 4));
    // ASSERT, because at(0) below needs a line to exist.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().at(0).startsWith("the real test frame is error: "));
    EXPECT_EQ(log.lines().at(0), "the real test frame is error: {{0, 0}, {inf, 100}}");

    view.setFrame(QRectF(-10, -10, 50, 50));
    EXPECT_EQ(view.frame, QRectF(-10, -10, 50, 50));
    // Still the one line from before: an accepted rectangle logs nothing, even with a negative
    // origin.
    EXPECT_EQ(log.lines().size(), 1);

    view.setBounds(QRectF(0, 0, 10, kNaN));
    EXPECT_EQ(view.bounds, QRectF(0, 0, 3, 4));
    EXPECT_EQ(log.count("the real test bounds is error: {{0, 0}, {10, nan}}"), 1);

    DerivedView derived;
    derived.setFrame(QRectF(kNaN, 0, 1, 1));
    EXPECT_EQ(derived.frame, QRectF(1, 2, 3, 4));
}

TEST(GeometryGuard, FlipsBetweenYUpAndYDown) {
    const QRectF up(10, 20, 30, 40);
    // The rectangle's far edge is at 20 + 40 = 60, and 100 - 60 = 40 becomes the new y; x and size
    // stay. A point has no height to subtract, so y 30 becomes 70.
    EXPECT_EQ(nk::geometry::flipRect(up, 100), QRectF(10, 40, 30, 40));
    EXPECT_EQ(nk::geometry::flipRect(nk::geometry::flipRect(up, 100), 100), up);
    EXPECT_EQ(nk::geometry::flipPoint({5, 30}, 100), QPointF(5, 70));
}
