#pragma once
// Runs a dialog window application-modal: a nested event loop with the
// platform's modal depth raised (so default-mode timers wait), the window
// centred on its parent window (or its screen), its title-bar buttons, the
// close button too, disabled and the window manager's close refused. The begin call returns when the run was
// stopped; the completion closure has run by then. Main thread.

#include "ui/QNDialogRunner.h"

#include <QEventLoop>
#include <QPointer>

class QNModelWindowController : public QNDialogRunner {
    Q_OBJECT

public:
    QNModelWindowController(MyMeetingWindowController* windowController, QNCoreViewController* viewController);

protected:
    void begin(QWidget* parent) override;
    void end(qint64 code) override;

private:
    // The running loop lives on begin()'s stack: the controller may go while
    // the loop unwinds.
    QPointer<QEventLoop> m_loop;
};
