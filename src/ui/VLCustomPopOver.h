#pragma once
// A transient popover set up in one step: it shows its view controller's
// view at the given rectangle's size and closes when the user clicks
// outside it. Main thread.

#include "ui/QNPopoverWindow.h"

class QNCoreViewController;

class VLCustomPopOver : public QNPopoverWindow {
    Q_OBJECT

public:
    VLCustomPopOver(const QRectF& frame, QNCoreViewController* viewController);
    QNCoreViewController* contentViewController() const { return m_viewController.data(); }

private:
    QPointer<QNCoreViewController> m_viewController;
};
