/*
 * Offers a window's key and mouse events to its controllers before the widget they are meant for.
 * An application-wide filter passes them through eventFilter to offer, where an answer of true
 * ends the event there; keys nobody took come up later to keyPressEvent and keyReleaseEvent. Mouse
 * moves also restart the timer that blanks the cursor, with m_cursorHidden as the state shared by
 * showing and hiding. For a window kept above another, setWindowLevel has to come before
 * setLevelParent, which reads the level, and showEvent renews the link.
 */
#include "QNEventWindow.h"

#include "platform/Log.h"
#include "platform/ModalDepth.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

QNEventWindow::QNEventWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    initialFrame = QRectF(geometry());
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(2000);
    connect(&m_hideTimer, &QTimer::timeout, this, [this]() {
        // Default mode only: a modal dialog or a menu holds it back.
        if (nk::ModalDepth::instance()->isModal()) {
            // start(100) also replaces the timer's interval, which is why setMouseShow passes its
            // 2000 again instead of calling a plain start().
            m_hideTimer.start(100);
            return;
        }
        setMouseHide();
    });
    // Installed on the application, the filter sees events of other windows too; eventFilter sorts
    // them out by window().
    qApp->installEventFilter(this);
}

QNEventWindow::~QNEventWindow() {
    fullDelegate = nullptr;
    closeDelegate = nullptr;
    m_keyController = nullptr;
    mouseController = nullptr;
    // The override cursor belongs to the whole application: left in place, it would stay blank
    // after this window is gone.
    if (m_cursorHidden) QGuiApplication::restoreOverrideCursor();
    LQSDK_LOG(QStringLiteral("%1 is delloc").arg(QLatin1String(metaObject()->className())));
}

void QNEventWindow::handleKeyEvents(QNMeetingWindowKeyEventDelegate* controller) {
    m_handleKeyEvents = true;
    m_keyController = controller;
}

void QNEventWindow::toggleFullScreen(QObject* sender) {
    // Told first, so the delegate still finds the old window state and geometry.
    if (fullDelegate) fullDelegate->toggleFullScreen(sender, this);
    if (isFullScreen()) showNormal();
    else showFullScreen();
}

void QNEventWindow::windowWillClose() {
    if (m_notifiedClosing) return;
    // Set before the call, so a delegate that comes back here returns at once. Nothing resets it:
    // the notice is given once in the window's life, not once per close.
    m_notifiedClosing = true;
    if (closeDelegate) closeDelegate->willCloseWindow(this);
}

void QNEventWindow::setMouseShow() {
    // Qt stacks override cursors. The flag pairs one restore with one set, so repeated calls don't
    // pop a cursor that other code has pushed.
    if (m_cursorHidden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    }
    m_hideTimer.start(2000);
}

void QNEventWindow::setMouseHide() {
    // With the pointer outside the frame nothing is hidden and the timer is not restarted; the
    // next mouse move over the window arms it again.
    if (m_cursorHidden || !frameGeometry().contains(QCursor::pos())) return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    m_cursorHidden = true;
}

bool QNEventWindow::offer(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!m_handleKeyEvents || !m_keyController) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Press and release of a modifier alone both go to theFlagsChanged, so the controller has
        // to tell them apart by the event's type.
        const bool modifierOnly = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control ||
                                  key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
        if (modifierOnly) return m_keyController->theFlagsChanged(key);
        return event->type() == QEvent::KeyPress ? m_keyController->theKeyDown(key) : m_keyController->theKeyUp(key);
    }
    default: break;
    }
    if (!mouseController) return false;
    switch (event->type()) {
    case QEvent::Enter: return mouseController->theMouseEntered(event);
    case QEvent::Leave: return mouseController->theMouseExited(event);
    case QEvent::Wheel: return mouseController->theScrollWheel(static_cast<QWheelEvent*>(event));
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // During a move the held buttons are in buttons(), not button(). With left and right both
        // held, the move counts as a left drag.
        if (me->buttons() & Qt::LeftButton) return mouseController->theMouseDragged(me);
        if (me->buttons() & Qt::RightButton) return mouseController->theRightMouseDragged(me);
        return mouseController->theMouseMove(me);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool down = event->type() == QEvent::MouseButtonPress;
        if (me->button() == Qt::LeftButton) return down ? mouseController->theMouseDown(me) : mouseController->theMouseUp(me);
        if (me->button() == Qt::RightButton)
            return down ? mouseController->theRightMouseDown(me) : mouseController->theRightMouseUp(me);
        // Middle and extra buttons are not offered and go on to the widget.
        return false;
    }
    default: return false;
    }
}

bool QNEventWindow::eventFilter(QObject* watched, QEvent* event) {
    // The parent hidden by the program (not minimised by the window
    // manager, which takes its transients along itself): this window goes too.
    if (watched == m_levelParent.data() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
        hide();
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each event once, at the first widget of this window it is sent to
    // (Qt passes an unaccepted event on to the parents with the same object).
    if (widget && widget->window() == this) {
        if (event->type() == QEvent::MouseMove && m_willHideMouse) setMouseShow();
        // An address alone doesn't identify an event, since a later one can reuse it. A press with
        // stamp 500 and a release with stamp 580 at the same address differ in type and stamp, so
        // both are offered; the same press passed up to a parent matches on all three and is
        // skipped.
        const quint64 stamp = event->isInputEvent() ? static_cast<QInputEvent*>(event)->timestamp() : 0;
        const bool propagated = event->isInputEvent() && m_lastOffered == event &&
                                m_lastType == event->type() && m_lastStamp == stamp;
        if (!propagated) {
            // Kept for comparison and never dereferenced: the event may be long gone by the next
            // call.
            m_lastOffered = event;
            m_lastType = event->type();
            m_lastStamp = stamp;
            if (offer(event)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QNEventWindow::centreOn(const QWidget* parent) {
    QRect area;
    if (parent && parent->window()) area = parent->window()->frameGeometry();
    // Reached without a parent, or when its window has no area yet: the screen's available area
    // serves instead.
    if (area.isEmpty()) {
        QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    }
    if (area.isEmpty()) return;
    // On a 1920x1080 area at 0,0 the centre is (959, 539), so a 400x300 window goes to (759, 389).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void QNEventWindow::setWindowLevel(int level) {
    m_windowLevel = level;
    const Qt::WindowType type = level >= 1 ? Qt::Dialog : Qt::Window;
    // Changing the flags hides a visible window and can renew its native one, so an unchanged type
    // is left alone. The mask swaps the type bits and keeps hints such as a frameless border.
    if (windowType() != type) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
}

void QNEventWindow::setLevelParent(QWidget* parent) {
    // Below level 1 a given parent counts as null, which clears an earlier link.
    QWidget* top = parent && m_windowLevel >= 1 ? parent->window() : nullptr;
    // A widget inside this window resolves to the window itself, which cannot be its own transient
    // parent.
    if (top == this) top = nullptr;
    if (m_levelParent && m_levelParent != top) m_levelParent->removeEventFilter(this);
    m_levelParent = top;
    if (top) top->installEventFilter(this);
    applyLevelParent();
}

void QNEventWindow::applyLevelParent() {
    QWidget* top = m_levelParent.data();
    // Both native windows must exist for the link.
    if (top) top->winId();
    winId();
    if (QWindow* handle = windowHandle()) handle->setTransientParent(top ? top->windowHandle() : nullptr);
}

void QNEventWindow::showEvent(QShowEvent* event) {
    // Sent before the native window is mapped: the window manager learns the
    // parent before it places and stacks the window.
    if (m_levelParent) applyLevelParent();
    QWidget::showEvent(event);
}

void QNEventWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close arrives as a spontaneous event.
    if (!m_userClosable && event->spontaneous()) {
        event->ignore();
        return;
    }
    // Asked after the refusal above, so a close that is refused anyway raises no question. Without
    // a function set, the window closes.
    if (windowShouldClose && !windowShouldClose()) {
        event->ignore();
        return;
    }
    // Runs when both checks have passed, so the handler doesn't hear of a refused close.
    if (windowWillCloseHandler) windowWillCloseHandler();
    QWidget::closeEvent(event);
}

bool QNEventWindow::handsKeysToDelegate() const {
    // Tested first, which spares a settings lookup per key while no controller was ever
    // registered.
    if (!m_handleKeyEvents) return false;
    // Written by hand in the settings file: "YES"/"NO" as well as "true"/"1".
    const QString value = nk::UserDefaults::standard().stringForKey(QLatin1String(kHandleKeyEventsKey)).trimmed();
    return value.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 ||
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

void QNEventWindow::keyPressEvent(QKeyEvent* event) {
    // Without the delegate, Qt's handler ignores the key so that it can travel on. With it, the
    // key ends here even if delegateKeyDown is empty.
    if (!handsKeysToDelegate()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (delegateKeyDown) delegateKeyDown(event);
}

void QNEventWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!handsKeysToDelegate()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (delegateKeyUp) delegateKeyUp(event);
}
