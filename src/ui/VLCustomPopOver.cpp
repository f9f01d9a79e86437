/*
 * Builds a popover window on a controller's view, or on no view when the controller is null.
 */
#include "VLCustomPopOver.h"

#include "ui/QNCoreViewController.h"
#include "ui/QNView.h"

VLCustomPopOver::VLCustomPopOver(const QRectF& frame, QNCoreViewController* viewController)
    : QNPopoverWindow(viewController ? viewController->view() : nullptr, true), m_viewController(viewController) {
    // Only the frame's size is used, rounded to whole pixels; its origin is ignored.
    setContentSize(frame.size().toSize());
}
