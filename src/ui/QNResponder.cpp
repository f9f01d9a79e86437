/*
 * Delivers mouse events by hand, either to a given target or to the parent of a widget. Objects
 * that are responders are reached through call(), which picks the handler from the MouseOp. In
 * sendMouse other widgets get a copy of the event through Qt, while sendToNextResponder leaves a
 * plain parent to Qt's own propagation.
 */
#include "QNResponder.h"

#include "ui/QNPointerFollow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

QNResponder* QNResponder::responderOf(QObject* object) { return dynamic_cast<QNResponder*>(object); }

namespace {

void call(QNResponder* r, QNResponder::MouseOp op, QEvent* e) {
    using Op = QNResponder::MouseOp;
    // A view that follows the pointer hears of its entries and exits from
    // QNPointerFollow alone: one passed on to it by a child only asks again.
    if (op == Op::Entered || op == Op::Exited) {
        QWidget* view = r->responderWidget();
        if (view && QNPointerFollow::instance().isFollowed(view)) {
            QNPointerFollow::instance().recheckSoon();
            return;
        }
    }
    // A failed cast gives null, which is passed on to the handler as it is.
    auto* me = dynamic_cast<QMouseEvent*>(e);
    switch (op) {
    case Op::Down: r->mouseDown(me); break;
    case Op::RightDown: r->rightMouseDown(me); break;
    case Op::OtherDown: r->otherMouseDown(me); break;
    case Op::Up: r->mouseUp(me); break;
    case Op::RightUp: r->rightMouseUp(me); break;
    case Op::OtherUp: r->otherMouseUp(me); break;
    case Op::Dragged: r->mouseDragged(me); break;
    case Op::RightDragged: r->rightMouseDragged(me); break;
    case Op::OtherDragged: r->otherMouseDragged(me); break;
    case Op::Moved: r->mouseMoved(me); break;
    case Op::ScrollWheel: r->scrollWheel(dynamic_cast<QWheelEvent*>(e)); break;
    case Op::Entered: r->mouseEntered(e); break;
    case Op::Exited: r->mouseExited(e); break;
    }
}

}  // namespace

void QNResponder::sendMouse(QObject* target, MouseOp op, QEvent* event) {
    if (!target) return;
    if (QNResponder* r = responderOf(target)) {
        call(r, op, event);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || !event) return;
    if (auto* me = dynamic_cast<QMouseEvent*>(event)) {
        // The copy keeps the event's own type, so op plays no part here; the global position stays
        // and the local one is mapped into the receiving widget.
        QMouseEvent copy(me->type(), widget->mapFromGlobal(me->globalPosition()), me->globalPosition(),
                         me->button(), me->buttons(), me->modifiers(), me->pointingDevice());
        QCoreApplication::sendEvent(widget, &copy);
    } else if (auto* we = dynamic_cast<QWheelEvent*>(event)) {
        QWheelEvent copy(widget->mapFromGlobal(we->globalPosition()), we->globalPosition(), we->pixelDelta(),
                         we->angleDelta(), we->buttons(), we->modifiers(), we->phase(), we->inverted());
        QCoreApplication::sendEvent(widget, &copy);
    } else {
        // clone() hands over ownership and sendEvent does not take it, so the copy is freed here.
        std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(widget, copy.get());
    }
}

void QNResponder::sendToNextResponder(QWidget* widget, MouseOp op, QEvent* event) {
    if (!event || !widget) return;
    QWidget* parent = widget->parentWidget();
    if (!parent) return;
    if (QNResponder* r = responderOf(parent)) {
        // Accepted before the call, so that Qt does not also pass the event up to the parent
        // unless the handler ignores it again.
        event->accept();
        call(r, op, event);
        return;
    }
    // A plain Qt parent: Qt passes an ignored press, release or wheel event up.
    event->ignore();
}
