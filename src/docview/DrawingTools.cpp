/*
 * Draws the annotation shapes and decides whether a point hits them. Stroked shapes share one pen
 * recipe and draw inside a guard that restores the painter. Pen and ellipse hits widen the shape's
 * path into a filled outline and ask whether it contains the point, while text hits use the box
 * the text is drawn into. The line and rectangle tools keep the base class's answer of no hit.
 */
#include "docview/DrawingTools.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace {

// The hit outline is at least this wide, so a thin stroke is hit 15 points
// to either side.
constexpr double kHitWidth = 30.0;
// Qt measures the miter limit from the join point in pen widths, half of
// the ratio a stroke's diagonal limit of 10 gives.
constexpr double kMiterLimit = 5.0;

// The painter's state for the length of one draw.
class SavedState {
public:
    // Needs a painter that is not null, so each draw checks for that before creating the guard.
    explicit SavedState(QPainter* painter) : m_painter(painter) { m_painter->save(); }
    ~SavedState() { m_painter->restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter* m_painter;
};

QPen strokePen(const QColor& colour, double width) {
    QPen pen(colour);
    // A width of 0 gives Qt's cosmetic pen, which still draws a line one pixel wide.
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(kMiterLimit);
    return pen;
}

QPainterPath outlineOf(const QPainterPath& path, double lineWidth) {
    QPainterPathStroker stroker;
    // A 6-point stroke is tested as 30 points wide; a 40-point one stays at 40 and is hit 20
    // points to either side.
    stroker.setWidth(std::max(lineWidth, kHitWidth));
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(kMiterLimit);
    QPainterPath outline = stroker.createStroke(path);
    // The outline overlaps itself where a stroke crosses its own track. The odd-even rule would
    // leave holes at those crossings.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

bool viewSizeAllowsHits(QSizeF size) { return size.width() > 1.0 && size.height() > 1.0; }

}  // namespace

QPointF midPoint(QPointF a, QPointF b) { return QPointF((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); }

// ---- DrawingPenTools ---------------------------------------------------------

void DrawingPenTools::setInitialPoint(QPointF point) { m_path.moveTo(point); }

void DrawingPenTools::moveFromPoint(QPointF from, QPointF to) {
    if (m_path.elementCount() == 0) m_path.moveTo(from);
    // The segment starts at the path's current end; `from` serves just as a control point. The
    // stroke therefore follows its points exactly when each `from` equals the previous `to`.
    m_path.cubicTo(from, midPoint(from, to), to);
}

void DrawingPenTools::draw(QPainter* painter) {
    if (!painter) return;
    SavedState saved(painter);
    painter->setPen(strokePen(strokeColour(), lineWidth()));
    painter->setBrush(Qt::NoBrush);
    // lineAlpha starts at 0, so a stroke stays invisible until the owner sets it.
    painter->setOpacity(lineAlpha());
    painter->drawPath(m_path);
}

std::optional<QPainterPath> DrawingPenTools::quartzPath() const {
    if (m_path.elementCount() == 0) return std::nullopt;
    // Closing works on a copy, so the drawn stroke stays open.
    QPainterPath closed = m_path;
    // QPainterPath has no close element of its own: a figure ends closed when
    // its last point is back at its start.
    const int last = closed.elementCount() - 1;
    // Walks back to the moveTo that began the last figure; earlier figures are left as they are.
    // For (0, 0), (10, 0), (10, 10) the edge from (10, 10) to (0, 0) is added. A figure of a
    // single point gets no edge.
    int start = last;
    while (start > 0 && !closed.elementAt(start).isMoveTo()) --start;
    if (last > start && QPointF(closed.elementAt(last)) != QPointF(closed.elementAt(start))) closed.closeSubpath();
    return closed;
}

std::optional<QPainterPath> DrawingPenTools::createPathRef() const {
    const auto path = quartzPath();
    if (!path) return std::nullopt;
    return outlineOf(*path, lineWidth());
}

bool DrawingPenTools::pathContainsPoint(QPointF point) const {
    const auto outline = createPathRef();
    if (!outline || !viewSizeAllowsHits(viewSize())) return false;
    return outline->contains(point);
}

// ---- DrawingWordTool -----------------------------------------------------------

QSizeF DrawingWordTool::naturalSize(const QString& text) const { return QFontMetricsF(m_font).size(0, text); }

QRectF DrawingWordTool::destinationBox(QSizeF natural) const {
    const QSizeF scaled = natural * scale();
    // In y-up terms the upper edge is y + height, and the box hangs from it. A drawRect of (10,
    // 20, 100, 50) and natural size 40 x 16 at scale 2 give a box 80 x 32 at y = 20 + 50 - 32 =
    // 38, with its upper edge at 70 like the rectangle's.
    return QRectF(m_drawRect.x(), m_drawRect.y() + m_drawRect.height() - scaled.height(), scaled.width(),
                  scaled.height());
}

void DrawingWordTool::draw(QPainter* painter) {
    if (!painter || m_drawStr.isEmpty()) return;
    const QSizeF natural = naturalSize(m_drawStr);
    if (!(natural.width() > 1.0 && natural.height() > 1.0)) return;
    // Rounded up so that a fractional last column or row still has pixels.
    QImage picture(int(std::ceil(natural.width())), int(std::ceil(natural.height())),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is drawn from.
        QPainter text(&picture);
        text.setRenderHint(QPainter::TextAntialiasing);
        text.setFont(m_font);
        text.setPen(strokeColour());
        text.drawText(QRectF(QPointF(0, 0), natural), Qt::AlignLeft | Qt::AlignTop, m_drawStr);
    }
    const QRectF box = destinationBox(natural);
    SavedState saved(painter);
    painter->setOpacity(1.0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The overlay's painter is y up: the picture is drawn upright.
    painter->translate(box.x(), box.y() + box.height());
    // The origin now sits on the box's upper edge, so after the flip the picture's rows run
    // downwards from it.
    painter->scale(1, -1);
    painter->drawImage(QRectF(0, 0, box.width(), box.height()), picture);
}

bool DrawingWordTool::pathContainsPoint(QPointF point) const {
    // A null string is measured as one space and can still be hit, although draw() shows nothing
    // for it.
    const QSizeF natural = QFontMetricsF(m_font).size(0, m_drawStr.isNull() ? QStringLiteral(" ") : m_drawStr);
    const QRectF box = destinationBox(natural);
    // With y up, QRectF's top() is the lower edge on screen, hence the inclusive test there.
    return point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() && point.y() < box.bottom();
}

// ---- Lines -------------------------------------------------------------------------

void DrawingLineTool::draw(QPainter* painter) {
    // Replaces the alpha the owner set, and the new value stays on the tool even when there is no
    // painter.
    setLineAlpha(1.0);
    if (!painter) return;
    SavedState saved(painter);
    painter->setPen(strokePen(strokeColour(), lineWidth()));
    painter->setOpacity(lineAlpha());
    painter->drawLine(m_startPoint, m_endPoint);
}

DrawingLineExTool::ArrowHead DrawingLineExTool::arrowHead(QPointF start, QPointF end, double scale) {
    // For a shaft from (0, 0) to (100, 0) at scale 1, d is 8, the base is (92, 0) and the wings
    // are (92, -8) and (92, 8). Scale 1.3 gives 10.4, cut to 10. If start and end coincide, atan2
    // yields 0 and the head points right.
    const float d = float(std::trunc(8.0 * scale));
    const double theta = std::atan2(end.y() - start.y(), end.x() - start.x()) + M_PI;
    const float bx = float(end.x() + d * std::cos(theta)), by = float(end.y() + d * std::sin(theta));
    const double phi = theta + M_PI / 2;
    const float wx = float(d * std::cos(phi)), wy = float(d * std::sin(phi));
    return ArrowHead{QPointF(bx, by), QPointF(float(bx + wx), float(by + wy)), QPointF(float(bx - wx), float(by - wy))};
}

void DrawingLineExTool::draw(QPainter* painter) {
    setLineAlpha(1.0);
    if (!painter) return;
    SavedState saved(painter);
    QPen pen = strokePen(strokeColour(), lineWidth());
    // The width check avoids dividing by zero. At width 2 the pattern is 1.5 pen widths, which is
    // 3 points.
    if (m_lineType == kDashed && lineWidth() > 0) {
        // Qt counts dashes in pen widths; the pattern is 3 points on, 3 off.
        pen.setDashPattern({3.0 / lineWidth(), 3.0 / lineWidth()});
        pen.setDashOffset(0);
    }
    painter->setPen(pen);
    painter->setOpacity(lineAlpha());
    QPainterPath path;
    if (m_lineType == kArrow) {
        const QPointF end(float(m_endPoint.x()), float(m_endPoint.y()));
        const ArrowHead head = arrowHead(m_startPoint, m_endPoint, scale());
        // Each wing is a figure of its own ending at the tip, so no mitre join forms between wings
        // and shaft.
        path.moveTo(head.wing1);
        path.lineTo(end);
        path.moveTo(head.wing2);
        path.lineTo(end);
    }
    path.moveTo(m_startPoint);
    path.lineTo(m_endPoint);
    painter->drawPath(path);
}

// ---- Rectangle and ellipse -----------------------------------------------------------

void DrawingRectangleTool::draw(QPainter* painter) {
    setLineAlpha(1.0);
    if (!painter) return;
    SavedState saved(painter);
    painter->setPen(strokePen(strokeColour(), lineWidth()));
    painter->setBrush(Qt::NoBrush);
    painter->setOpacity(lineAlpha());
    painter->drawPath(outline());
}

QPainterPath DrawingRectangleTool::outline() const {
    QPainterPath path;
    // Negative sizes are turned round: (50, 50, -20, -10) becomes (30, 40, 20, 10).
    path.addRect(m_rectangle.normalized());
    return path;
}

QPainterPath DrawingCircleTool::outline() const {
    QPainterPath path;
    path.addEllipse(m_rectangle.normalized());
    return path;
}

std::optional<QPainterPath> DrawingCircleTool::createPathRef() const {
    // A view of exactly 1 x 1 gets an outline here but no hits, because pathContainsPoint needs
    // more than 1 each way.
    if (!(viewSize().width() >= 1.0 && viewSize().height() >= 1.0)) return std::nullopt;
    // Just the ring counts: a circle of radius 50 with a thin line is hit from about radius 35 to
    // 65, not at its centre.
    return outlineOf(outline(), lineWidth());
}

bool DrawingCircleTool::pathContainsPoint(QPointF point) const {
    const auto outline = createPathRef();
    if (!outline || !viewSizeAllowsHits(viewSize())) return false;
    return outline->contains(point);
}
