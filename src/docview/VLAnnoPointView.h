#pragma once
// The two small image views that float over the annotation overlay:
// VLAnnoPointView, another participant's laser pointer, centred on its
// point; VLFreePenView, the pen tip of a freehand stroke arriving step by
// step, its tip at (4, 4) of 32 from the bottom left. Each holds one image
// view that fills it and shows its image scaled to fit, centred. The overlay
// makes, sizes, shows, hides and removes them. Mouse events pass through.
// Main thread.

#include "ui/QNFrameWidget.h"

#include <QImage>

// The image view inside each: the image scaled proportionally, centred.
class VLAnnoImageView final : public QWidget {
    Q_OBJECT

public:
    explicit VLAnnoImageView(QWidget* parent);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// What both views share: the image view over the whole view, passing mouse
// events through, and a point placed at a fraction of the view's size.
class VLAnnoFloatingView : public QNFrameWidget {
    Q_OBJECT

public:
    // The image view takes the new bounds.
    void setFrame(const QRectF& frame) override;
    void setFrameSize(const QSizeF& size) override;
    VLAnnoImageView* imageView() const { return m_imageView; }

protected:
    VLAnnoFloatingView(const QRectF& frame, QWidget* parent, const QImage& image);
    // A missing image keeps the one shown.
    void showImage(const QImage& image);
    // The frame's origin at `point` less (fraction x the size).
    void placeAt(QPointF point, double fraction);

private:
    VLAnnoImageView* m_imageView;
};

class VLAnnoPointView : public VLAnnoFloatingView {
    Q_OBJECT

public:
    enum : quint8 { kNoType = 255, kCross = 0, kArrow = 1 };

    // Shows "userCursor" with pointType 255.
    explicit VLAnnoPointView(const QRectF& frame, QWidget* parent = nullptr);
    // 0 shows the SDK's "cross", 1 its "arrow"; the same type again or
    // another value changes no image (another value is still stored).
    void setAnnoPointType(quint8 type);
    // Centres the view on the point (overlay view points).
    void movePoint(QPointF point);

    quint8 pointType() const { return m_pointType; }
    void setPointType(quint8 type) { m_pointType = type; }

private:
    quint8 m_pointType = kNoType;
};

class VLFreePenView : public VLAnnoFloatingView {
    Q_OBJECT

public:
    // Shows "anno_pen_solid", not highlighting.
    explicit VLFreePenView(const QRectF& frame, QWidget* parent = nullptr);
    // "lightCurSor" for a highlighter stroke, "anno_pen_solid" otherwise;
    // the same flag again changes nothing.
    void setAnnoIsHighlight(bool highlight);
    // Places the pen tip, 4/32 of the size in from the bottom left, on the point.
    void endPoint(QPointF point);

    bool isHighlight() const { return m_isHighlight; }
    void setIsHighlight(bool highlight) { m_isHighlight = highlight; }

private:
    bool m_isHighlight = false;
};
