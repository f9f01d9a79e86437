#pragma once
// What the modal and the sheet runner share: the window-and-view pair of one
// show, its parent, the completion closure, and the one-show state. Each
// runner serves one show. Main thread.

#include <QObject>
#include <QPointer>

#include <functional>

class MyMeetingWindowController;
class QNCoreViewController;
class QWidget;

class QNDialogRunner : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(qint64)>;

    // The platform's stop, abort and continue responses of modal runs.
    static constexpr qint64 kStop = -1000, kAbort = -1001, kContinue = -1002;

    QNDialogRunner(MyMeetingWindowController* windowController, QNCoreViewController* viewController);
    ~QNDialogRunner() override;

    QWidget* window() const;
    bool isModelState() const { return m_isModelState; }
    QWidget* modelForWindow() const { return m_modelForWindow.data(); }

    // False without a window of its own or without a parent; true (and
    // nothing changes) when already running.
    bool modelSheetWindowController(QWidget* parent, Completion completion);
    void closeSheetWindowController(qint64 code);
    void closeButtonDidPressForStop() { closeSheetWindowController(kStop); }
    void closeButtonDidPressForAbort() { closeSheetWindowController(kAbort); }
    void closeButtonDidPressForContinue() { closeSheetWindowController(kContinue); }

protected:
    virtual void begin(QWidget* parent) = 0;
    virtual void end(qint64 code) = 0;
    // The window takes the view's size; the show then centres it.
    void installPair();
    void sheetWidnowDidEnd(qint64 code);

    QPointer<MyMeetingWindowController> m_windowController;
    QPointer<QNCoreViewController> m_viewController;
    QPointer<QWidget> m_modelForWindow;
    Completion m_completionHandler;
    bool m_isModelState = false;
};
