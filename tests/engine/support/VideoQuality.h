#pragma once
// Picture quality for the video tests and benchmarks: the PSNR of two
// pictures of one size, over their luma and chroma samples alike.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace nk::test {

// Over `count` samples; infinity for identical ones.
inline double psnr(const uint8_t* a, const uint8_t* b, size_t count) {
    if (count == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 * double(count) / sum);
}

}  // namespace nk::test
