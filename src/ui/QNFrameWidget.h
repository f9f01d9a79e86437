#pragma once
// The widget side shared by our views and buttons: an AppKit-style frame
// (origin lower-left, y up inside a non-flipped parent) kept in floating
// point and converted to Qt geometry at the boundary, the thirteen mouse
// operations fed from Qt's events, the shared mouse-gate flags, an alpha
// value, and painting in the widget's own unflipped (or flipped) terms.
// Qt delivers the events; each subclass routes them through its own gate.
// Main thread.

#include "ui/QNResponder.h"

#include <QPointer>
#include <QWidget>

class QPainter;

class QNFrameWidget : public QWidget, public QNResponder {
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(double alphaValue READ alphaValue WRITE setAlphaValue)

public:
    explicit QNFrameWidget(const QRectF& frame, QWidget* parent = nullptr);

    QRectF frame() const override { return m_frame; }
    // Refused (unchanged, logged by the geometry guard) for NaN or infinite
    // values; a size change goes through setFrameSize.
    virtual void setFrame(const QRectF& frame);
    // Refused for NaN or infinite values; layoutAllSubviews runs in every case.
    virtual void setFrameSize(const QSizeF& size);
    virtual void setFrameOrigin(const QPointF& origin);
    // (0, 0, frame size) unless set; a bounds origin only moves the drawing.
    QRectF bounds() const { return QRectF(m_boundsOrigin, m_frame.size()); }
    virtual void setBounds(const QRectF& bounds);
    virtual void setBoundsSize(const QSizeF& size);
    virtual void setBoundsOrigin(const QPointF& origin);
    // True: the view measures from its top edge (y down).
    virtual bool isFlipped() const { return false; }
    virtual void layoutAllSubviews() {}

    bool isMouseEnabled() const { return m_isMouseEnabled; }
    virtual void setIsMouseEnabled(bool on) { m_isMouseEnabled = on; }
    bool isCallNextResponder() const { return m_isCallNextResponder; }
    void setIsCallNextResponder(bool on) { m_isCallNextResponder = on; }
    // Held weakly: a destroyed responder reads as absent.
    QObject* callNextResponder() const { return m_callNextResponder.data(); }
    void setCallNextResponder(QObject* responder) { m_callNextResponder = responder; }
    bool isTestWindowActive() const { return m_isTestWindowActive; }
    void setIsTestWindowActive(bool on) { m_isTestWindowActive = on; }
    // Forwarding on and a live responder to forward to.
    bool forwards() const { return m_isCallNextResponder && m_callNextResponder; }
    bool acceptsFirstMouse() const { return forwards() || m_isMouseEnabled; }
    // True without the window test; else only in an active window.
    bool canActionMouseEvents() const;

    double alphaValue() const { return m_alpha; }
    // A window takes it as its opacity; a child through an opacity effect.
    void setAlphaValue(double alpha);

    // The same rectangle measured from the top edge of this view.
    QRectF flippedSubviewRectWithFrameRect(const QRectF& rect) const;
    // A rectangle of this view's coordinates in Qt's widget coordinates.
    QRectF toQt(const QRectF& rect) const;
    QPointF fromQt(const QPointF& point) const;
    // Whether the pointer at `globalPos` (or the cursor without an event)
    // lies over the visible part of the widget.
    bool hitPointerInView(const QEvent* event) const;

    void mouseDown(QMouseEvent* e) override { gate(MouseOp::Down, e); }
    void rightMouseDown(QMouseEvent* e) override { gate(MouseOp::RightDown, e); }
    void otherMouseDown(QMouseEvent* e) override { gate(MouseOp::OtherDown, e); }
    void mouseUp(QMouseEvent* e) override { gate(MouseOp::Up, e); }
    void rightMouseUp(QMouseEvent* e) override { gate(MouseOp::RightUp, e); }
    void otherMouseUp(QMouseEvent* e) override { gate(MouseOp::OtherUp, e); }
    void mouseDragged(QMouseEvent* e) override { gate(MouseOp::Dragged, e); }
    void rightMouseDragged(QMouseEvent* e) override { gate(MouseOp::RightDragged, e); }
    void otherMouseDragged(QMouseEvent* e) override { gate(MouseOp::OtherDragged, e); }
    void mouseMoved(QMouseEvent* e) override { gate(MouseOp::Moved, e); }
    void scrollWheel(QWheelEvent* e) override { gate(MouseOp::ScrollWheel, e); }
    void mouseEntered(QEvent* e) override { gate(MouseOp::Entered, e); }
    void mouseExited(QEvent* e) override { gate(MouseOp::Exited, e); }

    void reapplyFrame() override;
    QWidget* responderWidget() override { return this; }

    // Called with the painter in the view's own coordinates (y up unless
    // flipped); the dirty rectangle is in the same terms.
    virtual void drawRect(QPainter& painter, const QRectF& dirty);
    // Asks for a repaint of the whole view.
    void setNeedsDisplay() { update(); }

    // Draw an image or text upright into `rect` of the view's coordinates.
    void drawImageUpright(QPainter& painter, const QRectF& rect, const QImage& image) const;
    void drawTextUpright(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         const QColor& color, int flags) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Qt notifications in the design's terms.
    virtual void viewDidHide() {}
    virtual void viewDidUnhide() {}
    virtual void viewDidMoveToWindow() {}

    // Every mouse operation above goes through the subclass's gate; the
    // base gate passes it up the responder chain.
    virtual void gate(MouseOp op, QEvent* event) { toNextResponder(op, event); }
    // The responder-chain step: the same operation to the parent.
    void toNextResponder(MouseOp op, QEvent* event) { QNResponder::sendToNextResponder(this, op, event); }

private:
    void applyGeometry();

    QRectF m_frame;
    QPointF m_boundsOrigin;
    bool m_applying = false;
    bool m_isMouseEnabled = true;
    bool m_isCallNextResponder = false;
    bool m_isTestWindowActive = false;
    QPointer<QObject> m_callNextResponder;
    double m_alpha = 1.0;
};
