#pragma once
// The base of the view controllers of our windows and dialogs: it holds its
// view (not owning it: the window does), runs viewDidLoad once, and keeps a
// weak back reference to the window controller that hosts it. A controller
// can also create its view from a registered view class name; the runners
// use that. Main thread; viewDidLoad always runs there, a caller on another
// thread waits for it.
//
// viewDidLoad runs from the first setView with a view; the view and
// class-name constructors also run it when they end without a view. From a
// constructor only this class's own step runs (C++ dispatches no override
// there): subclasses that override viewDidLoad are built with the plain
// constructor and given their view with setView.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QNView;

class QNCoreViewController : public QObject {
    Q_OBJECT

public:
    using ViewFactory = std::function<QNView*(const QRectF& frame)>;
    // The frame of the class-name initialiser without one.
    static QRectF defaultViewFrame() { return QRectF(0, 0, 320, 240); }

    QNCoreViewController() = default;
    explicit QNCoreViewController(QNView* view);
    // Creates an instance of the named view class with `frame`; a name that
    // names no registered class leaves the controller without a view.
    explicit QNCoreViewController(const QString& viewClassName, const QRectF& frame = defaultViewFrame());
    ~QNCoreViewController() override;

    // "QNView" and "QNBaseView" are registered from the start.
    static void registerViewClass(const QString& name, ViewFactory factory);
    static QNView* createView(const QString& name, const QRectF& frame);

    QNView* view() const { return m_view.data(); }
    void setView(QNView* view);
    // The name the view was created from (class-name initialiser only).
    QString viewClassName() const { return m_viewClassName; }
    bool isCallViewDidLoad() const { return m_loaded; }
    QObject* windowController() const { return m_windowController.data(); }
    void setWindowController(QObject* controller) { m_windowController = controller; }

protected:
    virtual void viewDidLoad() {}

private:
    static QHash<QString, ViewFactory>& viewClasses();
    void runViewDidLoad();

    QPointer<QNView> m_view;
    QPointer<QObject> m_windowController;
    QString m_viewClassName;
    bool m_loaded = false;
};
