// A peer's coded frame as the receiving engine reads its headers before any
// decoder sees it: the first byte chooses VP8 or VP9, the rest is the frame.
// Every size it declares is one the frame's bits can give, and a frame read
// as a VP9 superframe has each of its frames read.

#include "engine/protocol/VpxFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::proto::VpxFrameHeader;
    if (size == 0) return 0;
    const auto codec = (data[0] & 1) ? VpxFrameHeader::Codec::Vp9 : VpxFrameHeader::Codec::Vp8;
    QString error;
    const auto header = VpxFrameHeader::read(codec, data + 1, size - 1, &error);
    if (!header) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (header->frames < 1 || header->frames > 8) std::abort();
    for (const VpxFrameHeader::Size& s : header->sizes) {
        const uint32_t most = codec == VpxFrameHeader::Codec::Vp8 ? 0x3fffu : 0x10000u;
        if (s.width == 0 || s.height == 0 || s.width > most || s.height > most) std::abort();
    }
    if (codec == VpxFrameHeader::Codec::Vp8 && header->key != !header->sizes.empty()) std::abort();
    return 0;
}
