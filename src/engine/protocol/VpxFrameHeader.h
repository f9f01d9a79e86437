#pragma once
// The picture sizes a coded VP8 or VP9 frame declares, read from its own
// headers before any decoder sees it: a decoder allocates what a key frame
// says, so a peer's packet must not make it allocate more than the packet's
// header (VideoPacket) announces.
//
// VP8: a key frame's 10-byte header (frame tag, start code 9d 01 2a, 14-bit
// width and height; the two scaling bits above them are ignored); a delta
// frame declares no size and keeps its key frame's.
// VP9: the uncompressed header of each frame (of each frame of a superframe,
// whose index must describe the bytes exactly): a key frame's and an
// intra-only frame's size, and an inter frame's when it gives one instead of
// taking a reference frame's; a frame that shows an existing one declares
// none.
//
// Pure; any thread.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nk::proto {

struct VpxFrameHeader {
    enum class Codec { Vp8, Vp9 };
    struct Size {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    };

    bool key = false;          // the first frame is a key frame
    std::vector<Size> sizes;   // every size the frames declare, in order; empty for none
    int frames = 0;            // frames in the packet (a VP9 superframe has several)

    // The headers of `bytes`, or nothing with `error` set: too short, a
    // broken frame tag, start or sync code, a reserved bit set, a VP8 size of
    // 0, or a superframe index that does not match its frames.
    static std::optional<VpxFrameHeader> read(Codec codec, const std::uint8_t* bytes, std::size_t size,
                                              QString* error = nullptr);
};

}  // namespace nk::proto
