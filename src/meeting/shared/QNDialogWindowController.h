#pragma once
// The frame of every small dialog of the meeting (the settings dialogs, the
// device dialogs, and later invite, share and leave): one window controller
// design repeated per dialog, which differs only in its class name, its
// registry key, its fixed content size, its pane and view controller
// classes and a few rules below.
//
// A dialog is one QNMeetingWindow (our frameless window with its own title
// bar) of a fixed size, whose content is the dialog's pane (a
// QNMeetingBaseView) and whose view controller holds that pane. The window
// registry of QNMeetingDelegate builds it on the first request for its key
// (through the class's factory), keeps it under the key and shows it
// modelessly; menus and buttons always go through the registry.
//
// Closing the window (title-bar close, or the pane closing its own window):
//  - CloseRule::Release (every ordinary dialog): any modal run or sheet
//    ends; then, on a later turn of the main loop, the key leaves the
//    registry, which releases the controller, its window, pane and view
//    controller ("%@ is dealloc" lines). The next request builds a new
//    dialog in its first state. Until that turn the registry still answers
//    the closing controller.
//  - CloseRule::Keep (call my phone, invite): only a modal run or sheet
//    ends; the window is hidden and the same controller, window and pane
//    come back on the next request; the key stays registered.
// A dialog reacts to no meeting event: joining or leaving closes none.
//
// Adding a dialog: a pane class (QNMeetingBaseView subclass with a
// constructor taking its frame), a view controller (a QNDialogViewController
// with its class name), and
//
//   class QNFooWindowController final
//       : public QNDialogWindowController<QNFooWindowController, QNMeetingFooView, QNFooViewController> {
//   public:
//       static constexpr const char* kClassName = "QNFooWindowController";
//       static constexpr const char* kRegistryKey = "MyFooWindowControllerKey";
//       static constexpr CloseRule kCloseRule = CloseRule::Release;
//       static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
//       static QNFooWindowController* createFooWindowController() { return create(); }
//       using QNDialogWindowController::QNDialogWindowController;
//   };
//
// then registerDialog<QNFooWindowController>() in QNMeetingDialogs.cpp.
// Main thread only.

#include "dispatch/QNMeetingDelegate.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNMeetingBaseView.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <memory>

class QNBaseButton;

// The view controller of a dialog: it holds the pane (the window owns it)
// and logs its own class name when it goes.
class QNDialogViewController : public QNCoreViewController {
    Q_OBJECT
public:
    explicit QNDialogViewController(const char* className) : m_className(className) {}
    ~QNDialogViewController() override;
    const char* className() const { return m_className; }

private:
    const char* m_className;
};

// The view controller class of a dialog whose view controller has no
// behaviour of its own: QNDialogViewControllerNamed<kName>.
template <const char* Name>
class QNDialogViewControllerNamed : public QNDialogViewController {
public:
    QNDialogViewControllerNamed() : QNDialogViewController(Name) {}
};

class QNDialogWindowControllerBase : public MyMeetingWindowController {
    Q_OBJECT
public:
    enum class CloseRule { Release, Keep };

    ~QNDialogWindowControllerBase() override;

    const char* className() const { return m_className; }
    QString registryKey() const { return m_registryKey; }
    CloseRule closeRule() const { return m_closeRule; }
    QNMeetingBaseView* pane() const { return qobject_cast<QNMeetingBaseView*>(contentView()); }
    // The content size of an empty frame (the class's defualtRect).
    QSizeF defaultContentSize() const { return m_defaultRect.size(); }

    // The window delegate's answers.
    // Lets the window take part in hiding and allows the close: the
    // title-bar close always closes a dialog.
    bool windowShouldClose();
    void windowWillClose() override;
    // Whatever size is asked for, the frame size of the default content
    // rectangle: a dialog keeps its size (the zero size without a window).
    QSize windowWillResize(const QSize& requested) const;
    bool windowShouldZoom() const { return true; }

    // The window's standard buttons, held weakly. Our dialog window has one
    // of them, the close button of its own title bar; the others do not
    // exist on this window and read as null.
    QPointer<QNBaseButton> windowCloseButton;
    QPointer<QWidget> windowZoomButton;
    QPointer<QWidget> windowToolbarButton;
    QPointer<QWidget> windowFullScreenButton;
    QPointer<QWidget> windowMiniaturizeButton;

protected:
    QNDialogWindowControllerBase(const char* className, const QString& registryKey, const QRectF& defaultRect,
                                 CloseRule rule, const QRectF& frame);
    // Puts the pane into the window as its content, pairs the view
    // controller with it (its viewDidLoad runs once, before this returns),
    // fixes the window's size and takes the window's background from the
    // pane's title band.
    // A pane that is not a QNMeetingBaseView (the sharing strip) has no
    // title band: its controller names the background.
    void awakeFromNib(QNView* pane, std::unique_ptr<QNDialogViewController> viewController);
    // The window's background: the pane's title band's fill (nothing for a
    // pane without one, which keeps the window's white).
    virtual QColor windowBackgroundColor(QNView* pane) const;
    // Records the title-bar buttons, then lets the member treat them.
    void windowDidLoad();
    // The member's treatment of the window and its buttons, once built.
    virtual void memberDidLoad() {}
    // Told first when the window is about to close, before the frame's own
    // steps (the camera dialog stops its preview there).
    virtual void paneWillClose() {}

private:
    const char* m_className;
    QString m_registryKey;
    QRectF m_defaultRect;
    CloseRule m_closeRule;
};

template <class Derived, class Pane, class ViewController>
class QNDialogWindowController : public QNDialogWindowControllerBase {
public:
    // A new, fully built dialog: window built and centred, not shown.
    static Derived* create() { return initWithWindowClass(QRectF()); }
    // The dialog around a content rectangle; an empty one is the class's
    // defualtRect.
    static Derived* initWithWindowClass(const QRectF& frame) {
        auto* controller = new Derived(frame.isEmpty() ? Derived::defualtRect() : frame);
        controller->build();
        return controller;
    }

    Pane* contentPane() const { return static_cast<Pane*>(contentView()); }

protected:
    explicit QNDialogWindowController(const QRectF& frame)
        : QNDialogWindowControllerBase(Derived::kClassName, QString::fromLatin1(Derived::kRegistryKey),
                                       Derived::defualtRect(), Derived::kCloseRule, frame) {}

private:
    void build() {
        QNEventWindow* w = window();
        const QRectF content(QPointF(0, 0), w ? QSizeF(w->width() - w->contentOrigin().x(),
                                                         w->height() - w->contentOrigin().y())
                                                : QSizeF());
        awakeFromNib(new Pane(content), std::make_unique<ViewController>());
        windowDidLoad();
        if (w) w->centreOn(nullptr);
    }
};

namespace nk::meeting {

// Registers a dialog class under its key: a Release dialog is built anew
// for every entry and owned by the registry; a Keep dialog is one instance
// its class owns (its factory must answer that instance).
template <class Controller>
bool registerDialog(std::function<Controller*()> factory) {
    return QNMeetingDelegate::registerWindowController<Controller>(
        QString::fromLatin1(Controller::kRegistryKey), std::move(factory),
        Controller::kCloseRule == QNDialogWindowControllerBase::CloseRule::Release);
}

}  // namespace nk::meeting
