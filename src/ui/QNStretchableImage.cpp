/*
 * Builds a new image by painting pieces of a source at other sizes. Both public functions work in
 * points, get a transparent canvas from blank with the source's pixel ratio, and leave the
 * conversion to source pixels to drawPiece.
 */
#include "QNStretchableImage.h"

#include <QPainter>

#include <cmath>

namespace {

QImage blank(const QSizeF& size, double ratio) {
    // Rounds up so that a fractional size is fully covered: 10.3 points at ratio 2 need 21 pixels.
    // Negative sizes are raised to 0 below.
    const QSize px(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    QImage out(px.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before blending onto it.
    out.fill(Qt::transparent);
    out.setDevicePixelRatio(ratio);
    return out;
}

// Source rectangles are in points; the image's ratio maps them to pixels.
void drawPiece(QPainter& p, const QImage& image, const QRectF& dst, const QRectF& src) {
    if (dst.width() <= 0 || dst.height() <= 0 || src.width() <= 0 || src.height() <= 0) return;
    const double r = image.devicePixelRatio();
    p.drawImage(dst, image, QRectF(src.x() * r, src.y() * r, src.width() * r, src.height() * r));
}

}  // namespace

QImage QNStretchableImage::stretchableImageWithSize(const QImage& image, const QSizeF& target,
                                                     const QMarginsF& insets) {
    const double ratio = image.isNull() ? 1.0 : image.devicePixelRatio();
    QImage out = blank(target, ratio);
    if (image.isNull() || out.isNull() || target.width() <= 0 || target.height() <= 0) return out;
    const QSizeF s = image.deviceIndependentSize();
    // The arrays hold the start and length of each column and row. A source 30 wide with caps of
    // 10 and a target 100 wide has columns at 0, 10 and 20 in the source and 0, 10 and 90 in the
    // result, so only the middle grows, from 10 to 80.
    const double T = insets.top(), L = insets.left(), B = insets.bottom(), R = insets.right();
    // Rows top to bottom (y down): top cap, middle, bottom cap.
    const double sx[] = {0, L, s.width() - R}, sw[] = {L, s.width() - L - R, R};
    const double sy[] = {0, T, s.height() - B}, sh[] = {T, s.height() - T - B, B};
    const double dx[] = {0, L, target.width() - R}, dw[] = {L, target.width() - L - R, R};
    const double dy[] = {0, T, target.height() - B}, dh[] = {T, target.height() - T - B, B};
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            drawPiece(p, image, QRectF(dx[col], dy[row], dw[col], dh[row]), QRectF(sx[col], sy[row], sw[col], sh[row]));
    return out;
}

QImage QNStretchableImage::stretchableImageWithLeftCapWidth(const QImage& image, float left, float middle,
                                                             float right) {
    const double ratio = image.isNull() ? 1.0 : image.devicePixelRatio();
    // A null source counts as zero high, so the result is a null image too, whereas
    // stretchableImageWithSize returns a transparent one of the target size.
    const QSizeF s = image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
    const float height = float(s.height());
    QImage out = blank(QSizeF(double(left) + middle + right, height), ratio);
    if (image.isNull() || out.isNull() || height <= 0) return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPiece(p, image, QRectF(0, 0, left, height), QRectF(0, 0, left, height));
    // With a source 30 wide and caps of 10, the 10 points between them are scaled to the requested
    // middle width.
    drawPiece(p, image, QRectF(left, 0, middle, height), QRectF(left, 0, s.width() - right - left, height));
    drawPiece(p, image, QRectF(double(left) + middle, 0, right, height), QRectF(s.width() - right, 0, right, height));
    return out;
}
