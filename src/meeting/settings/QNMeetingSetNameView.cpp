/*
 * Renames the user from a dialog pane with one text field. The constructor builds the field, fills
 * it from the user's own session and only then registers for its change callbacks. OK runs its
 * checks in order, each failure leaving the dialog open, then stores the name and passes it to the
 * engine.
 */
#include "meeting/settings/QNMeetingSetNameView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingCenter.h"
#include "platform/UserDefaults.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"

QNMeetingSetNameView::QNMeetingSetNameView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Prefilled from my record in the meeting, before the length limit
    // applies: a longer name shows whole until it is edited.
    if (const auto session = center->getUserSessionByID(center->myUserID())) m_userName->setText(session->userName());
    m_userName->setCallDelegate(this);
}

void QNMeetingSetNameView::installAllSubviews() {
    // Once the pane is initialised a further call stops here, so m_userName is never replaced by a
    // second field.
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    m_userName = installSingleField(QStringLiteral("请输入参会人昵称"));
    layoutAllSubviews();
}

void QNMeetingSetNameView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutSingleField(m_userName);
}

void QNMeetingSetNameView::textFieldDidChange(QNBaseTextField* field) {
    if (field == m_userName) limitLength(m_userName, kMaxNameLength);
}

void QNMeetingSetNameView::enterButtonDidPressed(QObject*) {
    if (!checkNetworkReachable()) return;
    const QString name = m_userName->text();
    if (name.isEmpty()) {
        showDismissWarningMessage(QStringLiteral("用户昵称不能为空，请先输入用户昵称"));
        return;
    }
    if (!checkInMeeting()) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    auto& defaults = nk::UserDefaults::standard();
    // Both login name keys get the name before the engine is looked up, so it is stored even when
    // there is no manager to rename through.
    defaults.setString(QString::fromLatin1(nk::centerkeys::kLoginUserName), name);
    defaults.setString(QString::fromLatin1(nk::centerkeys::kTestLoginUserName), name);
    const qint64 myID = center->myUserID();
    // The session may be null; the rename then goes out without a telephone number, as it does for
    // a session whose userPhoneID() is 0.
    const auto session = center->getUserSessionByID(myID);
    if (QNMeetingManager* manager = center->broadcastManager()) {
        // With a telephone line paired to me, my user data keeps naming it.
        if (session && session->userPhoneID() != 0)
            manager->setNameWithUserID(myID, name, center->myTelphoneNumber());
        else
            manager->setNameWithUserID(myID, name);
    }
    closeWindow();
}

void QNMeetingSetNameView::cancelButtonDidPressed(QObject*) { closeWindow(); }
