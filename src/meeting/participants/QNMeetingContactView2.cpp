#include "meeting/participants/QNMeetingContactView2.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QFont>

QNMeetingContactView2::QNMeetingContactView2(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
    m_titleContainer = new QNBaseView(QRectF(0, frame.height() - 42, frame.width(), 42), this);
    m_titleContainer->setRectFill(QColor(246, 246, 246));
    m_titleContainer->setIsDrawFill(true);
    m_titleContainer->setIsDrawStroke(false);
    m_titleLabel = MyCommonView::titleLabelWithRect(QRectF(20, 4, frame.width() - 40, 26), QString());
    m_titleLabel->setParent(m_titleContainer);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(14);
    m_titleLabel->setFont(bold);
    m_titleLabel->setTextColor(QColor(51, 51, 51));
    m_titleLabel->show();
    reloadContactCount();
    installNotification();
}

QNMeetingContactView2::~QNMeetingContactView2() { uninstallNotification(); }

void QNMeetingContactView2::layoutAllSubviews() {
    if (!m_titleContainer) return;
    m_titleContainer->setFrame(QRectF(0, frame().height() - 42, frame().width(), 42));
    m_titleLabel->setFrame(QRectF(20, 4, frame().width() - 40, 26));
}

void QNMeetingContactView2::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    const auto reload = [this](const nk::Notification&) { reloadContactCount(); };
    for (const char* name : {QNNotificationName::didReceiveOtherUser, QNNotificationName::didLoseOtherUser,
                             QNNotificationName::didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted,
                             QNNotificationName::didSelfLeaveBroadcastFor})
        center.addObserver(QString::fromLatin1(name), this, reload);
}

void QNMeetingContactView2::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNMeetingContactView2::reloadContactCount() {
    if (!m_titleLabel) return;
    const qsizetype count = QNMeetingCenter::sharedInstance()->activeUserSessions().size();
    m_titleLabel->setText(QStringLiteral("参会人(%1)").arg(count));
}
