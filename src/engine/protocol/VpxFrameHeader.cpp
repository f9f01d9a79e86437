/*
 * Walks the start of a VP8 or VP9 frame just far enough to learn whether it is a key frame and
 * which sizes it declares, without decoding any picture data. VP8 has its fields at fixed byte
 * offsets; VP9 is bit-packed, so a BitReader goes through every field in front of the size. A VP9
 * packet is first split by its superframe index, if it has one, and each part is then read as a
 * frame of its own. The first failure refuses the whole packet.
 */
#include "VpxFrameHeader.h"

namespace nk::proto {

namespace {

std::optional<VpxFrameHeader> fail(QString* error, const QString& why) {
    if (error) *error = why;
    return std::nullopt;
}

// Most significant bit first, as VP9's uncompressed header is written.
class BitReader {
public:
    BitReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_bits(size * 8) {}
    // False once a read ran past the end; what it read is then 0.
    bool ok() const { return m_ok; }
    // Past the end it returns 0 and clears m_ok for good, without touching memory beyond the
    // buffer. Callers can therefore read a run of fields and check ok() once at the end.
    std::uint32_t read(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_at >= m_bits) {
                m_ok = false;
                return 0;
            }
            value = (value << 1) | ((m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1u);
            ++m_at;
        }
        return value;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_bits;
    std::size_t m_at = 0;
    bool m_ok = true;
};

std::optional<VpxFrameHeader> readVp8(const std::uint8_t* b, std::size_t size, QString* error) {
    if (size < 3) return fail(error, QStringLiteral("a VP8 frame of %1 bytes").arg(size));
    VpxFrameHeader header;
    header.frames = 1;
    // In the VP8 frame tag a cleared lowest bit means a key frame.
    header.key = (b[0] & 1u) == 0;
    if (!header.key) return header;
    if (size < 10) return fail(error, QStringLiteral("a VP8 key frame of %1 bytes").arg(size));
    if (b[3] != 0x9d || b[4] != 0x01 || b[5] != 0x2a) return fail(error, QStringLiteral("a VP8 key frame without its start code"));
    // Little-endian, with the two scaling bits masked off: bytes 0x80 0x42 give 0x4280, masked
    // 0x0280, a width of 640.
    const std::uint32_t width = (b[6] | (std::uint32_t(b[7]) << 8)) & 0x3fffu;
    const std::uint32_t height = (b[8] | (std::uint32_t(b[9]) << 8)) & 0x3fffu;
    if (width == 0 || height == 0) return fail(error, QStringLiteral("a VP8 key frame of %1 x %2").arg(width).arg(height));
    header.sizes.push_back({width, height});
    return header;
}

// One VP9 frame's uncompressed header, as far as its size. Appends the size
// it declares, if any; sets `key` for a key frame.
bool readVp9Frame(const std::uint8_t* b, std::size_t size, VpxFrameHeader* header, bool* key, QString* error) {
    // For example, a first byte of 0x82 (binary 10000010) is the marker 2, profile 0, no existing
    // frame, a key frame, shown, not error resilient. The sync code then starts at the second
    // byte.
    BitReader bits(b, size);
    auto broken = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (bits.read(2) != 2) return broken(QStringLiteral("a VP9 frame without its frame marker"));
    const std::uint32_t low = bits.read(1);
    // The low bit of the profile comes first: the bits 0 then 1 give profile 2.
    const std::uint32_t profile = (bits.read(1) << 1) | low;
    // The extra bit exists in profile 3 only; the short circuit keeps other profiles from
    // consuming it.
    if (profile == 3 && bits.read(1) != 0) return broken(QStringLiteral("a VP9 frame with a reserved bit set"));
    *key = false;
    if (bits.read(1)) {  // shows an existing frame
        bits.read(3);
        return bits.ok() || broken(QStringLiteral("a truncated VP9 frame header"));
    }
    const bool isKey = bits.read(1) == 0;
    const bool show = bits.read(1);
    const bool errorResilient = bits.read(1);
    auto syncCode = [&] { return bits.read(8) == 0x49 && bits.read(8) == 0x83 && bits.read(8) == 0x42; };
    // Nothing here is kept, but the exact number of bits must be consumed because the size follows
    // directly: 4 bits in profile 0, 7 in profile 1 when the colour space is not RGB.
    auto colorConfig = [&] {
        if (profile >= 2) bits.read(1);  // ten or twelve bit
        const std::uint32_t colorSpace = bits.read(3);
        if (colorSpace != 7) {  // not RGB
            bits.read(1);       // colour range
            if (profile == 1 || profile == 3) {
                bits.read(2);  // subsampling
                if (bits.read(1) != 0) return false;
            }
        } else if (profile == 1 || profile == 3) {
            if (bits.read(1) != 0) return false;
        } else {
            return false;  // RGB needs profile 1 or 3
        }
        return true;
    };
    auto frameSize = [&] {
        // Sizes are stored less one, so 639 means 640 and a size of 0 cannot occur.
        const std::uint32_t width = bits.read(16) + 1;
        const std::uint32_t height = bits.read(16) + 1;
        // Reads past the end give 0, which would otherwise be recorded as a made-up 1 x 1.
        if (bits.ok()) header->sizes.push_back({width, height});
    };
    if (isKey) {
        *key = true;
        if (!syncCode()) return broken(QStringLiteral("a VP9 key frame without its sync code"));
        if (!colorConfig()) return broken(QStringLiteral("a VP9 key frame with a broken colour configuration"));
        frameSize();
    } else {
        // The intra-only bit is present only in frames that are not shown. Reading it for a shown
        // frame would shift every field after it.
        const bool intraOnly = show ? false : bits.read(1);
        if (!errorResilient) bits.read(2);  // reset frame context
        if (intraOnly) {
            if (!syncCode()) return broken(QStringLiteral("a VP9 intra-only frame without its sync code"));
            if (profile > 0 && !colorConfig())
                return broken(QStringLiteral("a VP9 intra-only frame with a broken colour configuration"));
            bits.read(8);  // refresh frame flags
            frameSize();
        } else {
            bits.read(8);  // refresh frame flags
            for (int i = 0; i < 3; ++i) bits.read(4);  // reference index and sign bias
            bool fromReference = false;
            // Stops at the first set bit: the size is then taken from that reference and is not in
            // this header. Only three zero bits are followed by an explicit size.
            for (int i = 0; i < 3 && !fromReference; ++i) fromReference = bits.read(1);
            if (!fromReference) frameSize();
        }
    }
    return bits.ok() || broken(QStringLiteral("a truncated VP9 frame header"));
}

std::optional<VpxFrameHeader> readVp9(const std::uint8_t* b, std::size_t size, QString* error) {
    if (size == 0) return fail(error, QStringLiteral("an empty VP9 frame"));
    // A superframe ends in its index: a marker byte, the frames' sizes, the marker again.
    std::vector<std::size_t> lengths;
    std::size_t framesBytes = size;
    const std::uint8_t marker = b[size - 1];
    if ((marker & 0xe0u) == 0xc0u) {
        // For example, a marker of 0xc9 means 2 frames with 2-byte lengths, so the index takes 2 +
        // 2 * 2 = 6 bytes. In a packet of 1000 bytes the two lengths must then add up to 994.
        const int frames = (marker & 7) + 1;
        const int magnitude = ((marker >> 3) & 3) + 1;
        const std::size_t indexBytes = 2 + std::size_t(magnitude) * std::size_t(frames);
        // Without the same marker at the front of the supposed index, the last byte is ordinary
        // data and the packet is read as a single frame.
        if (size >= indexBytes && b[size - indexBytes] == marker) {
            framesBytes = size - indexBytes;
            std::size_t total = 0;
            const std::uint8_t* at = b + size - indexBytes + 1;
            for (int f = 0; f < frames; ++f) {
                std::size_t length = 0;
                // Lengths are little-endian: bytes 0x10 0x02 make 528.
                for (int i = 0; i < magnitude; ++i) length |= std::size_t(*at++) << (8 * i);
                // `total` never exceeds framesBytes, so the subtraction cannot wrap, and each part
                // stays inside the buffer with at least one byte.
                if (length == 0 || length > framesBytes - total)
                    return fail(error, QStringLiteral("a VP9 superframe whose index does not match its frames"));
                total += length;
                lengths.push_back(length);
            }
            if (total != framesBytes)
                return fail(error, QStringLiteral("a VP9 superframe whose index does not match its frames"));
        }
    }
    if (lengths.empty()) lengths.push_back(framesBytes);
    VpxFrameHeader header;
    header.frames = int(lengths.size());
    std::size_t offset = 0;
    for (std::size_t f = 0; f < lengths.size(); ++f) {
        bool key = false;
        if (!readVp9Frame(b + offset, lengths[f], &header, &key, error)) return std::nullopt;
        // Later frames of a superframe are still checked and add their sizes, but do not change
        // `key`.
        if (f == 0) header.key = key;
        offset += lengths[f];
    }
    return header;
}

}  // namespace

std::optional<VpxFrameHeader> VpxFrameHeader::read(Codec codec, const std::uint8_t* bytes, std::size_t size, QString* error) {
    if (!bytes) return fail(error, QStringLiteral("no frame"));
    return codec == Codec::Vp8 ? readVp8(bytes, size, error) : readVp9(bytes, size, error);
}

}  // namespace nk::proto
