// The frame reader fed one connection's byte stream in pieces whose sizes
// come from the input itself, the way a socket hands them over.

#include "engine/protocol/FrameReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nk::proto::FrameReader reader;
    nk::proto::Frame frame;
    size_t at = 0;
    while (at < size) {
        // The first byte of each piece says how many of the following bytes arrive together.
        const size_t piece = 1 + data[at] % 64;
        ++at;
        const size_t take = piece < size - at ? piece : size - at;
        reader.append(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
        for (;;) {
            const auto result = reader.next(&frame);
            if (result != nk::proto::FrameReader::Result::Ready) break;
        }
        if (reader.failed()) break;
    }
    return 0;
}
