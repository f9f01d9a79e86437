#pragma once
// Shows a dialog window as a sheet: window-modal over its parent window and
// centred on it. The begin call returns at once; the completion closure
// runs when the sheet ends. Main thread.

#include "ui/QNDialogRunner.h"

class QNSheetWindowController : public QNDialogRunner {
    Q_OBJECT

public:
    using QNDialogRunner::QNDialogRunner;

protected:
    void begin(QWidget* parent) override;
    void end(qint64 code) override;
};
