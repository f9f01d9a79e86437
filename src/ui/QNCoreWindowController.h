#pragma once
// A window controller that creates its window from a registered window class
// name and a content rectangle, becomes the window's delegate and passes
// every window-delegate call on to an optional delegate of its own, which it
// holds weakly (a destroyed delegate counts as absent). The controller owns
// its window. Main thread; windowDidLoad runs there, a caller on another
// thread waits for it.
//
// The window's Qt events reach the matching operations (moves, resizes,
// activation, closing, minimising, full screen); the operations with an
// answer are public so that the code that moves, zooms or resizes the window
// asks them first.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>

class QWidget;

// Every operation is optional: the defaults are the answers the controller
// gives without a delegate.
class QNWindowDelegate {
public:
    virtual ~QNWindowDelegate() = default;
    virtual void windowWillMove(QWidget*) {}
    virtual void windowDidMove(QWidget*) {}
    virtual void windowDidBecomeKey(QWidget*) {}
    virtual void windowDidResignKey(QWidget*) {}
    virtual void windowDidBecomeMain(QWidget*) {}
    virtual void windowDidResignMain(QWidget*) {}
    virtual bool windowShouldClose(QWidget*) { return true; }
    virtual void windowWillClose(QWidget*) {}
    virtual bool windowShouldZoom(QWidget*, const QRect& /*toFrame*/) { return true; }
    virtual void windowDidResize(QWidget*) {}
    virtual QSize windowWillResize(QWidget*, const QSize& toSize) { return toSize; }
    virtual void windowDidExpose(QWidget*) {}
    virtual QRect windowWillUseStandardFrame(QWidget*, const QRect& defaultFrame) { return defaultFrame; }
    virtual void windowWillMiniaturize(QWidget*) {}
    virtual void windowDidMiniaturize(QWidget*) {}
    virtual void windowDidDeminiaturize(QWidget*) {}
    virtual QRect willPositionSheet(QWidget*, QWidget* /*sheet*/, const QRect& usingRect) { return usingRect; }
    virtual bool shouldPopUpDocumentPathMenu(QWidget*) { return true; }
    virtual void windowDidUpdate(QWidget*) {}
    virtual void windowDidChangeScreen(QWidget*) {}
    virtual void windowDidChangeScreenProfile(QWidget*) {}
    virtual void windowDidChangeBackingProperties(QWidget*) {}
    virtual void windowWillEnterFullScreen(QWidget*) {}
    virtual QSize willUseFullScreenContentSize(QWidget*, const QSize& proposed) { return proposed; }
    virtual quint32 willUseFullScreenPresentationOptions(QWidget*, quint32 proposed) { return proposed; }
    virtual void windowDidEnterFullScreen(QWidget*) {}
    virtual void windowDidFailToEnterFullScreen(QWidget*) {}
    virtual void windowWillExitFullScreen(QWidget*) {}
    virtual void windowDidExitFullScreen(QWidget*) {}
    virtual void windowDidFailToExitFullScreen(QWidget*) {}
};

class QNCoreWindowController : public QObject, public QNWindowDelegate {
    Q_OBJECT

public:
    using WindowFactory = std::function<QWidget*(const QRectF& contentRect)>;
    // The content rectangle of the class-name initialiser without one.
    static QRectF defaultContentRect() { return QRectF(0, 0, 640, 480); }

    // `delegate` must be a QObject implementing QNWindowDelegate, or null.
    explicit QNCoreWindowController(QWidget* window, QObject* delegate = nullptr);
    // A name that names no registered class leaves the controller without a
    // window. The window is titled with the class name.
    explicit QNCoreWindowController(const QString& windowClassName, const QRectF& contentRect = defaultContentRect(),
                                    QObject* delegate = nullptr);
    ~QNCoreWindowController() override;

    // "QNEventWindow" and "QNMeetingWindow" are registered from the start.
    static void registerWindowClass(const QString& name, WindowFactory factory);
    static QWidget* createWindow(const QString& name, const QRectF& contentRect);

    QWidget* window() const { return m_window.data(); }
    QString windowClassName() const { return m_windowClassName; }
    QObject* windowDelegate() const { return m_delegate.data(); }
    void setWindowDelegate(QObject* delegate) { m_delegate = delegate; }

    // Zooms the window to the standard frame its delegate chooses (the
    // available area of its screen by default), when the delegate allows.
    void zoom();

    void windowWillMove(QWidget* w) override { pass(&QNWindowDelegate::windowWillMove, w); }
    void windowDidMove(QWidget* w) override { pass(&QNWindowDelegate::windowDidMove, w); }
    void windowDidBecomeKey(QWidget* w) override { pass(&QNWindowDelegate::windowDidBecomeKey, w); }
    void windowDidResignKey(QWidget* w) override { pass(&QNWindowDelegate::windowDidResignKey, w); }
    void windowDidBecomeMain(QWidget* w) override { pass(&QNWindowDelegate::windowDidBecomeMain, w); }
    void windowDidResignMain(QWidget* w) override { pass(&QNWindowDelegate::windowDidResignMain, w); }
    bool windowShouldClose(QWidget* w) override { return d() ? d()->windowShouldClose(w) : true; }
    void windowWillClose(QWidget* w) override { pass(&QNWindowDelegate::windowWillClose, w); }
    bool windowShouldZoom(QWidget* w, const QRect& f) override { return d() ? d()->windowShouldZoom(w, f) : true; }
    void windowDidResize(QWidget* w) override { pass(&QNWindowDelegate::windowDidResize, w); }
    QSize windowWillResize(QWidget* w, const QSize& s) override { return d() ? d()->windowWillResize(w, s) : s; }
    void windowDidExpose(QWidget* w) override { pass(&QNWindowDelegate::windowDidExpose, w); }
    QRect windowWillUseStandardFrame(QWidget* w, const QRect& f) override {
        return d() ? d()->windowWillUseStandardFrame(w, f) : f;
    }
    void windowWillMiniaturize(QWidget* w) override { pass(&QNWindowDelegate::windowWillMiniaturize, w); }
    void windowDidMiniaturize(QWidget* w) override { pass(&QNWindowDelegate::windowDidMiniaturize, w); }
    void windowDidDeminiaturize(QWidget* w) override { pass(&QNWindowDelegate::windowDidDeminiaturize, w); }
    QRect willPositionSheet(QWidget* w, QWidget* sheet, const QRect& r) override {
        return d() ? d()->willPositionSheet(w, sheet, r) : r;
    }
    bool shouldPopUpDocumentPathMenu(QWidget* w) override { return d() ? d()->shouldPopUpDocumentPathMenu(w) : true; }
    void windowDidUpdate(QWidget* w) override { pass(&QNWindowDelegate::windowDidUpdate, w); }
    void windowDidChangeScreen(QWidget* w) override { pass(&QNWindowDelegate::windowDidChangeScreen, w); }
    void windowDidChangeScreenProfile(QWidget* w) override { pass(&QNWindowDelegate::windowDidChangeScreenProfile, w); }
    void windowDidChangeBackingProperties(QWidget* w) override {
        pass(&QNWindowDelegate::windowDidChangeBackingProperties, w);
    }
    void windowWillEnterFullScreen(QWidget* w) override { pass(&QNWindowDelegate::windowWillEnterFullScreen, w); }
    QSize willUseFullScreenContentSize(QWidget* w, const QSize& s) override {
        return d() ? d()->willUseFullScreenContentSize(w, s) : s;
    }
    quint32 willUseFullScreenPresentationOptions(QWidget* w, quint32 o) override {
        return d() ? d()->willUseFullScreenPresentationOptions(w, o) : o;
    }
    void windowDidEnterFullScreen(QWidget* w) override { pass(&QNWindowDelegate::windowDidEnterFullScreen, w); }
    void windowDidFailToEnterFullScreen(QWidget* w) override {
        pass(&QNWindowDelegate::windowDidFailToEnterFullScreen, w);
    }
    void windowWillExitFullScreen(QWidget* w) override { pass(&QNWindowDelegate::windowWillExitFullScreen, w); }
    void windowDidExitFullScreen(QWidget* w) override { pass(&QNWindowDelegate::windowDidExitFullScreen, w); }
    void windowDidFailToExitFullScreen(QWidget* w) override {
        pass(&QNWindowDelegate::windowDidFailToExitFullScreen, w);
    }

protected:
    virtual void windowDidLoad() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QHash<QString, WindowFactory>& windowClasses();
    void adopt();
    QNWindowDelegate* d() const;
    void pass(void (QNWindowDelegate::*op)(QWidget*), QWidget* w) {
        if (QNWindowDelegate* delegate = d()) (delegate->*op)(w);
    }

    QPointer<QWidget> m_window;  // owned; guarded in case Qt deletes it first
    QPointer<QObject> m_delegate;
    QString m_windowClassName;
};
