#pragma once
// A decoded picture handed from the engine to the client by reference, and
// the small pool of reusable picture buffers a stream decodes into, so that
// a stream at its size maps no new memory per picture.
//
// A buffer handed out is held by every copy of its reference (the engine's
// queue of pictures not yet taken, the client's frame record, a view until
// its texture holds the picture); the pool writes into it again only once
// the last copy is gone. `generation` rises by one each time the pool hands
// the buffer out for writing: a holder that notes it on taking the picture
// finds it unchanged for as long as it holds the reference.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct VideoPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;  // LQ_VIDEO_FORMAT_*
    std::vector<uint8_t> bytes;
    std::atomic<uint64_t> generation{0};
};

class VideoPicturePool {
public:
    // Buffers a stream keeps: the heartbeat takes each picture within a
    // few milliseconds and a view holds one until drawn (at most one paced
    // frame, 25 ms, of the 67 between a camera's pictures), so the decoder
    // writes one while a view holds the other; a main thread that lags (the
    // engine's queue keeps up to three untaken pictures) gets buffers of
    // their own, which go back to the system once drawn.
    static constexpr size_t kBuffers = 2;

    // A buffer nobody holds, `size` bytes long, to be written by the caller
    // and then shared; a new buffer while the pool has fewer than kBuffers;
    // beyond that a buffer of its own that the pool does not keep. Null
    // without memory. One writer thread.
    std::shared_ptr<VideoPicture> acquire(size_t size) {
        std::shared_ptr<Slot> slot;
        for (const std::shared_ptr<Slot>& s : m_slots)
            if (!s->held.load(std::memory_order_acquire)) {
                slot = s;
                break;
            }
        try {
            if (!slot) {
                slot = std::make_shared<Slot>();
                if (m_slots.size() < kBuffers) m_slots.push_back(slot);
                else ++m_unpooled;
            }
            slot->picture.bytes.resize(size);
            slot->held.store(true, std::memory_order_relaxed);
            slot->picture.generation.fetch_add(1, std::memory_order_relaxed);
            // The slot outlives the pool while a reference holds it.
            return std::shared_ptr<VideoPicture>(&slot->picture, [slot](VideoPicture*) {
                slot->held.store(false, std::memory_order_release);
            });
        } catch (const std::bad_alloc&) {
            if (slot) slot->held.store(false, std::memory_order_relaxed);
            return nullptr;
        }
    }

    size_t buffers() const { return m_slots.size(); }
    // Pictures that found every kept buffer held.
    uint64_t unpooled() const { return m_unpooled; }

private:
    struct Slot {
        VideoPicture picture;
        std::atomic<bool> held{false};
    };
    std::vector<std::shared_ptr<Slot>> m_slots;
    uint64_t m_unpooled = 0;
};
