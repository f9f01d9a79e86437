#pragma once
// The scripted participant's synthetic camera as a screen shows it: seven
// colour bars, left to right, found in a grab of a window.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nk::test {

// A bar's colour: BT.601 of its Y'CbCr values.
inline QColor botBarColour(int y, int cb, int cr) {
    const double c = y - 16, d = cb - 128, e = cr - 128;
    const auto clip = [](double v) { return qBound(0, int(std::lround(v)), 255); };
    return QColor(clip(1.164 * c + 1.596 * e), clip(1.164 * c - 0.392 * d - 0.813 * e), clip(1.164 * c + 2.017 * d));
}

// The largest difference of one channel.
inline int colourDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The most of the seven bars any row of `image` shows in their order.
inline int botBarsInOrder(const QImage& image) {
    static const QColor bars[] = {botBarColour(235, 128, 128), botBarColour(210, 16, 146), botBarColour(170, 166, 16),
                                  botBarColour(145, 54, 34),   botBarColour(106, 202, 222), botBarColour(81, 90, 240),
                                  botBarColour(41, 240, 110)};
    int best = 0;
    for (int y = 0; y < image.height(); y += 3) {
        int next = 0, found = 0;
        for (int x = 0; x < image.width() && next < 7; ++x)
            for (int bar = next; bar < 7; ++bar)
                if (colourDistance(image.pixelColor(x, y), bars[bar]) <= 40) {
                    next = bar + 1;
                    ++found;
                    break;
                }
        best = std::max(best, found);
    }
    return best;
}

}  // namespace nk::test
