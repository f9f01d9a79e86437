#pragma once
// Decoding of a page's data: PNG or JPEG bytes, told apart by their
// signature, decoded by QImageReader under an allocation limit. Anything
// else, or anything larger than the limits below, is refused with a reason.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace nk::swfview {

inline constexpr qsizetype kMaxPageBytes = 16 * 1024 * 1024;
inline constexpr int kMaxPageSide = 8192;

class PageImage {
public:
    enum class Kind { None, Png, Jpeg };

    static Kind kindOf(const QByteArray& bytes);
    // A null image, with the reason in *error, for bytes it refuses.
    static QImage decode(const QByteArray& bytes, QString* error);
};

}  // namespace nk::swfview
