#include "meeting/leave/QNLeaveWindowController.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNCoreViewController.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

const QRectF kDialogRect(0, 0, 420, 220);
const char kLeaveKey[] = "MyLeaveWindowControllerKey";
const char kTerminateKey[] = "MyTerminateWindowControllerKey";

QRectF contentArea(const QNMeetingBaseView* view) {
    const QNBaseView* c = view->containerView();
    return c ? QRectF(QPointF(0, 0), c->frame().size()) : QRectF();
}

}  // namespace

QNMeetingLeaveView::QNMeetingLeaveView(const QRectF& frame, QWidget* parent) : QNMeetingBaseView(frame, parent) {
    installAllSubviews();
    QString name = QNMeetingCenter::sharedInstance()->meetingName();
    if (name.isEmpty()) name = QStringLiteral("会议");
    m_labelMessage = MyCommonView::stringLabelWithRect(QRectF(), QStringLiteral("您确定要离开%1吗？").arg(name));
    m_labelMessage->setParent(containerView());
    m_labelMessage->show();
    layoutAllSubviews();
}

void QNMeetingLeaveView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    const QRectF area = contentArea(this);
    if (m_labelMessage) m_labelMessage->setFrame(QRectF(30, area.height() / 2 - 13, area.width() - 60, 26));
}

QNMeetingTerminateView::QNMeetingTerminateView(const QRectF& frame, QWidget* parent)
    : QNMeetingBaseView(frame, parent) {
    installAllSubviews();
    m_radioTerminateAll = MyCommonView::radioButtonWithRect(QRectF(), 1);
    m_radioTerminateAll->setText(QStringLiteral("确认结束会议（会影响其他参会者）"));
    m_radioLeaveOnly = MyCommonView::radioButtonWithRect(QRectF(), 2);
    m_radioLeaveOnly->setText(QStringLiteral("仅离开，但不结束会议 "));
    auto* group = new QButtonGroup(this);
    for (QAbstractButton* radio : {m_radioTerminateAll, m_radioLeaveOnly}) {
        radio->setParent(containerView());
        radio->show();
        group->addButton(radio);
    }
    m_radioLeaveOnly->setChecked(true);
    layoutAllSubviews();
}

void QNMeetingTerminateView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    const QRectF area = contentArea(this);
    // Radio buttons are plain widgets: Qt geometry, measured from the top.
    if (m_radioTerminateAll) m_radioTerminateAll->setGeometry(30, int(area.height() / 2) - 30, int(area.width()) - 60, 24);
    if (m_radioLeaveOnly) m_radioLeaveOnly->setGeometry(30, int(area.height() / 2) + 6, int(area.width()) - 60, 24);
}

QNLeaveWindowController::QNLeaveWindowController(bool terminate)
    : MyMeetingWindowController(kDialogRect), m_terminate(terminate) {
    QNMeetingBaseView* view = terminate ? static_cast<QNMeetingBaseView*>(new QNMeetingTerminateView(kDialogRect))
                                        : new QNMeetingLeaveView(kDialogRect);
    m_view = view;
    setContent(view, std::make_unique<QNCoreViewController>(view));
}

qint64 QNLeaveWindowController::runLeaveDialog(QWidget* parent) {
    QPointer<QNMeetingBaseView> view = m_view;
    doModal(parent);
    return view ? view->returnCode : 0;
}

bool QNLeaveWindowController::isTerminateAll() const {
    auto* view = qobject_cast<QNMeetingTerminateView*>(m_view.data());
    return view && view->radioTerminateAll() && view->radioTerminateAll()->isChecked();
}

void QNLeaveWindowController::windowWillClose() {
    MyMeetingWindowController::windowWillClose();
    // The next request builds a fresh dialog whose code starts at 0.
    QNMeetingDelegate::sharedInstance()->removeWindowControllerWithKey(
        QString::fromLatin1(m_terminate ? kTerminateKey : kLeaveKey));
}

void QNLeaveWindowController::registerWindowControllers() {
    for (const bool terminate : {false, true})
        QNMeetingDelegate::registerWindowController<QNLeaveWindowController>(
            QString::fromLatin1(terminate ? kTerminateKey : kLeaveKey),
            [terminate] { return new QNLeaveWindowController(terminate); }, true);
}
