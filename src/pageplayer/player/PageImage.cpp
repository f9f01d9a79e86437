/*
 * Refuses page data in order of rising cost: byte count, signature, chunk layout for PNG, declared
 * dimensions, and only then a full decode. The declared size comes from pngStructure for PNG and
 * from the image reader for JPEG, and the decoded image has to match it. A refusal yields a null
 * image.
 */
#include "PageImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace nk::swfview {

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// Headroom over the largest page the limits admit (8192 x 8192 x 4 bytes).
constexpr int kAllocationLimitMb = 300;

bool fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// Walks the chunk list from IHDR to IEND, so that a cut-off file is refused
// before the decoder fills its missing rows with anything.
bool pngStructure(const QByteArray& bytes, QSize* size, QString* error) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Skips the 8 signature bytes. Each chunk then has a 4-byte length, a 4-byte type, its data
    // and a 4-byte checksum, 12 bytes besides the data, so a 13-byte IHDR moves the position from
    // 8 to 33.
    qsizetype at = 8;
    bool first = true;
    while (true) {
        if (n - at < 12) return fail(error, QStringLiteral("PNG ends before its IEND chunk"));
        const quint32 length = qFromBigEndian<quint32>(p + at);
        const QByteArray type(reinterpret_cast<const char*>(p + at + 4), 4);
        // The length is compared with the room left, which the check above keeps from being
        // negative. In a 40-byte file the chunk at 8 may hold at most 20 bytes. This also ensures
        // that the IHDR fields read below are present.
        if (length > 0x7fffffffu || qsizetype(length) > n - at - 12)
            return fail(error, QStringLiteral("PNG chunk %1 runs past the end").arg(QString::fromLatin1(type.toHex())));
        if (first) {
            if (type != "IHDR" || length != 13) return fail(error, QStringLiteral("PNG does not start with IHDR"));
            *size = QSize(int(qMin<quint32>(qFromBigEndian<quint32>(p + at + 8), 0x7fffffff)),
                          int(qMin<quint32>(qFromBigEndian<quint32>(p + at + 12), 0x7fffffff)));
            first = false;
        }
        at += 12 + qsizetype(length);
        // Ends the walk at IEND; bytes after it are not examined.
        if (type == "IEND") return true;
    }
}

}  // namespace

PageImage::Kind PageImage::kindOf(const QByteArray& bytes) {
    if (bytes.startsWith(QByteArray(kPngSignature, 8))) return Kind::Png;
    if (bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF)
        return Kind::Jpeg;
    return Kind::None;
}

QImage PageImage::decode(const QByteArray& bytes, QString* error) {
    if (bytes.size() > kMaxPageBytes) {
        fail(error, QStringLiteral("page data of %1 bytes exceeds %2").arg(bytes.size()).arg(kMaxPageBytes));
        return {};
    }
    const Kind kind = kindOf(bytes);
    if (kind == Kind::None) {
        fail(error, QStringLiteral("page data is neither PNG nor JPEG"));
        return {};
    }
    QSize declared;
    if (kind == Kind::Png && !pngStructure(bytes, &declared, error)) return {};

    QByteArray copy = bytes;  // QBuffer needs a non-const array; this shares the data
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind == Kind::Png ? "png" : "jpeg");
    reader.setDecideFormatFromContent(false);
    // An orientation stored in the file is not applied. A quarter turn would swap width and
    // height, and the decoded size would no longer match the declared one.
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    // Asked before read(), so the side limit is applied before the page is decoded.
    if (kind == Kind::Jpeg) declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        fail(error, QStringLiteral("page data declares no size"));
        return {};
    }
    if (declared.width() > kMaxPageSide || declared.height() > kMaxPageSide) {
        fail(error, QStringLiteral("page of %1x%2 exceeds %3 on a side")
                        .arg(declared.width())
                        .arg(declared.height())
                        .arg(kMaxPageSide));
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        fail(error, QStringLiteral("page data cannot be decoded: %1").arg(reader.errorString()));
        return {};
    }
    if (image.size() != declared) {
        fail(error, QStringLiteral("page decodes to another size than it declares"));
        return {};
    }
    return image;
}

}  // namespace nk::swfview
