/*
 * Asks for a whiteboard name and reports the outcome through returnCode, not through a call of its
 * own. The checks on OK run in order, and the first that fails keeps the dialog open.
 */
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
    m_textName = installSingleField(QStringLiteral("请输入白板名称"));
    m_textName->setText(QStringLiteral("白板"));
    layoutAllSubviews();
}

void QNMeetingWhiteboardView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutSingleField(m_textName);
}

void QNMeetingWhiteboardView::enterButtonDidPressed(QObject*) {
    if (!checkNetworkReachable()) return;
    if (m_textName->text().isEmpty()) {
        showDismissWarningMessage(QStringLiteral("白板名称不能为空，请先输入白板名称"));
        return;
    }
    if (!checkInMeeting()) return;
    // Set before closeWindow() so the code is in place when the window closes; cancel closes
    // without touching returnCode.
    returnCode = -1002;
    closeWindow();
}

void QNMeetingWhiteboardView::cancelButtonDidPressed(QObject*) { closeWindow(); }
