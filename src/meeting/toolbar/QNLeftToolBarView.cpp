#include "meeting/toolbar/QNLeftToolBarView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "records/QNUserSession.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissPopoverController.h"
#include "util/QNDispatchThreadHelp.h"

#include <QColor>
#include <QVariantMap>

namespace {

QColor argb(quint32 v) { return QColor::fromRgba(v); }

}  // namespace

QNLeftToolBarItemView::QNLeftToolBarItemView(const QRectF& frame, qint64 tag, const QString& title, QWidget* parent)
    : QNBasePopoverView(frame, parent), m_itemTag(tag), m_title(title) {
    installAllSubviews();
    m_leftBaseButton = new QNBaseButton(QRectF(QPointF(0, 0), frame.size()), this);
    m_leftBaseButton->setTitle(title);
    m_leftBaseButton->setTag(tag);
    m_leftBaseButton->setFontColor(QColor(51, 51, 51));
    m_leftBaseButton->setAction([this](QNBaseButton*) { postPress(); });
}

void QNLeftToolBarItemView::setItemTag(qint64 tag) {
    m_itemTag = tag;
    if (m_leftBaseButton) m_leftBaseButton->setTag(tag);
}

void QNLeftToolBarItemView::updateToolBarItemResourceByTagOrStateChange() {
    if (!m_leftBaseButton) return;
    m_leftBaseButton->setTitle(m_itemState == 0 ? m_title : m_title + QStringLiteral(" •"));
}

QString QNLeftToolBarItemView::popoverText() const {
    QNDismissPopoverController* popover = QNBasePopoverView::popoverController();
    QNDismissPopoverView* view = popover && !popover->isCallClosed ? popover->dismissView() : nullptr;
    return view ? view->text() : QString();
}

void QNLeftToolBarItemView::layoutAllSubviews() {
    QNBasePopoverView::layoutAllSubviews();
    if (m_leftBaseButton) m_leftBaseButton->setFrame(QRectF(QPointF(0, 0), frame().size()));
}

void QNLeftToolBarItemView::showDismissPopoverNormalMessage(const QString& text, int arrowDirection) {
    QNBasePopoverView::showDismissPopoverNormalMessage(text, quint32(arrowDirection));
}

PopoverCalls* QNLeftToolBarItemView::showDismissPopoverMessageAtBaseButton(const QString& text,
                                                                           quint32 backgroundColor,
                                                                           quint32 borderColor, int arrowDirection,
                                                                           bool anchored, double duration) {
    QNDismissPopoverController::showDismissPopoverMessage(text, argb(backgroundColor), argb(borderColor),
                                                          m_leftBaseButton, quint32(arrowDirection), anchored,
                                                          duration);
    return nullptr;
}

void QNLeftToolBarItemView::setStrokeLight(quint32 color) {
    if (MyFlashLightView* light = QNBasePopoverView::flashlightView()) light->setStrokeLight(argb(color));
}

void QNLeftToolBarItemView::startAnimation() {
    if (MyFlashLightView* light = QNBasePopoverView::flashlightView()) light->startAnimation();
}

void QNLeftToolBarItemView::postPress() {
    QPointer<QNLeftToolBarItemView> self(this);
    QNDispatchThreadHelp::callInMainThread([self] {
        if (!self) return;
        QVariantMap payload{{QStringLiteral("itemView"), QVariant::fromValue<QObject*>(self.data())},
                            {QStringLiteral("itemSender"), QVariant::fromValue<QObject*>(self->m_leftBaseButton)},
                            {QStringLiteral("itemTag"), QString::number(self->m_itemTag)},
                            {QStringLiteral("itemState"), QString::number(self->m_itemState)}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::toolBarLeftButtonDidPressed), payload, std::nullopt, false);
    });
}

QNLeftToolBarView::QNLeftToolBarView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
    const struct {
        qint64 tag;
        const char* title;
        QNLeftToolBarItemView** slot;
    } rows[] = {{1, "音频", &m_audio}, {4, "视频", &m_video}, {5, "共享", &m_share},   {6, "聊天", &m_chat},
                {7, "举手", &m_hand},  {8, "更多", &m_more},  {9, "网络", &m_netState}};
    for (const auto& row : rows) {
        auto* item = new QNLeftToolBarItemView(QRectF(0, 0, 120, 64), row.tag, QString::fromUtf8(row.title), this);
        *row.slot = item;
        m_items.push_back(item);
    }
    layoutAllSubviews();
}

void QNLeftToolBarView::layoutAllSubviews() {
    // From the top down, 64 points an item.
    double top = frame().height();
    for (QNLeftToolBarItemView* item : m_items) {
        top -= 64;
        item->setFrame(QRectF(0, top, frame().width(), 64));
    }
}

QNLeftToolBarItemView* QNLeftToolBarView::itemWithTag(qint64 tag) const {
    if (tag == 3) tag = 1;
    for (QNLeftToolBarItemView* item : m_items)
        if (item->itemTag() == tag || (tag == 1 && item == m_audio)) return item;
    return nullptr;
}

void QNLeftToolBarView::leftItemButtonTouchUpInside(QNLeftToolBarItemView* item) {
    if (!item) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    if (me == 0) return;
    if (item == m_audio) {
        if (item->itemTag() == 3) {
            nk::log::write(QStringLiteral("[toolbar] my telephone line carries my audio"));
            return;
        }
        if (center->myMicrophoneIsActivate()) center->closeUserMicrophone(me);
        else center->openUserMicrophone(me);
    } else if (item == m_video) {
        if (center->myCameraIsActivate()) center->closeUserCamera(me);
        else center->openUserCamera(me);
    } else if (item == m_hand) {
        QNMeetingManager* manager = center->broadcastManager();
        if (!manager) return;
        if (center->isMyUserIDIsHandUp()) manager->handDown();
        else manager->handUp(QString());
    }
}

QNLeftToolBarInfo& QNLeftToolBarInfo::sharedInstance() {
    static QNLeftToolBarInfo info;
    static const bool registered =
        (nk::addTestReset("QNLeftToolBarInfo", nk::TestResetKind::Singleton, [] { info.resetForTests(); }), true);
    (void)registered;
    return info;
}

void QNLeftToolBarInfo::resetNetStateImageFileWithLevel(quint8 level) {
    // Quality in percent: 90 and above full signal, then 80, 70, 50, 10;
    // below 10, or with the meeting server unreachable, no signal.
    const int thresholds[] = {90, 80, 70, 50, 10};
    int index = 0;
    if (QNMeetingCenter::sharedInstance()->isMeetingReach())
        for (int i = 0; i < 5; ++i)
            if (level >= thresholds[i]) {
                index = 5 - i;
                break;
            }
    m_netStateImageIndex = index;
}
