// The frame reader fed one connection's byte stream in pieces whose sizes
// come from the input itself, the way a socket hands them over; each control
// frame read as the engine reads the relay's "video.watched". A second reader
// skips the media channels the input's first byte refuses, read as the
// relay reads a socket: wanted() bytes at a time, the skipped rest dropped.

#include "engine/protocol/FrameReader.h"
#include "engine/protocol/StreamWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void take(nk::proto::FrameReader& reader) {
    nk::proto::Frame frame;
    while (reader.next(&frame) == nk::proto::FrameReader::Result::Ready)
        if (frame.kind == nk::proto::FrameKind::Control) (void)nk::proto::StreamWatch::read(frame.control);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nk::proto::FrameReader reader;
    size_t at = 0;
    while (at < size) {
        // The first byte of each piece says how many of the following bytes arrive together.
        const size_t piece = 1 + data[at] % 64;
        ++at;
        const size_t count = piece < size - at ? piece : size - at;
        reader.append(reinterpret_cast<const char*>(data + at), qsizetype(count));
        at += count;
        take(reader);
        if (reader.failed()) break;
    }

    if (size == 0) return 0;
    const uint8_t refused = data[0];
    nk::proto::FrameReader filtered;
    filtered.setMediaFilter([refused](std::uint16_t channel) { return ((refused >> (channel % 8)) & 1) == 0; });
    at = 1;
    while (at < size && !filtered.failed()) {
        const size_t left = size - at;
        if (const qsizetype skip = filtered.skipping()) {
            const size_t n = std::min(left, size_t(skip));
            filtered.skipped(qsizetype(n));
            at += n;
            continue;
        }
        const size_t n = std::min(left, size_t(filtered.wanted()));
        std::memcpy(filtered.reserve(qsizetype(n)), data + at, n);
        filtered.commit(qsizetype(n));
        at += n;
        take(filtered);
    }
    return 0;
}
