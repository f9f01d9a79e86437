#pragma once
// The window of the login window, the alerts and the main meeting window: a
// top-level widget whose key and mouse events are first offered to a key
// controller and a mouse controller, which may consume them before any view
// sees them; a full-screen delegate told before each toggle; a close
// delegate told once; and a cursor that can hide itself after 2 s without
// movement over the window. Controllers and delegates are held weakly by
// the owner's contract (they clear themselves before they go). Main thread.

#include <QEvent>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QNEventWindow;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class QNFullScreenWindowDelegate {
public:
    virtual ~QNFullScreenWindowDelegate() = default;
    virtual void toggleFullScreen(QObject* sender, QNEventWindow* window) = 0;
};

class QNMeetingWindowCloseDelegate {
public:
    virtual ~QNMeetingWindowCloseDelegate() = default;
    virtual void willCloseWindow(QNEventWindow* window) = 0;
};

// Each answer true consumes the event.
class QNMeetingWindowKeyEventDelegate {
public:
    virtual ~QNMeetingWindowKeyEventDelegate() = default;
    virtual bool theKeyDown(QKeyEvent*) { return false; }
    virtual bool theKeyUp(QKeyEvent*) { return false; }
    virtual bool theFlagsChanged(QKeyEvent*) { return false; }
};

class QNMeetingWindowMouseEventDelegate {
public:
    virtual ~QNMeetingWindowMouseEventDelegate() = default;
    virtual bool theMouseEntered(QEvent*) { return false; }
    virtual bool theMouseExited(QEvent*) { return false; }
    virtual bool theMouseMove(QMouseEvent*) { return false; }
    virtual bool theMouseDown(QMouseEvent*) { return false; }
    virtual bool theMouseUp(QMouseEvent*) { return false; }
    virtual bool theMouseDragged(QMouseEvent*) { return false; }
    virtual bool theRightMouseDown(QMouseEvent*) { return false; }
    virtual bool theRightMouseUp(QMouseEvent*) { return false; }
    virtual bool theRightMouseDragged(QMouseEvent*) { return false; }
    virtual bool theScrollWheel(QWheelEvent*) { return false; }
};

class QNEventWindow : public QWidget {
    Q_OBJECT

public:
    // User default (read only; absent is off): together with the key
    // controller's switch, hands the keys that no view took to the window's
    // delegate.
    static constexpr const char* kHandleKeyEventsKey = "handleKeyEvents";

    explicit QNEventWindow(QWidget* parent = nullptr);
    ~QNEventWindow() override;

    // Asked before every close; true lets the window close.
    std::function<bool()> windowShouldClose;
    // Told once per close, before the window hides (the window controller).
    std::function<void()> windowWillCloseHandler;
    // The frame the controllers remember (before full screen, for example).
    QRectF initialFrame;

    QNFullScreenWindowDelegate* fullDelegate = nullptr;
    QNMeetingWindowCloseDelegate* closeDelegate = nullptr;
    QNMeetingWindowMouseEventDelegate* mouseController = nullptr;
    void setKeyController(QNMeetingWindowKeyEventDelegate* controller) { m_keyController = controller; }
    // Offers key events to `controller` from now on.
    void handleKeyEvents(QNMeetingWindowKeyEventDelegate* controller);
    bool isHandlingKeyEvents() const { return m_handleKeyEvents; }
    // The window delegate's responder operations for keys that travelled up
    // to the window. With both switches on, a key goes to the matching one
    // when it is set and never to Qt's own handling; otherwise Qt's runs.
    std::function<void(QKeyEvent*)> delegateKeyDown;
    std::function<void(QKeyEvent*)> delegateKeyUp;

    void toggleFullScreen(QObject* sender);
    // The first call tells the close delegate; later ones do nothing.
    void windowWillClose();

    // Window levels: 0 the normal level (the login window), 1 a dialog's or
    // an alert's, which stays above the window it is shown over (its
    // transient parent: window managers keep a transient above its parent).
    // Level 1 makes it a dialog-type window, which X11 window managers stack
    // with its transient parent; set before the window is first shown.
    int windowLevel() const { return m_windowLevel; }
    void setWindowLevel(int level);
    // At level 1, makes `parent`'s window the transient parent (its window
    // manager's WM_TRANSIENT_FOR); null, or level 0, clears it. The link
    // holds across a re-creation of the native window (a change of window
    // flags makes a new one), and the window hides when its parent is hidden.
    void setLevelParent(QWidget* parent);
    QWidget* levelParent() const { return m_levelParent; }
    // While false, a close the user asks of the window manager (its close
    // button, Alt+F4) is refused; the window's own close() still closes it.
    void setUserClosable(bool closable) { m_userClosable = closable; }
    bool isUserClosable() const { return m_userClosable; }
    bool notifiedClosing() const { return m_notifiedClosing; }

    bool willHideMouse() const { return m_willHideMouse; }
    void setWillHideMouse(bool on) { m_willHideMouse = on; }
    void setMouseShow();
    void setMouseHide();
    bool isCursorHidden() const { return m_cursorHidden; }

    // Where the content view starts (below our own title bar, if any).
    virtual QPoint contentOrigin() const { return QPoint(0, 0); }
    // Centres the window on `parent`'s window, or on its screen without one.
    void centreOn(const QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offer(QEvent* event);
    bool handsKeysToDelegate() const;

    QNMeetingWindowKeyEventDelegate* m_keyController = nullptr;
    bool m_handleKeyEvents = false;
    bool m_notifiedClosing = false;
    int m_windowLevel = 0;
    QPointer<QWidget> m_levelParent;
    void applyLevelParent();
    bool m_userClosable = true;
    bool m_willHideMouse = false;
    bool m_cursorHidden = false;
    QTimer m_hideTimer;
    const QEvent* m_lastOffered = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastStamp = 0;
};
