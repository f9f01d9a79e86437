#pragma once
// The drawing tools: one small object per annotation shape, holding its
// geometry and style in the overlay's view points (origin bottom left, y up;
// widths already multiplied by the view scale) and drawing itself with a
// QPainter set up in those terms. The tools know nothing of pages, records
// or the engine: their owners convert.
//
// Every draw saves the painter's state first and restores it afterwards, so
// one tool's settings (a dash pattern, an opacity) never reach the next tool
// drawn with the same painter. A null painter ("no drawing context") draws
// nothing.
//
// Main thread: the overlay builds, draws and tests them there.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

class VexDrawingTool {
public:
    VexDrawingTool() = default;
    VexDrawingTool(const VexDrawingTool&) = delete;
    VexDrawingTool& operator=(const VexDrawingTool&) = delete;
    virtual ~VexDrawingTool() = default;

    virtual void draw(QPainter* painter) = 0;

    double scale() const { return m_scale; }
    void setScale(double value) { m_scale = value; }
    // Handed on by the owner and kept; no tool uses them.
    double offsetX() const { return m_offsetX; }
    void setOffsetX(double value) { m_offsetX = value; }
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double value) { m_offsetY = value; }
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(QSizeF value) { m_viewSize = value; }
    virtual double lineWidth() const { return m_lineWidth; }
    virtual void setLineWidth(double value) { m_lineWidth = value; }
    double lineAlpha() const { return m_lineAlpha; }
    void setLineAlpha(double value) { m_lineAlpha = value; }
    // An invalid colour is "none": strokes then draw in black, the
    // drawing context's own default.
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& value) { m_lineColor = value; }

    // A shape built point by point; the default ignores both.
    virtual void setInitialPoint(QPointF) {}
    virtual void moveFromPoint(QPointF /*from*/, QPointF /*to*/) {}

    // The outline a hit is tested against, and the test; a tool without an
    // outline answers none and no.
    virtual std::optional<QPainterPath> createPathRef() const { return std::nullopt; }
    virtual bool pathContainsPoint(QPointF) const { return false; }

protected:
    QColor strokeColour() const { return m_lineColor.isValid() ? m_lineColor : QColor(Qt::black); }

private:
    double m_scale = 1.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    QSizeF m_viewSize{0, 0};
    double m_lineWidth = 0.0;
    double m_lineAlpha = 0.0;
    QColor m_lineColor;
};

// Freehand pen and highlighter strokes: a path of cubic segments whose
// control points lie on each chord, so the stroke is the polyline through
// its points. Butt ends, mitred corners; lineAlpha is the opacity.
class DrawingPenTools : public VexDrawingTool {
public:
    DrawingPenTools() { setLineWidth(1.0); }

    void draw(QPainter* painter) override;
    void setInitialPoint(QPointF point) override;
    void moveFromPoint(QPointF from, QPointF to) override;
    // The stroke widened to at least 30 points around the path closed back
    // to its figure's start (the closing edge counts as stroke).
    std::optional<QPainterPath> createPathRef() const override;
    // False without elements or while viewSize is not above 1 x 1.
    bool pathContainsPoint(QPointF point) const override;

    const QPainterPath& path() const { return m_path; }
    // The path closed as the hit test sees it: an open last figure gets the
    // edge back to its start. None for a path without elements.
    std::optional<QPainterPath> quartzPath() const;

private:
    QPainterPath m_path;
};

// Text: drawStr rendered at the font's own size, the picture scaled by
// `scale` into a box whose top-left corner is that of drawRect.
class DrawingWordTool : public VexDrawingTool {
public:
    void draw(QPainter* painter) override;
    std::optional<QPainterPath> createPathRef() const override { return std::nullopt; }
    // Inside the text's box: left and bottom edges in, right and top out.
    bool pathContainsPoint(QPointF point) const override;

    QString drawStr() const { return m_drawStr; }
    void setDrawStr(const QString& value) { m_drawStr = value; }
    QFont font() const { return m_font; }
    void setFont(const QFont& value) { m_font = value; }
    QRectF drawRect() const { return m_drawRect; }
    void setDrawRect(const QRectF& value) { m_drawRect = value; }
    QImage drawImage() const { return m_drawImage; }
    void setDrawImage(const QImage& value) { m_drawImage = value; }

    // The natural size of the text in the font (widest line, all lines).
    QSizeF naturalSize(const QString& text) const;
    // Where text of that natural size lands at the tool's scale.
    QRectF destinationBox(QSizeF natural) const;

private:
    QString m_drawStr;
    QFont m_font;
    QRectF m_drawRect;
    QImage m_drawImage;
};

class DrawingLineTool : public VexDrawingTool {
public:
    void draw(QPainter* painter) override;
    void setInitialPoint(QPointF point) override { m_startPoint = point; }
    void moveFromPoint(QPointF, QPointF to) override { m_endPoint = to; }

    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(QPointF value) { m_startPoint = value; }
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(QPointF value) { m_endPoint = value; }

protected:
    QPointF m_startPoint;
    QPointF m_endPoint;
};

// A line with a type: 1 dashed (3 on, 3 off), 2 an arrow head at the end,
// anything else solid.
class DrawingLineExTool : public DrawingLineTool {
public:
    enum : quint8 { kDashed = 1, kArrow = 2 };
    struct ArrowHead {
        QPointF base, wing1, wing2;
    };

    void draw(QPainter* painter) override;
    quint8 lineType() const { return m_lineType; }
    void setLineType(quint8 value) { m_lineType = value; }

    // The open V at `end`: head length and half width d = 8 x scale cut to
    // a whole number, each wing at 45 degrees to the shaft; single precision.
    static ArrowHead arrowHead(QPointF start, QPointF end, double scale);

private:
    quint8 m_lineType = 0;
};

class DrawingRectangleTool : public VexDrawingTool {
public:
    void draw(QPainter* painter) override;
    QRectF rectangle() const { return m_rectangle; }
    void setRectangle(const QRectF& value) { m_rectangle = value; }

protected:
    // The shape stroked: the rectangle, or the ellipse inscribed in it.
    virtual QPainterPath outline() const;

    QRectF m_rectangle;
};

// An ellipse outline in its bounding box; its hit test is the freehand one
// (the outline widened to at least 30 points).
class DrawingCircleTool : public DrawingRectangleTool {
public:
    std::optional<QPainterPath> createPathRef() const override;
    bool pathContainsPoint(QPointF point) const override;

protected:
    QPainterPath outline() const override;
};

// ((x1 + x2) / 2, (y1 + y2) / 2)
QPointF midPoint(QPointF a, QPointF b);
