/*
 * Reads std::chrono::steady_clock in nanoseconds for the process-wide clock.
 */
#include "MediaClock.h"

#include <chrono>

namespace nk::media {

namespace {

class SteadyClock final : public MediaClock {
public:
    uint64_t nowNanoseconds() const override {
        return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    }
};

}  // namespace

// Built on first use, which C++ makes thread-safe, and shared by every caller.
MediaClock& MediaClock::system() {
    static SteadyClock clock;
    return clock;
}

}  // namespace nk::media
