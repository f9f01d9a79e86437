#include "QNAlertWindowController.h"

#include "platform/MainDispatcher.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingAlertView.h"

#include <QPalette>

QHash<QString, QNAlertWindowController*>& QNAlertWindowController::shareAlertInstances() {
    static QHash<QString, QNAlertWindowController*> table;
    return table;
}

int QNAlertWindowController::liveAlertCount() { return int(shareAlertInstances().size()); }

QNAlertWindowController::QNAlertWindowController(const QRectF& frame)
    : MyMeetingWindowController(frame.isEmpty() ? defualtRect() : frame) {
    m_contentSize = (frame.isEmpty() ? defualtRect() : frame).size();
    // No resize control: the window keeps the size of its content.
    window()->setFixedSize(m_contentSize.toSize());
    // Titled and closable, at the dialog level (above the window it is shown over).
    window()->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QNAlertWindowController* QNAlertWindowController::alertWithMessageText(const QString& message,
                                                                       const QString& informative,
                                                                       const QString& d, const QString& a,
                                                                       const QString& o) {
    QRectF rect = defualtRect();
    rect.setSize(QNMeetingAlertView::alertSizeWithFrame(rect, message, informative, d, a, o));
    auto* controller = new QNAlertWindowController(rect);
    auto* view = new QNMeetingAlertView(QRectF(QPointF(0, 0), rect.size()), message, informative, d, a, o);
    controller->setContent(view, std::make_unique<QNAlertViewController>());
    QPalette palette = controller->window()->palette();
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    controller->window()->setPalette(palette);
    shareAlertInstances().insert(QString::asprintf("%p", static_cast<void*>(controller)), controller);
    return controller;
}

QNMeetingAlertView* QNAlertWindowController::alertView() const {
    return qobject_cast<QNMeetingAlertView*>(contentView());
}

qint64 QNAlertWindowController::answer() const { return alertView() ? alertView()->responesCode : 0; }

void QNAlertWindowController::windowWillClose() {
    MyMeetingWindowController::windowWillClose();
    const QString key = QString::asprintf("%p", static_cast<void*>(this));
    // Later, so that the closing sequence and the handlers run with the alert alive.
    nk::MainDispatcher::post([key]() {
        QNAlertWindowController* alert = shareAlertInstances().take(key);
        if (alert) alert->deleteLater();
    });
}
