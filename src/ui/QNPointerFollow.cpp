#include "ui/QNPointerFollow.h"

#include "ui/QNResponder.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

std::function<QPoint()>& testPointer() {
    static std::function<QPoint()> pointer;
    return pointer;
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

void QNPointerFollow::recheck() {
    m_queued = false;
    if (m_checking) return;
    unfollow(nullptr);
    if (m_followed.empty()) return;
    m_checking = true;
    const QPoint global = testPointer() ? testPointer()() : QCursor::pos();
    QWidget* under = QApplication::widgetAt(global);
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

bool QNPointerFollow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (!m_followed.empty()) recheckSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
