/*
 * Translates the Qt events of one owned window into window-delegate operations. Both constructors
 * lead to adopt, which installs the controller as the window's event filter and then runs
 * windowDidLoad. From then on eventFilter calls the controller's own virtual operations, which a
 * subclass may override and which otherwise forward to the delegate that d() finds.
 */
#include "QNCoreWindowController.h"

#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>


QNCoreWindowController::QNCoreWindowController(QWidget* window, QObject* delegate)
    : m_window(window), m_delegate(delegate) {
    adopt();
}

QNCoreWindowController::QNCoreWindowController(const QString& windowClassName, const QRectF& contentRect,
                                               QObject* delegate)
    : m_window(createWindow(windowClassName, contentRect)), m_delegate(delegate) {
    if (!m_window) return;
    m_windowClassName = windowClassName;
    m_window->setWindowTitle(windowClassName);
    m_window->setWindowOpacity(1.0);
    adopt();
}

QNCoreWindowController::~QNCoreWindowController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
    // Cleared first, so nothing that happens while the window is torn down reaches the delegate.
    m_delegate = nullptr;
    if (m_window) {
        // Deleting a window can still send it events; with the filter removed they no longer enter
        // a controller that is being destroyed.
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

QHash<QString, QNCoreWindowController::WindowFactory>& QNCoreWindowController::windowClasses() {
    static QHash<QString, WindowFactory> classes{
        {QStringLiteral("QNEventWindow"), [](const QRectF&) -> QWidget* { return new QNEventWindow(); }},
        {QStringLiteral("QNMeetingWindow"), [](const QRectF&) -> QWidget* { return new QNMeetingWindow(); }},
    };
    return classes;
}

void QNCoreWindowController::registerWindowClass(const QString& name, WindowFactory factory) {
    windowClasses().insert(name, std::move(factory));
}

QWidget* QNCoreWindowController::createWindow(const QString& name, const QRectF& contentRect) {
    const auto it = windowClasses().constFind(name);
    if (it == windowClasses().constEnd()) return nullptr;
    QWidget* window = (*it)(contentRect);
    if (!window) return nullptr;
    // The built-in factories ignore the rectangle, so it is applied here for every class. Geometry
    // takes whole pixels, while initialFrame below keeps the unrounded values.
    window->setGeometry(contentRect.toRect());
    if (auto* eventWindow = qobject_cast<QNEventWindow*>(window)) eventWindow->initialFrame = contentRect;
    return window;
}

void QNCoreWindowController::adopt() {
    if (!m_window) return;
    m_window->installEventFilter(this);
    // Only constructors call adopt, so a subclass's override of windowDidLoad is not reached from
    // here.
    nk::MainDispatcher::runAndWait([this]() { windowDidLoad(); });
}

QNWindowDelegate* QNCoreWindowController::d() const {
    if (m_delegate.data() == this) return nullptr;  // would ask itself forever
    // A delegate that does not implement QNWindowDelegate gives null and counts as absent, so the
    // default answers apply.
    return dynamic_cast<QNWindowDelegate*>(m_delegate.data());
}

void QNCoreWindowController::zoom() {
    QWidget* w = m_window.data();
    if (!w) return;
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // The frame is settled first because windowShouldZoom is asked about that very frame. Without
    // a screen the current geometry is the proposal, which leaves the window in place unless the
    // delegate chooses another.
    const QRect standard = windowWillUseStandardFrame(w, screen ? screen->availableGeometry() : w->geometry());
    if (!windowShouldZoom(w, standard)) return;
    w->setGeometry(standard);
}

bool QNCoreWindowController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* w = m_window.data();
    if (watched != w) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move: windowDidMove(w); break;
    case QEvent::Resize: windowDidResize(w); break;
    case QEvent::Show: windowDidExpose(w); break;
    case QEvent::WindowActivate:
        // Qt has a single activation state, so key and main change together, key first.
        windowDidBecomeKey(w);
        windowDidBecomeMain(w);
        break;
    case QEvent::WindowDeactivate:
        windowDidResignKey(w);
        windowDidResignMain(w);
        break;
    case QEvent::Close:
        if (!windowShouldClose(w)) {
            // Ignoring the event tells Qt that the window stays open, and returning true keeps it
            // from the window's own closeEvent, which could accept it again. windowWillClose is
            // not called on this path.
            event->ignore();
            return true;
        }
        windowWillClose(w);
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = w->windowState();
        // Only bits that changed count. Going from minimised and full screen to full screen alone
        // reports windowDidDeminiaturize and no full-screen operation, since that bit is set on
        // both sides.
        const auto gained = [&](Qt::WindowState s) { return !(was & s) && (now & s); };
        const auto lost = [&](Qt::WindowState s) { return (was & s) && !(now & s); };
        if (gained(Qt::WindowMinimized)) windowDidMiniaturize(w);
        if (lost(Qt::WindowMinimized)) windowDidDeminiaturize(w);
        if (gained(Qt::WindowFullScreen)) windowDidEnterFullScreen(w);
        if (lost(Qt::WindowFullScreen)) windowDidExitFullScreen(w);
        break;
    }
    default: break;
    }
    // The base returns false, so the window still handles the event itself after the operation has
    // run.
    return QObject::eventFilter(watched, event);
}
