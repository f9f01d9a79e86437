#pragma once
// Document pages as they travel: the page data is the bytes of a PNG or JPEG
// image, carried in base64 under "data"; the animation configuration is UTF-8
// XML text under "aniCfg" (empty: no steps):
//   <animation version="1"><step x="..." y="..." w="..." h="..."/>...</animation>
// with each step's rectangle in page pixels.
//
// Qt Core only: the engine reads image headers and writes its generated pages
// without an image library.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace nk::proto {

struct PageFormat {
    enum class Kind { None, Png, Jpeg };

    // What a page's data may be at most as received: the player's own limit.
    static constexpr qsizetype kMaxPageDataBytes = 16 * 1024 * 1024;
    // What the engine sends of an image document, and its largest side.
    static constexpr qsizetype kMaxImageFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxImageSide = 8192;

    static Kind kindOf(const QByteArray& bytes);
    // The image size its header declares (PNG: IHDR; JPEG: the first frame
    // header); nullopt, with the reason in *error, for anything else or a
    // header cut short.
    static std::optional<QSize> imageSize(const QByteArray& bytes, QString* error = nullptr);

    // The base64 text of page data, and back. Decoding refuses anything but
    // strict base64 and results over kMaxPageDataBytes.
    static QString encodeData(const QByteArray& data);
    static std::optional<QByteArray> decodeData(const QString& text, QString* error = nullptr);

    // An 8-bit RGB PNG of `rgb` (width * 3 bytes a row, top row first),
    // compressed with qCompress; empty when the sizes do not match.
    static QByteArray png(int width, int height, const QByteArray& rgb);
    // The configuration text of these steps (none: empty text).
    static QByteArray animationConfig(const QList<QRect>& steps);
};

}  // namespace nk::proto
