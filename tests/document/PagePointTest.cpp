// Page points and view points, both ways, with the rounding of halves.

#include "document/VLPagePoint.h"

#include <gtest/gtest.h>

namespace {

struct View final : VLPagePointView {
    explicit View(double h) : height(h) {}
    double frameHeight() const override { return height; }
    double boundsHeight() const override { return height; }
    double height;
};

}  // namespace

TEST(PagePointTest, MappingTable) {
    const View tall(600), short_(100);
    const struct {
        const View* view;
        float scale;
        QPointF viewPoint;
        int x, y;
    } toPage[] = {
        {&tall, 2.0f, {20, 560}, 10, 20},
        {&tall, 2.0f, {21, 559}, 11, 21},  // 10.5 and 20.5 go up
        {&short_, 1.0f, {-1, 100.5}, -1, 0},
        {nullptr, 1.0f, {0, -50}, 0, 50},
    };
    for (const auto& c : toPage) {
        const tagPOINT p = VLPagePoint::getPagePointFromCurrent(c.viewPoint, c.view, c.scale);
        EXPECT_EQ(p.x, c.x) << c.viewPoint.x() << "," << c.viewPoint.y();
        EXPECT_EQ(p.y, c.y) << c.viewPoint.x() << "," << c.viewPoint.y();
    }
    EXPECT_EQ(VLPagePoint::getCurrentPointFromPagePoint({10, 20}, &tall, 2.0f), QPointF(20, 560));
    EXPECT_EQ(VLPagePoint::getCurrentPointFromPagePoint({0, 50}, nullptr, 1.0f), QPointF(0, -50));
    // A zero zoom is no crash: the result is held at the ends of the range.
    EXPECT_EQ(VLPagePoint::getPagePointFromCurrent({5, 0}, nullptr, 0.0f).x, std::numeric_limits<int32_t>::max());
}
