#pragma once
// What the desktop-share family asks of the desktop-capture engine (media
// layer). The capture cache holds the last captured frame, 3 bytes per pixel
// and rows without padding; it is read only while lock() is held, because the
// capture closures fill it on the main thread.

#include "platform/CallSlot.h"

#include <QByteArray>
#include <QSizeF>
#include <cstdint>
#include <mutex>

class DesktopCaptureCalls : public nk::CallSlot<DesktopCaptureCalls> {
public:
    virtual ~DesktopCaptureCalls() = default;

    // Queues (never runs inline) the capture of the next frame into the cache.
    virtual void OnAsCaptureDataPerformFromThreadMode() {}
    virtual std::recursive_mutex& lock() {
        static std::recursive_mutex standIn;
        return standIn;
    }
    // Zero while the cache is empty.
    virtual QSizeF cacheSize() { return {}; }
    // Null while there is no buffer. Valid while lock() is held.
    virtual const QByteArray* cacheBuffer() { return nullptr; }
    // My own share went live: takes the desktop-share room token.
    virtual void OnAsBegin(int64_t userId) { (void)userId; }
    // A share ended: releases the token and empties the cache.
    virtual void OnAsEnd() {}
    virtual int32_t OnAsQueryFps() { return 0; }
};
