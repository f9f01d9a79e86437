#pragma once
// The monotonic clock of the capture paths (frame pacing, consent windows),
// injectable so that tests step time by hand.

#include <atomic>
#include <cstdint>

namespace nk::media {

class MediaClock {
public:
    virtual ~MediaClock() = default;
    // Nanoseconds since an arbitrary start; never goes back.
    virtual uint64_t nowNanoseconds() const = 0;

    // The process's steady clock.
    static MediaClock& system();
};

// A clock that moves only when told; any thread may read it.
class ManualClock final : public MediaClock {
public:
    explicit ManualClock(uint64_t start = 1) : m_now(start) {}
    uint64_t nowNanoseconds() const override { return m_now.load(); }
    void advanceMilliseconds(uint64_t ms) { m_now.fetch_add(ms * 1000000ull); }

private:
    std::atomic<uint64_t> m_now;
};

}  // namespace nk::media
