/*
 * Passes each key to the base view first, then lets Escape invoke the stop button.
 */
#include "QNMeetingJoiningView.h"

#include "ui/MyStateButton.h"

#include <QKeyEvent>

void QNMeetingJoiningView::keyPressEvent(QKeyEvent* event) {
    QNMeetingBaseLoading::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape && stopLoadingButton()) stopLoadingButton()->callInvokeAction(nullptr);
}
