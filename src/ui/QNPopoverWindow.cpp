/*
 * Shows a content widget in a bubble window beside an anchor and reports its opening and closing
 * through callbacks. presentPopoverFromRect stores the anchor and direction, place() sizes and
 * moves the window, and paintEvent draws the arrow on the side that m_direction names, so layout
 * and drawing depend on the same value. Escape, loss of activation and an inactive application
 * lead to closePopover where configured, and closeEvent then asks popoverShouldClose before going
 * on.
 */
#include "QNPopoverWindow.h"

#include "platform/Compositor.h"
#include "platform/MainDispatcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

QNPopoverWindow::QNPopoverWindow(QWidget* content, bool transient)
    : QWidget(nullptr, (transient ? Qt::Popup : Qt::Tool) | Qt::FramelessWindowHint), m_content(content) {
    // Outside the bubble the window is see-through only where a compositing
    // manager blends it; without one it is filled (see paintEvent).
    if (nk::compositorRuns()) setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    if (content) {
        // The window now owns the content as its child; setParent hides it, hence show().
        content->setParent(this);
        content->show();
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && closesWhenApplicationBecomesInactive && isVisible()) closePopover();
    });
}

QNPopoverWindow::~QNPopoverWindow() {
    if (m_anchor) m_anchor->removeEventFilter(this);
}

// Room for the arrow on the side facing the anchor. With Right and an arrow 12 high, content of
// 200 x 100 gives a window of 212 x 100 with the content at (12, 0).
QMargins QNPopoverWindow::arrowMargins() const {
    const int a = arrowSize.height();
    switch (m_direction) {
    case Right: return QMargins(a, 0, 0, 0);
    case Left: return QMargins(0, 0, a, 0);
    case Below: return QMargins(0, a, 0, 0);
    case Above: return QMargins(0, 0, 0, a);
    default: return QMargins();
    }
}

QSize QNPopoverWindow::contentSize() const { return m_content ? m_content->size() : QSize(); }

void QNPopoverWindow::setContentSize(const QSize& size) {
    if (m_content) m_content->resize(size);
}

void QNPopoverWindow::place() {
    if (!m_anchor || !m_content) return;
    const QMargins m = arrowMargins();
    resize(m_content->size().grownBy(m));
    m_content->move(m.left(), m.top());
    // right() and bottom() of a QRect name its last pixel, hence the + 1 below: a target at x 100
    // with width 50 has right() 149, and the bubble starts at 150.
    const QRect target(m_anchor->mapToGlobal(m_anchorRect.topLeft()), m_anchorRect.size());
    QPoint at;
    switch (m_direction) {
    case Left: at = QPoint(target.left() - width(), target.center().y() - height() / 2); break;
    case Below: at = QPoint(target.center().x() - width() / 2, target.bottom() + 1); break;
    case Above: at = QPoint(target.center().x() - width() / 2, target.top() - height()); break;
    default: at = QPoint(target.right() + 1, target.center().y() - height() / 2); break;
    }
    // The opposite side when the preferred one leaves the anchor's screen.
    if (QScreen* screen = m_anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The new direction is kept and neither test applies to it, so the second pass is the
        // last. That pass is needed because the arrow margin changes sides too.
        if (m_direction == Right && at.x() + width() > area.right()) {
            m_direction = Left;
            return place();
        }
        if (m_direction == Above && at.y() < area.top()) {
            m_direction = Below;
            return place();
        }
    }
    move(at);
}

void QNPopoverWindow::presentPopoverFromRect(const QRect& rect, QWidget* view, quint32 direction,
                                             bool anchorsToPositionView) {
    if (!view) return;
    if (m_anchor) m_anchor->removeEventFilter(this);
    m_anchor = view;
    m_anchorRect = rect;
    m_direction = direction == None ? Right : direction;
    // Lets a window that was closed before report its next closing.
    m_closing = false;
    if (anchorsToPositionView) view->installEventFilter(this);
    place();
    if (popoverWillShow) popoverWillShow();
    // Both settings must be in place before show(), which could otherwise activate the window.
    // setWindowFlag also hides a visible window, and show() brings it back.
    if (!takesFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    show();
    raise();
    if (!takesFocus) return;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void QNPopoverWindow::closePopover() {
    if (isVisible()) close();
}

bool QNPopoverWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_anchor && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) place();
    return QWidget::eventFilter(watched, event);
}

void QNPopoverWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && closesOnEscape) {
        closePopover();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool QNPopoverWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && closesWhenPopoverResignsKey && isVisible()) closePopover();
    return QWidget::event(event);
}

// popoverShouldClose is asked at each close event and can refuse it. m_closing keeps a further
// close event from repeating the will-close and did-close reports.
void QNPopoverWindow::closeEvent(QCloseEvent* event) {
    if (popoverShouldClose && !popoverShouldClose()) {
        event->ignore();
        return;
    }
    if (m_closing) {
        QWidget::closeEvent(event);
        return;
    }
    m_closing = true;
    if (popoverWillClose) popoverWillClose();
    QWidget::closeEvent(event);
    // Reported after the bubble left the screen, on the next turn.
    QPointer<QNPopoverWindow> self(this);
    // The window may be deleted before the posted call runs; the weak pointer then skips the
    // callback.
    nk::MainDispatcher::post(this, [self]() {
        if (self && self->popoverDidClose) self->popoverDidClose();
    });
}

void QNPopoverWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!testAttribute(Qt::WA_TranslucentBackground)) p.fillRect(rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).marginsRemoved(QMarginsF(arrowMargins()));
    QPainterPath bubble;
    bubble.addRoundedRect(body, 6, 6);
    const double half = arrowSize.width() / 2.0;
    QPolygonF arrow;
    const QPointF c = body.center();
    switch (m_direction) {
    case Right: arrow << QPointF(body.left(), c.y() - half) << QPointF(0, c.y()) << QPointF(body.left(), c.y() + half); break;
    case Left: arrow << QPointF(body.right(), c.y() - half) << QPointF(width(), c.y()) << QPointF(body.right(), c.y() + half); break;
    case Below: arrow << QPointF(c.x() - half, body.top()) << QPointF(c.x(), 0) << QPointF(c.x() + half, body.top()); break;
    case Above: arrow << QPointF(c.x() - half, body.bottom()) << QPointF(c.x(), height()) << QPointF(c.x() + half, body.bottom()); break;
    default: break;
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    // Joined into one outline, so the border does not cross the arrow's base. For Right in a
    // window of 212 x 100 the tip is at (0, 50) and the base runs from y 42.5 to 57.5 at x 12.
    bubble = bubble.united(arrowPath);
    p.fillPath(bubble, backgroundColor);
    if (borderWidth > 0 && borderColor.isValid()) p.strokePath(bubble, QPen(borderColor, borderWidth));
}
