#pragma once
// The binders of one show: each ties a dialog's window controller and view
// controller to a runner (modal or sheet) and keeps the view while the show
// lasts. Main thread.

#include "ui/QNDialogRunner.h"

#include <memory>

class QNView;

class QNMeetingShowBinder {
public:
    virtual ~QNMeetingShowBinder();
    bool modelSheetWindowController(QWidget* parent, QNDialogRunner::Completion completion);
    // Ends the show with `code` and drops the runner and the pair.
    void closeSheetWindowController(qint64 code);
    QNDialogRunner* sheetController() const { return m_sheetController.get(); }
    QNView* baseView() const { return m_baseView.data(); }

protected:
    QNMeetingShowBinder(MyMeetingWindowController* windowController, QNCoreViewController* viewController,
                        std::unique_ptr<QNDialogRunner> runner);

private:
    QPointer<QNView> m_baseView;
    QPointer<QNCoreViewController> m_viewController;
    QPointer<MyMeetingWindowController> m_windowController;
    std::unique_ptr<QNDialogRunner> m_sheetController;
};

class QNMeetingModalController : public QNMeetingShowBinder {
public:
    QNMeetingModalController(MyMeetingWindowController* windowController, QNCoreViewController* viewController);
};

class QNMeetingSheetController : public QNMeetingShowBinder {
public:
    QNMeetingSheetController(MyMeetingWindowController* windowController, QNCoreViewController* viewController);
};
