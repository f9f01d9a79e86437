#pragma once
// Desktop-share capture helpers, pure: the coordinate conversions (functions
// of the primary screen's rectangle), the packing of a picture into the
// engine's 24-bit layout (B, G, R; bottom row first; no 0 byte), the fit
// into the largest frame, and the cache write with its rounding to
// multiples of 16. And the platform's capture calls behind one interface.

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <optional>

namespace nk::media {

// y' = (S.y + S.height) - (r.y + r.height), S the primary screen: bottom-left
// to top-left and back.
QRectF flippedScreenBoundsToBounds(const QRectF& r, const QRectF& primary);
// (x, S.height - y - 1); (0, 0) without a screen.
QPointF carbonPointForCocoaPoint(const QPointF& p, const QRectF& primary);

// The largest frame the engine takes.
inline constexpr int kMaxFrameWidth = 3840;
inline constexpr int kMaxFrameHeight = 2160;
// min(1, 3840 / w, 2160 / h) in single precision; a zero side counts as 1.
float fitFactor(QSizeF size);
// (n + 7) / 16 x 16: the nearest multiple of 16.
inline int roundTo16(int n) { return (n + 7) / 16 * 16; }

// The cache the engine pulls from.
struct DesktopCache {
    QSizeF size;
    QByteArray buffer;
};
// Writes a packed frame of w x h into the cache: the size rounded to
// multiples of 16, rows cropped at the right or padded with white, missing
// rows (above the picture) white. The buffer only grows.
void writeCache(const uint8_t* bgr, int w, int h, DesktopCache* cache);
// A white frame of w x h, rounded as the cache write rounds.
void writeWhiteCache(int w, int h, DesktopCache* cache);

// Bitmap and scaling helpers of the capture.
// A zeroed RGBA bitmap of floor(w) x floor(h), rows of width x 4 rounded up
// to 16 bytes; the image alone owns its memory. Null (with the message on
// standard error) when the memory cannot be had.
QImage createBitmapContextWithSize(QSizeF size);
// -1 for no bitmap, -2 for one without memory, else frees it and answers 0.
int releaseBitmapContextData(QImage* bitmap);
// The picture scaled to floor(w x f) x floor(h x f), drawn only when both
// sides exceed 1 (else left blank); null for no picture or f <= 0.
QImage createScaleImageRefWithCGImage(const QImage& image, double factor);
// The same through a bitmap of the picture's own layout.
QImage createScaleImageRefWithCGImage2(const QImage& image, double factor);
// The picture fitted into `maxSize` (never enlarged) with the cursor drawn
// into `cursorRect` (result pixels, origin at the lower left); null for no
// picture.
QImage thumbnailImageWithCGImageRef(const QImage& image, QSizeF maxSize, const QImage& cursor, const QRectF& cursorRect);
// Diagnostic dumps to the log; -1 for no picture, else 0.
int NSLogCGImageDataDescriptions(const QImage& image);
int NSLogCGImageInfoDescriptions(const QImage& image);

}  // namespace nk::media

class VLImageHelper {
public:
    // The picture packed into `buffer` (at least width x height x 3 bytes);
    // nullptr without a buffer or a picture.
    static QByteArray* convertImageToBitmapRGB(const QImage& image, QByteArray* buffer);
};

// The window server's part of desktop sharing. Rectangles and points are
// top-left display coordinates. Main thread.
class DesktopCaptureSource {
public:
    virtual ~DesktopCaptureSource() = default;
    // False outside an X11 session: nothing can be captured.
    virtual bool available() = 0;
    virtual QRect primaryScreenRect() = 0;
    // The screen, or the given part of it; null when it cannot be had.
    virtual QImage captureScreen(const QRect& region) = 0;
    // The window's rectangle; the zero rectangle when the window is gone.
    virtual QRect screenRectWithWindowNumber(uint32_t window) = 0;
    virtual bool isWindowViewable(uint32_t window) = 0;
    virtual QImage captureWindow(uint32_t window) = 0;
    // The cursor picture and where its hot spot lies (top-left display
    // coordinates); a null image when it cannot be had.
    virtual QImage cursorImage(QPoint* topLeft) = 0;
};
