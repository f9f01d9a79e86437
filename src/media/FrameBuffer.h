#pragma once
// A frame-sized byte buffer, or an empty one when memory is short: frame
// paths drop that one frame instead of failing.

#include <QByteArray>
#include <new>

namespace nk::media {

inline QByteArray newFrameBuffer(qsizetype size) {
    try {
        return QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace nk::media
