#pragma once
// The base of every dialog and secondary window controller: it shows its
// window normally, application-modal over a parent (the call returns when
// the dialog ended) or as a sheet (the call returns at once; a completion
// closure gets the code later). One modal run or sheet at a time.
//
// Codes: -1000 confirmed, 0 cancelled, -1 not shown. doModal answers the
// code delivered to the completion, which is this controller's own
// returnCode (0 unless closeWindowByReturnCode set it): the confirm-or-cancel
// outcome of a dialog is its content view's code, which callers read through
// viewController() after the show.
//
// The controller owns its window and view controller; when the window has
// closed it lets go of both on the next turn of the event loop (deleteLater),
// after the caller has read the codes. Main thread.

#include <QObject>
#include "ui/QNEventWindow.h"
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class QNCoreViewController;
class QNMeetingShowBinder;
class QNView;

class MyMeetingWindowController : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(qint64)>;
    enum ShowMode : qint64 { Modal = 1, Sheet = 2 };

    // The window classes: the plain titled window, or our frameless dialog
    // window with its own title bar.
    enum class WindowClass { QNEventWindow, QNMeetingWindow };

    // A window whose content is `frame`'s size (the default rectangle when empty).
    explicit MyMeetingWindowController(const QRectF& frame = QRectF(),
                                       WindowClass windowClass = WindowClass::QNEventWindow);
    ~MyMeetingWindowController() override;

    static QRectF defualtRect() { return QRectF(0, 0, 480, 320); }

    QNEventWindow* window() const { return m_window.data(); }
    QNView* contentView() const { return m_contentView.data(); }
    QNCoreViewController* viewController() const { return m_viewController.get(); }
    // The dialog's content: its view becomes the window's content.
    void setContent(QNView* contentView, std::unique_ptr<QNCoreViewController> viewController);

    qint64 showMode() const { return m_showMode; }
    qint64 returnCode() const { return m_returnCode; }
    bool isBusy() const;

    bool showNormalForWindow(QWidget* parent);
    bool showModalForWindow(QWidget* parent, Completion completion = nullptr);
    bool showSheetForWindow(QWidget* parent, Completion completion = nullptr);
    qint64 doModal(QWidget* parent);
    qint8 doSheet(QWidget* parent, Completion completion = nullptr);
    bool closeWindowByReturnCode(qint64 code);
    bool closeModalByReturnCode(qint64 code);
    bool closeSheetByReturnCode(qint64 code);
    // The window's will-close notice.
    virtual void windowWillClose();

signals:
    // After the window closed and the controller let go of it.
    void windowReleased();

private:
    bool show(QWidget* parent, Completion completion, ShowMode mode);
    void releaseWindow();

    QPointer<QNEventWindow> m_window;
    QPointer<QNView> m_contentView;
    std::unique_ptr<QNCoreViewController> m_viewController;
    qint64 m_showMode = 0;
    qint64 m_returnCode = 0;
    QPointer<QWidget> m_modalForWindow;
    Completion m_completionHandle;
    std::unique_ptr<QNMeetingShowBinder> m_currentModalInstance;
    std::unique_ptr<QNMeetingShowBinder> m_currentSheetInstance;
};
