#pragma once
// The responder side shared by our views and buttons: the thirteen mouse
// operations as virtual members, and the AppKit-style frame every view keeps
// (origin lower-left, y up inside a non-flipped parent). Qt delivers the
// events; each class routes them through its own gate. An event argument may
// be null (a hover re-test sends none). Main thread.

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QRectF>

class QWidget;

class QNResponder {
public:
    enum class MouseOp {
        Down, RightDown, OtherDown, Up, RightUp, OtherUp, Dragged, RightDragged, OtherDragged,
        Moved, ScrollWheel, Entered, Exited,
    };

    virtual ~QNResponder() = default;

    virtual void mouseDown(QMouseEvent*) {}
    virtual void rightMouseDown(QMouseEvent*) {}
    virtual void otherMouseDown(QMouseEvent*) {}
    virtual void mouseUp(QMouseEvent*) {}
    virtual void rightMouseUp(QMouseEvent*) {}
    virtual void otherMouseUp(QMouseEvent*) {}
    virtual void mouseDragged(QMouseEvent*) {}
    virtual void rightMouseDragged(QMouseEvent*) {}
    virtual void otherMouseDragged(QMouseEvent*) {}
    virtual void mouseMoved(QMouseEvent*) {}
    virtual void scrollWheel(QWheelEvent*) {}
    virtual void mouseEntered(QEvent*) {}
    virtual void mouseExited(QEvent*) {}

    // The frame in the parent's coordinates (y up unless the parent is flipped).
    virtual QRectF frame() const = 0;
    // Places the widget again from its frame (after the parent's height changed).
    virtual void reapplyFrame() = 0;
    virtual QWidget* responderWidget() = 0;

    // Sends `op` with `event` to `target`: a responder gets the operation
    // itself; another widget gets a copy of the event mapped to it.
    static void sendMouse(QObject* target, MouseOp op, QEvent* event);
    // The next responder of `widget`: its parent widget. Null events go
    // nowhere; a responder parent gets the operation; for a plain parent the
    // event is ignored so that Qt passes it up.
    static void sendToNextResponder(QWidget* widget, MouseOp op, QEvent* event);
    // The responder behind a widget or object, or null.
    static QNResponder* responderOf(QObject* object);
};
