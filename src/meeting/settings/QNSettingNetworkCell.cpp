/*
 * Lays out a table row with a name label and a check button, and reports clicks on the button. The
 * constructor builds both controls; setIdcInfo then fills the row and setSelectButtonStateFor sets
 * the tick. A click changes the row's own tick first and then posts a notification on the main
 * thread.
 */
#include "meeting/settings/QNSettingNetworkCell.h"

#include "meeting/MeetingNotificationNames.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"
#include "util/QNDispatchThreadHelp.h"

namespace {

// Button 24 x 24, 30 from the right edge; label from x 30 to 10 before the
// button; both centred vertically.
QRectF buttonFrame(const QRectF& bounds) {
    return QRectF(bounds.width() - 24 - 30, (bounds.height() - 24) / 2, 24, 24);
}

QRectF labelFrame(const QRectF& bounds) {
    const QRectF button = buttonFrame(bounds);
    // In bounds 300 x 32 the button's x is 246, so the label is 206 wide; rows narrower than 94
    // get a width of 0 instead of a negative one.
    return QRectF(30, (bounds.height() - 24) / 2, std::max(0.0, button.x() - 30 - 10), 24);
}

}  // namespace

QNSettingNetworkCell::QNSettingNetworkCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    installAllSubviews();
}

void QNSettingNetworkCell::installAllSubviews() {
    // A second call would otherwise add a second button and label over the first.
    if (m_built) return;
    m_built = true;
    m_selectButton = MyCommonView::imageButtonWithRect(buttonFrame(bounds()), QString());
    m_selectButton->setParent(this);
    m_selectButton->setImageNormal(
        MyCommonView::imageWithName(QStringLiteral("Settings-更多-设置-优选网络-未选中@2x"), QStringLiteral("png")));
    m_selectButton->setImageStateOn(
        MyCommonView::imageWithName(QStringLiteral("Settings-更多-设置-优选网络-选中@2x"), QStringLiteral("png")));
    m_selectButton->setTarget(this, [this](QNBaseButton* b) { selectButtonTouchUpInside(b); });
    m_selectButton->show();
    m_idcNameLabel = MyCommonView::stringLabelWithRect(labelFrame(bounds()), QString());
    m_idcNameLabel->setParent(this);
    m_idcNameLabel->show();
    layoutAllSubviews();
}

void QNSettingNetworkCell::layoutAllSubviews() {
    if (!m_selectButton) return;
    m_selectButton->setFrame(buttonFrame(bounds()));
    m_idcNameLabel->setFrame(labelFrame(bounds()));
    m_idcNameLabel->setText(m_idcInfo ? m_idcInfo->idcName : QString());
}

void QNSettingNetworkCell::setIdcInfo(const std::optional<VLIDCInfo>& info) {
    m_idcInfo = info;
    m_idcNameLabel->setText(info ? info->idcName : QString());
}

void QNSettingNetworkCell::setSelectButtonStateFor(bool ticked) { m_selectButton->setState(ticked ? 1 : 0); }

void QNSettingNetworkCell::selectButtonTouchUpInside(QObject*) {
    // Any state other than 1 becomes 1. The new state is not in the notification, which names just
    // the access point, and its map stays empty for a row without one.
    m_selectButton->setState(m_selectButton->state() == 1 ? 0 : 1);
    QVariantMap object;
    if (m_idcInfo) {
        object.insert(QStringLiteral("idcID"), m_idcInfo->idcID);
        object.insert(QStringLiteral("idcName"), m_idcInfo->idcName);
    }
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::settingNetworkCellSelectTouchUpInside), object);
}
