#pragma once
// The drawable view: one shape in the look of its state (fill with an
// optional gradient, then an outline or one-point edge lines), a background
// image and a state image, following the mouse between its normal, hover
// and pressed looks. Looks are resolved at drawing time: state 1 first, then
// pressed, then hover, then normal; an absent colour or image, or a width of
// exactly 0, falls back to the normal look's. Disabled changes only the
// image. Unflipped (y up). Main thread.

#include "ui/QNImageData.h"
#include "ui/QNView.h"

#include <QColor>
#include <optional>

class QNBaseView : public QNView {
    Q_OBJECT

public:
    explicit QNBaseView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNBaseView() override;

    void initVariable() override;
    void installAllSubviews() override;

    // Look resolvers.
    std::optional<QColor> currentFillColor() const;
    std::optional<QColor> currentStrokeColor() const;
    double currentStrokeWidth() const;
    QNImageDataPtr currentDrawImage() const;
    // (0, 0, scaleWidth, scaleHeight) of the current image, or zero.
    QRectF getShowImageRectangle() const;
    // Where the state image of `imageRect` is drawn (origin rounded to whole points).
    QRectF showImageRectInRectangle(const QRectF& imageRect) const;
    // Where the background image is drawn; empty when it is not drawn.
    QRectF backgroundImageRectInRectangle(const QRectF& imageRect) const;
    // The shape path with the current line width (a subclass may draw another shape).
    virtual QPainterPath stylePath() const;

    bool hitMouseInView() const { return hitPointerInView(nullptr); }
    bool hitTestMousePosition(const QPointF& point) const { return bounds().contains(point); }

    qint64 state() const { return m_state; }
    void setState(qint64 state) { m_state = state; update(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isMouseEnter() const { return m_isMouseEnter; }
    void setIsMouseEnter(bool on) { m_isMouseEnter = on; }
    bool isMouseDown() const { return m_isMouseDown; }
    void setIsMouseDown(bool on) { m_isMouseDown = on; }
    bool isDrawEnter() const { return m_isDrawEnter; }
    void setIsDrawEnter(bool on) { m_isDrawEnter = on; }
    bool isDrawDown() const { return m_isDrawDown; }
    void setIsDrawDown(bool on) { m_isDrawDown = on; }

    double xRadius() const { return m_xRadius; }
    double yRadius() const { return m_yRadius; }
    void setXRadius(double r) { m_xRadius = r; update(); }
    void setYRadius(double r) { m_yRadius = r; update(); }
    bool isDrawFill() const { return m_isDrawFill; }
    void setIsDrawFill(bool on) { m_isDrawFill = on; update(); }
    bool isDrawStroke() const { return m_isDrawStroke; }
    void setIsDrawStroke(bool on) { m_isDrawStroke = on; update(); }
    bool isDrawBackground() const { return isDrawFill(); }
    void setIsDrawBackground(bool on) { setIsDrawFill(on); }

    // Colours: an invalid QColor is "none".
    void setRectFill(const QColor& c) { m_rectFill = c; update(); }
    void setOverFill(const QColor& c) { m_overFill = c; update(); }
    void setDownFill(const QColor& c) { m_downFill = c; update(); }
    void setCheckFill(const QColor& c) { m_checkFill = c; update(); }
    void setRectStroke(const QColor& c) { m_rectStroke = c; update(); }
    void setOverStroke(const QColor& c) { m_overStroke = c; update(); }
    void setDownStroke(const QColor& c) { m_downStroke = c; update(); }
    void setCheckStroke(const QColor& c) { m_checkStroke = c; update(); }
    QColor backgroundColor() const { return m_rectFill; }
    void setBackgroundColor(const QColor& c) { setRectFill(c); }
    void setRectStrokeWidth(double w) { m_rectStrokeWidth = w; strokeChanged(); }
    void setOverStrokeWidth(double w) { m_overStrokeWidth = w; strokeChanged(); }
    void setDownStrokeWidth(double w) { m_downStrokeWidth = w; strokeChanged(); }
    void setCheckStrokeWidth(double w) { m_checkStrokeWidth = w; strokeChanged(); }
    void setGradientStartColor(const QColor& c) { m_gradientStart = c; }
    void setGradientStopColor(const QColor& c) { m_gradientStop = c; }
    void setGradientAngle(double a) { m_gradientAngle = a; }
    void setIsDrawLineTop(bool on) { m_lineTop = on; }
    void setIsDrawLineLeft(bool on) { m_lineLeft = on; }
    void setIsDrawLineRight(bool on) { m_lineRight = on; }
    void setIsDrawLineBottom(bool on) { m_lineBottom = on; }
    void setLineStroke(const QColor& c) { m_lineStroke = c; }

    void setImageNormal(QNImageDataPtr image) { m_imageNormal = std::move(image); update(); }
    QNImageDataPtr imageNormal() const { return m_imageNormal; }
    void setImageEnter(QNImageDataPtr image);
    void setImagePress(QNImageDataPtr image);
    void setImageStateOn(QNImageDataPtr image);
    void setImageDisable(QNImageDataPtr image) { m_imageDisable = std::move(image); }
    void setInsetImageX(double v) { m_insetImageX = v; }
    void setInsetImageY(double v) { m_insetImageY = v; }
    void setIsImageScale(bool on) { m_isImageScale = on; }
    void setIsFixImageScaleMax(bool on) { m_isFixImageScaleMax = on; }
    void setIsDrawBackgroundImage(bool on) { m_isDrawBackgroundImage = on; }
    void setBackgroundImage(QNImageDataPtr image) { m_backgroundImage = std::move(image); }
    // 0 shrink to fit only, 2 never scale, other values fit both ways.
    void setBackgroundScaling(quint32 v) { m_backgroundScaling = v; }
    // 0 centre, 1 top, 2 top left, 3 top right, 4 left, 5 bottom, 6 bottom
    // left, 7 bottom right, 8 right; other values place at (0, 0).
    void setBackgroundAlignment(quint32 v) { m_backgroundAlignment = v; }
    void setIsBackgroundScaleToFit(bool on) { m_isBackgroundScaleToFit = on; }

    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;
    void mouseDown(QMouseEvent* e) override;
    void mouseUp(QMouseEvent* e) override;
    void rightMouseDown(QMouseEvent* e) override;
    void rightMouseUp(QMouseEvent* e) override;

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    virtual void drawRectStyle(QPainter& painter, const QRectF& dirty);
    virtual void drawRectLine(QPainter& painter, const QRectF& dirty);
    virtual void drawRectInfo(QPainter& painter, const QRectF& dirty);
    virtual void drawShowImageInRectangle(QPainter& painter, const QRectF& rect);
    virtual void drawBackgroundImageInRectangle(QPainter& painter, const QRectF& rect);

protected:
    void viewDidHide() override;
    void viewDidUnhide() override;
    void viewDidMoveToWindow() override;
    // Whether the view may draw now: it has a parent and a non-empty bounds.
    bool canDraw() const;

private:
    void strokeChanged() { if (m_isDrawStroke) update(); }

    qint64 m_state = 0;
    bool m_enabled = true;
    bool m_isMouseEnter = false;
    bool m_isMouseDown = false;
    bool m_isDrawEnter = true;
    bool m_isDrawDown = true;
    double m_xRadius = 1.0, m_yRadius = 1.0;
    bool m_isDrawFill = false, m_isDrawStroke = false;
    QColor m_rectFill, m_overFill, m_downFill, m_checkFill;
    QColor m_rectStroke, m_overStroke, m_downStroke, m_checkStroke;
    double m_rectStrokeWidth = 1, m_overStrokeWidth = 1, m_downStrokeWidth = 1, m_checkStrokeWidth = 1;
    QColor m_gradientStart, m_gradientStop;
    double m_gradientAngle = 0;
    bool m_lineTop = false, m_lineLeft = false, m_lineRight = false, m_lineBottom = false;
    QColor m_lineStroke;
    QNImageDataPtr m_imageNormal, m_imageEnter, m_imagePress, m_imageStateOn, m_imageDisable;
    double m_insetImageX = 0, m_insetImageY = 0;
    bool m_isImageScale = false, m_isFixImageScaleMax = false;
    bool m_isDrawBackgroundImage = true;
    QNImageDataPtr m_backgroundImage;
    quint32 m_backgroundScaling = 0, m_backgroundAlignment = 0;
    bool m_isBackgroundScaleToFit = true;
};
