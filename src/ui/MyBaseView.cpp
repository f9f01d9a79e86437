#include "MyBaseView.h"

#include "ui/MyCommonView.h"
#include "ui/QNShapePath.h"

#include <QPainter>

#include <cmath>

namespace {

const char* const kEdgeImages[] = {"SettingPanel-icon-ShadowTop@2x", "SettingPanel-icon-ShadowLeft@2x",
                                   "SettingPanel-icon-ShadowRight@2x", "SettingPanel-icon-ShadowBottom@2x"};
constexpr double kGradientAngle[] = {90, 180, 0, 270};

QPointF unit(const QPointF& v) {
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(0, 0);
}

// The tangent arc of radius r from the current point through `corner`
// towards `towards` (a right-angled corner), in y-up coordinates.
void arcThrough(QPainterPath& path, const QPointF& corner, const QPointF& towards, double r) {
    const QPointF in = unit(path.currentPosition() - corner), out = unit(towards - corner);
    const QPointF start = corner + in * r, end = corner + out * r, centre = corner + (in + out) * r;
    path.lineTo(start);
    if (r <= 0) return;
    const double a0 = std::atan2(start.y() - centre.y(), start.x() - centre.x()) * 180 / M_PI;
    double sweep = std::atan2(end.y() - centre.y(), end.x() - centre.x()) * 180 / M_PI - a0;
    while (sweep > 180) sweep -= 360;
    while (sweep < -180) sweep += 360;
    path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -a0, -sweep);
}

}  // namespace

MyBaseView::MyBaseView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    MyBaseView::initVariable();
}

void MyBaseView::initVariable() {
    QNBaseView::initVariable();
    for (int e = 0; e < 4; ++e) {
        m_shadow[e] = false;
        m_size[e] = xRadius();
        m_colour[e] = QColor();
        m_image[e] = nullptr;
    }
    m_radius[Top] = m_radius[Bottom] = xRadius();
    m_radius[Left] = m_radius[Right] = yRadius();
    m_imageMode = false;
}

QRectF MyBaseView::shadowBand(Edge e) const {
    const QRectF b = bounds();
    const double s = m_size[e];
    switch (e) {
    case Top: return QRectF(b.left(), b.bottom() - s, b.width(), s);
    case Left: return QRectF(b.left(), b.top(), s, b.height());
    case Right: return QRectF(b.right() - s, b.top(), s, b.height());
    default: return QRectF(b.left(), b.top(), b.width(), s);
    }
}

QPainterPath MyBaseView::shadowBandPath(Edge e) const {
    const QRectF R = shadowBand(e);
    const double r = m_radius[e];
    // y up: top() is the minimum y, bottom() the maximum.
    const double minX = R.left(), maxX = R.right(), minY = R.top(), maxY = R.bottom();
    QPainterPath path;
    switch (e) {
    case Top:
        path.moveTo(minX, minY);
        arcThrough(path, {minX, maxY}, {minX + r, maxY}, r);
        arcThrough(path, {maxX, maxY}, {maxX, maxY - r}, r);
        path.lineTo(maxX, minY);
        break;
    case Left:
        path.moveTo(maxX, minY);
        arcThrough(path, {minX, minY}, {minX, minY + r}, r);
        arcThrough(path, {minX, maxY}, {minX + r, maxY}, r);
        path.lineTo(maxX, maxY);
        break;
    case Right:
        path.moveTo(minX, maxY);
        arcThrough(path, {maxX, maxY}, {maxX, maxY - r}, r);
        arcThrough(path, {maxX, minY}, {maxX - r, minY}, r);
        path.lineTo(minX, minY);
        break;
    case Bottom:
        path.moveTo(maxX, maxY);
        arcThrough(path, {maxX, minY}, {maxX - r, minY}, r);
        arcThrough(path, {minX, minY}, {minX, minY + r}, r);
        path.lineTo(minX, maxY);
        break;
    }
    path.closeSubpath();
    return path;
}

QList<QPointF> MyBaseView::tileOrigins(Edge e) {
    if (!m_image[e]) m_image[e] = MyCommonView::imageWithName(QString::fromUtf8(kEdgeImages[e]), QStringLiteral("png"));
    QList<QPointF> out;
    const QNImageDataPtr& image = m_image[e];
    if (!image || !image->hasImage()) return out;
    const double tw = image->scaleWidth, th = image->scaleHeight;
    const QRectF b = bounds();
    // The loops compare with the width and height of the bounds, as the
    // tiles advance from the bottom-left; a zero advancing side draws nothing.
    if (e == Top || e == Bottom) {
        if (tw <= 0) return out;
        const double y = e == Top ? b.bottom() - th : b.top();
        for (double x = b.left(); x < b.width(); x += tw) out.append(QPointF(x, y));
    } else {
        if (th <= 0) return out;
        const double x = e == Left ? b.left() : b.right() - tw;
        for (double y = b.top(); y < b.height(); y += th) out.append(QPointF(x, y));
    }
    return out;
}

void MyBaseView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNBaseView::drawRect(painter, dirty);
    if (!(m_shadow[Top] || m_shadow[Left] || m_shadow[Right] || m_shadow[Bottom])) return;
    if (m_imageMode) drawRectShadowImage(painter);
    else drawRectShadowLine(painter);
}

void MyBaseView::drawRectShadowLine(QPainter& painter) {
    if (bounds().isEmpty()) return;
    const QColor end = backgroundColor().isValid() ? backgroundColor() : QColor(Qt::white);
    for (int e = 0; e < 4; ++e) {
        if (!m_shadow[e] || !m_colour[e].isValid()) continue;
        QNShapePath::drawGradient(painter, shadowBandPath(Edge(e)), m_colour[e], end, kGradientAngle[e]);
    }
}

void MyBaseView::drawRectShadowImage(QPainter& painter) {
    if (bounds().isEmpty()) return;
    painter.save();
    painter.setClipRect(bounds());
    for (int e = 0; e < 4; ++e) {
        if (!m_shadow[e]) continue;
        for (const QPointF& origin : tileOrigins(Edge(e))) {
            const QNImageDataPtr& image = m_image[e];
            drawImageUpright(painter, QRectF(origin, QSizeF(image->scaleWidth, image->scaleHeight)), image->imageData);
        }
    }
    painter.restore();
}
