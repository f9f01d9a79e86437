#include "ui/QNPointerFollow.h"

#include "ui/QNResponder.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

std::function<QPoint()>& testPointer() {
    static std::function<QPoint()> pointer;
    return pointer;
}

// The widget of this application whose window `window` is, or null.
QWidget* widgetOfWindow(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

}  // namespace

QNPointerFollow& QNPointerFollow::instance() {
    // Lives as long as the process: views of any later application come and
    // go under it, each held weakly.
    static QNPointerFollow* follow = new QNPointerFollow();
    return *follow;
}

QNPointerFollow::QNPointerFollow() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void QNPointerFollow::setPointerForTests(const std::function<QPoint()>& pointer) { testPointer() = pointer; }

void QNPointerFollow::follow(QWidget* view) {
    if (!view || isFollowed(view)) return;
    m_followed.push_back(Followed{view, false});
    recheckSoon();
}

void QNPointerFollow::unfollow(QWidget* view) {
    m_followed.erase(std::remove_if(m_followed.begin(), m_followed.end(),
                                    [view](const Followed& f) { return !f.view || f.view == view; }),
                     m_followed.end());
}

bool QNPointerFollow::isFollowed(const QWidget* view) const {
    return view && std::any_of(m_followed.begin(), m_followed.end(), [view](const Followed& f) { return f.view == view; });
}

void QNPointerFollow::noteInside(const QWidget* view, bool inside) {
    for (Followed& f : m_followed)
        if (f.view == view && f.inside != inside) {
            f.inside = inside;
            recheckSoon();
        }
}

void QNPointerFollow::recheckSoon() {
    if (m_queued) return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] { recheck(); });
}

QPoint QNPointerFollow::pointerPosition() {
    if (testPointer()) return testPointer()();
    if (m_pointer.place == Knowledge::None) {
        m_pointer.global = QCursor::pos();
        m_pointer.place = Knowledge::Position;
    }
    return m_pointer.global;
}

QWidget* QNPointerFollow::widgetUnderPointer(QPoint* global) {
    if (testPointer()) {
        *global = testPointer()();
        return QApplication::widgetAt(*global);
    }
    // The one lookup: where the pointer is, when the events did not say,
    // and the window under it.
    *global = pointerPosition();
    if (m_pointer.place == Knowledge::Position) {
        m_pointer.window = QGuiApplication::topLevelAt(m_pointer.global);
        m_pointer.place = Knowledge::Window;
    }
    QWidget* top = widgetOfWindow(m_pointer.window);
    if (!top) return nullptr;
    // As QApplication::widgetAt: the deepest widget there that takes the
    // mouse, else the window itself; a window letting the mouse through
    // needs the X server's look beneath it.
    if (top->testAttribute(Qt::WA_TransparentForMouseEvents)) return QApplication::widgetAt(*global);
    QWidget* child = top->childAt(top->mapFromGlobal(*global));
    return child ? child : top;
}

void QNPointerFollow::recheck() {
    m_queued = false;
    if (m_checking) return;
    unfollow(nullptr);
    if (m_followed.empty()) return;
    m_checking = true;
    QPoint global;
    QWidget* under = widgetUnderPointer(&global);
    std::vector<QPointer<QWidget>> left, entered;
    for (Followed& f : m_followed) {
        const bool inside = under && f.view->isVisible() && (under == f.view || f.view->isAncestorOf(under));
        if (inside == f.inside) continue;
        f.inside = inside;
        (inside ? entered : left).push_back(f.view);
    }
    // Every leave before any entry: a view entered may look at the one left.
    for (const QPointer<QWidget>& view : left) {
        if (QNResponder* responder = view ? QNResponder::responderOf(view.data()) : nullptr) {
            QEvent leave(QEvent::Leave);
            responder->mouseExited(&leave);
        }
    }
    for (const QPointer<QWidget>& view : entered) {
        if (QNResponder* responder = view ? QNResponder::responderOf(view.data()) : nullptr) {
            const QPointF local = view->mapFromGlobal(QPointF(global));
            QEnterEvent enter(local, view->window()->mapFromGlobal(QPointF(global)), QPointF(global));
            responder->mouseEntered(&enter);
        }
    }
    m_checking = false;
}

void QNPointerFollow::notePointerAt(QWindow* window, const QPointF& global, bool buttonHeld) {
    m_pointer.global = global.toPoint();
    // The X server gives a window the pointer's events while the pointer is
    // over it, unless a grab holds them: a button held since a press (in
    // this window or another), or a pop-up menu's, which gets the events
    // over every window but this application's own. Then another window may
    // lie under the pointer, even one inside whose rectangle the pointer is.
    const QWidget* popup = QApplication::activePopupWidget();
    const bool grabbed = buttonHeld || (popup && popup->windowHandle() != window);
    if (!grabbed && window->geometry().contains(m_pointer.global)) {
        m_pointer.window = window;
        m_pointer.place = Knowledge::Window;
    } else {
        m_pointer.window = nullptr;
        m_pointer.place = Knowledge::Position;
    }
}

bool QNPointerFollow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (watched->isWindowType()) {
        // What the window system said of the pointer, before Qt hands it to
        // the window's widgets (which only ask again).
        auto* window = static_cast<QWindow*>(watched);
        switch (type) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press's own button takes no grab before it is pressed; a
            // release's has let go of it.
            const Qt::MouseButtons held =
                type == QEvent::MouseMove || type == QEvent::MouseButtonRelease ? mouse->buttons() : mouse->buttons() & ~mouse->button();
            notePointerAt(window, mouse->globalPosition(), held != Qt::NoButton);
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            notePointerAt(window, wheel->globalPosition(), wheel->buttons() != Qt::NoButton);
            break;
        }
        case QEvent::Enter: notePointerAt(window, static_cast<QEnterEvent*>(event)->globalPosition(), false); break;
        default:
            // It left a window (perhaps for none of this application's), a
            // window came, went, moved or took the keyboard: where the
            // pointer is and what lies under it is looked up again, once.
            m_pointer.place = Knowledge::None;
            break;
        }
    } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) m_pointer.place = Knowledge::None;
    }
    if (!m_followed.empty()) recheckSoon();
    return QObject::eventFilter(watched, event);
}
