#include "meeting/settings/QNMeetingWhiteboardView.h"

#include "ui/MyCommonView.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"

QNMeetingWhiteboardView::QNMeetingWhiteboardView(const QRectF& frame, QWidget* parent)
    : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

void QNMeetingWhiteboardView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    isToolsAlginTop = true;
    toolsContainer()->setIsDrawFill(false);
    toolsContainer()->setIsDrawLineTop(false);
    m_textName = MyCommonView::textFieldWithRect(QRectF(0, 0, containerView()->frame().width(), 26),
                                                 QStringLiteral("请输入白板名称"));
    m_textName->setParent(containerView());
    m_textName->setText(QStringLiteral("白板"));
    m_textName->show();
    layoutAllSubviews();
}

void QNMeetingWhiteboardView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    if (m_textName) m_textName->setFrame(QRectF(0, 0, containerView()->frame().width(), 26));
}

void QNMeetingWhiteboardView::enterButtonDidPressed(QObject*) {
    if (!checkNetworkReachable()) return;
    if (m_textName->text().isEmpty()) {
        showDismissWarningMessage(QStringLiteral("白板名称不能为空，请先输入白板名称"));
        return;
    }
    if (!checkInMeeting()) return;
    returnCode = -1002;
    closeWindow();
}

void QNMeetingWhiteboardView::cancelButtonDidPressed(QObject*) { closeWindow(); }
