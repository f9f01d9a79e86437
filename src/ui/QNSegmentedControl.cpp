/*
 * Lays out, paints and tracks a row of equal segments. The mouse handlers turn a position into a
 * segment index with hitTestMousePosition and keep it in m_enter (hover), m_down (held) and
 * m_selected, where -1 means none. drawRect paints from the first two and reads the cursor again
 * to choose the image to brighten. Hit testing, fills and images share itemRectAtIndex, so a
 * change to that geometry moves them together; drawRect repeats the same floored width for its
 * outline and dividers.
 */
#include "QNSegmentedControl.h"

#include "ui/QNCoreEventMonitor.h"
#include "ui/QNShapePath.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Angles are y-up degrees and are negated because QPainterPath assumes y down. From 90 to 180
// becomes start -90 and sweep -90, which runs from the top of the circle to its left side.
void addArc(QPainterPath& path, const QPointF& c, double r, double from, double to) {
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -from, -(to - from));
}

}  // namespace

QNSegmentedControl::QNSegmentedControl(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {}

// A control destroyed while a segment is held is still registered with the monitor, so it must be
// taken out here.
QNSegmentedControl::~QNSegmentedControl() { QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this); }

// Segments that remain keep their image and enabled flag; added ones start enabled and without an
// image. The hover, press and selection indices are left alone, which is why drawRect checks its
// two against the count.
void QNSegmentedControl::setSegmentCount(int n) {
    m_segments.resize(std::max(0, n));
    update();
}

void QNSegmentedControl::setImage(int k, const QImage& image) {
    if (k >= 0 && k < segmentCount()) m_segments[k].image = image;
    update();
}

// No repaint is requested, because nothing in drawRect depends on a segment's enabled flag.
void QNSegmentedControl::setEnabled(int k, bool on) {
    if (k >= 0 && k < segmentCount()) m_segments[k].enabled = on;
}

bool QNSegmentedControl::isEnabled(int k) const { return k >= 0 && k < segmentCount() && m_segments[k].enabled; }

QRectF QNSegmentedControl::itemRectAtIndex(int k) const {
    const int n = segmentCount();
    if (k >= n || k < 0) return QRectF();
    const QRectF i = inner();
    if (n == 1) return i;
    // Whole-point widths can leave a strip at the right that belongs to no segment. With bounds
    // 100 wide from 0, the inner width is 98 and three segments get 32 each, starting at 1, 33 and
    // 65; 97 to 99 is left over.
    const double w = std::floor(i.width() / n);
    return QRectF(i.left() + w * k, std::floor(i.top()), w, std::floor(i.height()));
}

int QNSegmentedControl::hitTestMousePosition(const QPointF& p) const {
    for (int k = 0; k < segmentCount(); ++k) {
        // Right and bottom edges are excluded, so a point on a shared edge belongs to the later
        // segment only.
        const QRectF r = itemRectAtIndex(k);
        if (p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom()) return k;
    }
    return -1;
}

QPainterPath QNSegmentedControl::itemBezierPathAtIndex(int k) const {
    const int n = segmentCount();
    if (n == 0 || k >= n || k < 0) return QPainterPath();
    const double r = mRoundRadius;
    if (n == 1) return QNShapePath::roundedRectPath(inner(), r, r);
    // The half-point inset keeps the fill off the dividers. The first segment rounds only its left
    // corners and the last only its right ones, to follow the outline; those between are nearly
    // square.
    const QRectF a = itemRectAtIndex(k).adjusted(0.5, 0.5, -0.5, -0.5);
    const double minX = a.left(), maxX = a.right(), minY = a.top(), maxY = a.bottom();
    QPainterPath path;
    if (k == 0) {
        path.moveTo(maxX, maxY);
        path.lineTo(minX + r, maxY);
        addArc(path, {minX + r, maxY - r}, r, 90, 180);
        path.lineTo(minX, minY + r);
        addArc(path, {minX + r, minY + r}, r, 180, 270);
        path.lineTo(maxX, minY);
    } else if (k == n - 1) {
        path.moveTo(minX, minY);
        path.lineTo(maxX - r, minY);
        addArc(path, {maxX - r, minY + r}, r, 270, 360);
        path.lineTo(maxX, maxY - r);
        addArc(path, {maxX - r, maxY - r}, r, 0, 90);
        path.lineTo(minX, maxY);
    } else {
        return QNShapePath::roundedRectPath(a, 0.5, 0.5);
    }
    path.closeSubpath();
    return path;
}

double QNSegmentedControl::radioOfSize(const QSizeF& image, const QSizeF& target) {
    // A zero side counts as 1 to avoid dividing by zero.
    const double w = image.width() == 0 ? 1 : image.width(), h = image.height() == 0 ? 1 : image.height();
    return std::min(target.width() / w, target.height() / h);
}

QRectF QNSegmentedControl::imageRectAtIndex(int k) const {
    if (k < 0 || k >= segmentCount() || m_segments[k].image.isNull()) return QRectF();
    const QRectF e = itemRectAtIndex(k).adjusted(imageSpace, imageSpace, -imageSpace, -imageSpace);
    // The image is fitted into a square of the smaller side. A 32 by 22 segment with a space of 4
    // leaves 24 by 14, so the side is 14 and a 28 by 14 image is drawn at 14 by 7.
    const double side = std::min(e.width(), e.height());
    const QSizeF size = m_segments[k].image.deviceIndependentSize();
    const double s = radioOfSize(size, QSizeF(side, side));
    const double w = std::floor(size.width() * s), h = std::floor(size.height() * s);
    return QRectF(std::floor(e.left() + e.width() / 2 - w / 2), std::floor(e.top() + e.height() / 2 - h / 2), w, h);
}

QImage QNSegmentedControl::itemImageAtIndex(int k) const {
    if (k < 0 || k >= segmentCount()) return QImage();
    const QImage& image = m_segments[k].image;
    if (image.isNull() || m_down < 0) return image;
    // Brightened while a segment is held: the image over itself in hard
    // light, then colour dodge (Qt has no saturation blend for the third pass).
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    for (const auto mode : {QPainter::CompositionMode_HardLight, QPainter::CompositionMode_ColorDodge}) {
        p.setCompositionMode(mode);
        p.drawImage(0, 0, image);
    }
    return out;
}

QPointF QNSegmentedControl::localPoint(const QEvent* e) const {
    QPointF global = QCursor::pos();
    // A null event makes the cast yield null, so the current cursor position is used; drawRect
    // relies on this.
    if (auto* pe = dynamic_cast<const QSinglePointEvent*>(e)) global = pe->globalPosition();
    return fromQt(mapFromGlobal(global));
}

void QNSegmentedControl::mouseEntered(QEvent* e) {
    if (!m_enabled) return;
    m_enter = hitTestMousePosition(localPoint(e));
    update();
}

void QNSegmentedControl::mouseExited(QEvent*) {
    if (!m_enabled) return;
    m_enter = -1;
    update();
}

void QNSegmentedControl::mouseMoved(QMouseEvent* e) {
    if (!m_enabled) return;
    const int k = hitTestMousePosition(localPoint(e));
    // Over a disabled segment the hover mark is cleared instead of moved.
    if (k >= 0 && !m_segments[k].enabled) {
        m_enter = -1;
        update();
        return;
    }
    if (k != m_enter) {
        m_enter = k;
        update();
    }
}

void QNSegmentedControl::mouseDown(QMouseEvent* e) {
    if (!m_enabled) return;
    const int k = hitTestMousePosition(localPoint(e));
    if (k >= 0 && k < segmentCount()) {
        // Leaves before anything changes, so a disabled segment is neither held nor selected.
        if (!m_segments[k].enabled) return;
        QNCoreEventMonitor::sharedInstance()->addMonitorObject(this);
    }
    if (m_down != k) {
        m_down = k;
        update();
    }
    // A press outside the segments gives -1 and sends nothing. The selection is stored before the
    // action runs, so the handler can read selectedSegment(). m_target becomes null when its
    // object is destroyed, which also stops the action.
    if (m_down >= 0 && m_down < segmentCount()) {
        m_selected = k;
        if (m_target && m_action) m_action(this);
    }
}

void QNSegmentedControl::mouseUp(QMouseEvent*) {
    if (!m_enabled) return;
    QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this);
    m_down = -1;
    update();
}

void QNSegmentedControl::drawRect(QPainter& painter, const QRectF&) {
    if (bounds().isEmpty()) return;
    const int n = segmentCount();
    const QRectF i = inner();
    QPainterPath outline;
    QList<QLineF> dividers;
    if (n <= 1) {
        outline = QNShapePath::roundedRectPath(i, mRoundRadius, mRoundRadius);
    } else {
        const double w = std::floor(i.width() / n);
        // The outline ends where the last segment ends: 96 wide rather than 98 in the case of
        // three segments of 32.
        outline = QNShapePath::roundedRectPath(QRectF(i.left(), i.top(), std::floor(w * n), i.height()), mRoundRadius,
                                               mRoundRadius);
        for (int k = 1; k < n; ++k)
            dividers << QLineF(i.left() + w * k, std::floor(i.height()), i.left() + w * k, std::floor(i.top()));
    }
    painter.fillPath(outline, QColor(236, 236, 236));
    // Painting order matters: the press fill covers the hover fill, images lie over both, and the
    // outline and dividers come last so that no fill hides them.
    if (m_enter >= 0 && m_enter < n) painter.fillPath(itemBezierPathAtIndex(m_enter), mouseEnterColor);
    if (m_down >= 0 && m_down < n) painter.fillPath(itemBezierPathAtIndex(m_down), mouseDownColor);
    const int under = hitTestMousePosition(localPoint(nullptr));
    for (int k = 0; k < n; ++k) {
        const QImage image = k == under ? itemImageAtIndex(k) : m_segments[k].image;
        if (!image.isNull()) drawImageUpright(painter, imageRectAtIndex(k), image);
    }
    QPen pen(Qt::black, 0.5);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(outline, pen);
    painter.setPen(pen);
    painter.drawLines(dividers);
}
