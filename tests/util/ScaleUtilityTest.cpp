/*
 * Runs one table of content and frame sizes through three entry points for the aspect-fit factor
 * and expects the same float from each, then checks the fitted sizes built on that factor.
 */
#include "util/QNScaleUtility.h"
#include "util/VLSizeScale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ScaleUtility, FitFactorTable) {
    const double nan = std::nan("");
    const struct {
        const char* what;
        double w, h, fw, fh;
        float want;
    } cases[] = {
        {"shrink", 200, 100, 100, 100, 0.5f},
        {"enlarge, no cap", 50, 25, 100, 100, 2.0f},
        {"zero width counts as 1", 0, 100, 300, 50, 0.5f},
        {"zero size: the smaller frame side", 0, 0, 30, 20, 20.0f},
        {"negative zero counts as 1", -0.0, 10, 5, 100, 5.0f},
        {"zero frame width", 10, 10, 0, 50, 0.0f},
        {"negative frame height", 10, 10, 50, -20, -2.0f},
        {"single precision", 3, 3, 1, 1, static_cast<float>(1.0 / 3.0)},
        {"NaN height ratio: the width ratio", 10, nan, 20, 20, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QNScaleUtility::ScaleOfScaleWidth(c.w, c.h, c.fw, c.fh), c.want) << c.what;
        EXPECT_EQ(QNScaleUtility::NSScaleOfSize(QSizeF(c.w, c.h), QSizeF(c.fw, c.fh)), c.want) << c.what;
        EXPECT_EQ(QNScaleUtility::CGScaleOfSize(QSizeF(c.w, c.h), QSizeF(c.fw, c.fh)), c.want) << c.what;
    }
    // A NaN width comes through as NaN, while the table's NaN height gives the width ratio, so
    // swapping the two ratios in the comparison would break one case.
    EXPECT_TRUE(std::isnan(QNScaleUtility::ScaleOfScaleWidth(nan, 10, 20, 20)));
}

TEST(ScaleUtility, FittedSizeKeepsAZeroSide) {
    // The zero width counts as 1 for the ratio only: min(100 / 1, 100 / 50) = 2, giving 0 * 2 by
    // 50 * 2.
    EXPECT_EQ(VLSizeScale::getImageScaleFromRect(QSizeF(100, 100), QSizeF(0, 50)), QSizeF(0, 100));
    EXPECT_EQ(VLSizeScale::getImageScaleFromRect(QSizeF(100, 50), QSizeF(200, 50)), QSizeF(100, 25));
    const QSizeF third = VLSizeScale::getImageScaleFromRect(QSizeF(1, 1), QSizeF(3, 3));
    // The factor is rounded to float before it multiplies, so the width is not exactly 1.
    EXPECT_EQ(third.width(), 3 * double(static_cast<float>(1.0 / 3.0)));
}
