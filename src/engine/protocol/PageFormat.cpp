/*
 * Recognises page images by their leading bytes, reads their size from the header without decoding
 * pixels, and converts page data to and from base64. It also builds complete PNG files chunk by
 * chunk, with its own CRC, and writes the XML for animation steps. The size readers run only after
 * the kind is known, and so skip the signature check. Failures on the reading side go through one
 * helper that fills the optional error text and yields nullopt. The only shared state is a
 * constant CRC table.
 */
#include "PageFormat.h"

#include <QtEndian>
#include <array>

namespace nk::proto {

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Returning nullopt_t lets callers with different optional types return the result directly. The
// error text is written only on failure, so a caller's string keeps its old content on success.
std::nullopt_t fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// Holds the CRC of each single byte value, worked out bit by bit with the reflected CRC-32
// polynomial. It is built on first use, and C++ makes that initialisation thread-safe.
const std::array<quint32, 256>& crcTable() {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 c = 0xFFFFFFFFu;
    // The cast to uchar matters where char is signed: without it, a byte such as 0x89 would
    // sign-extend before the XOR.
    for (char b : bytes) c = crcTable()[(c ^ uchar(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data, which is why those two are joined first. Empty data still gives a valid 12-byte chunk.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    char crc[4];
    qToBigEndian<quint32>(crc32(typed), crc);
    png.append(crc, 4);
}

std::optional<QSize> pngSize(const QByteArray& bytes, QString* error) {
    // Signature, IHDR length and type, then width and height.
    if (bytes.size() < 24 || bytes.mid(12, 4) != "IHDR") return fail(error, QStringLiteral("PNG without its IHDR header"));
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 width = qFromBigEndian<quint32>(p + 16), height = qFromBigEndian<quint32>(p + 20);
    // PNG limits each side to 2^31 - 1, which also keeps the casts to int below in range.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return fail(error, QStringLiteral("PNG declares a size of %1x%2").arg(width).arg(height));
    return QSize(int(width), int(height));
}

// Walks the marker segments to the first frame header (SOF0..SOF15 but the
// DHT, JPG and DAC markers).
std::optional<QSize> jpegSize(const QByteArray& bytes, QString* error) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Skips the two-byte start marker that kindOf has already matched.
    qsizetype at = 2;
    while (true) {
        while (at < n && p[at] == 0xFF) ++at;  // fill bytes before a marker
        if (at >= n) return fail(error, QStringLiteral("JPEG ends before its frame header"));
        const uchar marker = p[at++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return fail(error, QStringLiteral("JPEG has no frame header before its data"));
        if (n - at < 2) return fail(error, QStringLiteral("JPEG ends inside a segment"));
        const quint16 length = qFromBigEndian<quint16>(p + at);
        // The length counts its own two bytes, so a smaller value is malformed. Requiring at least
        // 2 also makes the walk advance with each segment.
        if (length < 2 || n - at < length) return fail(error, QStringLiteral("JPEG segment runs past the end"));
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length (2), sample precision (1), height (2) and width (2) make 7 bytes, with height
            // stored before width.
            if (length < 7) return fail(error, QStringLiteral("JPEG frame header too short"));
            const quint16 height = qFromBigEndian<quint16>(p + at + 3), width = qFromBigEndian<quint16>(p + at + 5);
            if (width == 0 || height == 0)
                return fail(error, QStringLiteral("JPEG declares a size of %1x%2").arg(width).arg(height));
            return QSize(width, height);
        }
        // The position is still at the length field, so adding the length lands just past the
        // segment: at 4 with length 16, the next marker is sought from 20.
        at += length;
    }
}

}  // namespace

PageFormat::Kind PageFormat::kindOf(const QByteArray& bytes) {
    if (bytes.startsWith(QByteArray(kPngSignature, 8))) return Kind::Png;
    if (bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF)
        return Kind::Jpeg;
    return Kind::None;
}

std::optional<QSize> PageFormat::imageSize(const QByteArray& bytes, QString* error) {
    switch (kindOf(bytes)) {
    case Kind::Png:
        return pngSize(bytes, error);
    case Kind::Jpeg:
        return jpegSize(bytes, error);
    case Kind::None:
        break;
    }
    return fail(error, QStringLiteral("neither PNG nor JPEG"));
}

QString PageFormat::encodeData(const QByteArray& data) { return QString::fromLatin1(data.toBase64()); }

// Checks the text length before decoding, so oversized input costs no decoding work. 16777216
// bytes need 5592406 groups of four, hence at most 22369624 characters pass. Empty text gives an
// empty array, not nullopt.
std::optional<QByteArray> PageFormat::decodeData(const QString& text, QString* error) {
    // Four characters carry three bytes; anything longer cannot decode within the limit.
    if (text.size() > (kMaxPageDataBytes + 2) / 3 * 4)
        return fail(error, QStringLiteral("page data of %1 base64 characters exceeds %2 bytes").arg(text.size()).arg(kMaxPageDataBytes));
    for (QChar c : text)
        if (c.unicode() > 0x7F) return fail(error, QStringLiteral("page data is not base64"));
    // Without the abort flag Qt would skip illegal characters and return altered bytes.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(error, QStringLiteral("page data is not base64"));
    return std::move(*decoded);
}

// The size check guards the row copies below, which read width * 3 bytes per row straight from the
// buffer.
QByteArray PageFormat::png(int width, int height, const QByteArray& rgb) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        rgb.size() != qsizetype(width) * height * 3)
        return {};
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8;  // bits per sample
    header[9] = 2;  // RGB; compression, filter and interlace stay 0
    QByteArray raw;
    // Each row takes one filter byte plus its pixels: a 2x2 image gives 2 * 7 = 14 bytes.
    raw.reserve(qsizetype(height) * (width * 3 + 1));
    for (int row = 0; row < height; ++row) {
        raw.append('\0');  // filter: none
        raw.append(rgb.constData() + qsizetype(row) * width * 3, qsizetype(width) * 3);
    }
    // qCompress writes a 4-byte length, then the zlib stream PNG wants.
    const QByteArray zlib = qCompress(raw, 9).mid(4);
    QByteArray png(kPngSignature, 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray PageFormat::animationConfig(const QList<QRect>& steps) {
    if (steps.isEmpty()) return {};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animation version=\"1\">\n";
    // Only integers are inserted, so nothing needs XML escaping. List order is kept.
    for (const QRect& r : steps)
        xml += QStringLiteral("  <step x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\"/>\n")
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .toUtf8();
    return xml + "</animation>\n";
}

}  // namespace nk::proto
