// The chat panel's tools row and the room's chat permissions.
#include "QNMeetingChatView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "ui/MyFlashLightView.h"
#include "ui/MyCommonView.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNStateButton.h"
#include "util/NSContorlUtility.h"

#include <QAbstractButton>
#include <QtGlobal>

namespace {

// These keys are used in both directions: checkMessageButtonClicked sends them and
// roomDidReceiveBroadcastInfoKey compares against them.
const char kPublicKey[] = "room.enable.public.chat";
const char kPrivateKey[] = "room.enable.private.chat";

// Shared by the label and by the layout that measures its text; different fonts would make the
// computed width wrong.
QFont senderToFont() {
    QFont font = NSContorlUtility::systemFont(14);
    font.setBold(true);
    return font;
}

}  // namespace

// Creates the row's controls once, with m_labelSenderTo as the mark that it has been done. The x
// positions of 0 are provisional; layoutChatToolsContainerView sets the real ones.
void QNMeetingChatView::installChatToolsContainerView() {
    if (m_labelSenderTo || !m_toolsContainer) return;
    m_labelSenderTo = MyCommonView::subTitleLabelWithRect(QRectF(24, 3.5, 40, 25), QStringLiteral("发给"));
    m_labelSenderTo->setFont(senderToFont());
    m_labelSenderTo->setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    m_labelSenderTo->setParent(m_toolsContainer);
    m_labelSenderTo->show();
    m_chatTargetSelector = popupButtonWithRect(QRectF(0, 3.5, 160, 25));
    m_chatTargetSelector->setXRadius(12.5);
    m_chatTargetSelector->setYRadius(12.5);
    m_chatTargetSelector->flashlightView()->setXRadius(12.5);
    m_chatTargetSelector->flashlightView()->setYRadius(12.5);
    m_chatTargetSelector->setParent(m_toolsContainer);
    m_chatTargetSelector->show();
    testPopupButtonSelector();
    // Creates a check box with its label and stores both straight into the members passed by
    // reference. The click handler keeps its own copy of the box pointer.
    auto makeBox = [this](qint64 tag, const QString& title, QAbstractButton*& box, QNBaseLabel*& label) {
        box = MyCommonView::checkButtonWithRect(QRectF(0, 3.5, 24, 25), tag);
        box->setParent(m_toolsContainer);
        connect(box, &QAbstractButton::clicked, this, [this, b = box] { checkMessageButtonClicked(b); });
        label = MyCommonView::stringLabelWithRect(QRectF(0, 4, 60, 24), title);
        label->setParent(m_toolsContainer);
    };
    makeBox(1, QStringLiteral("允许群聊"), m_checkPublic, m_labelPublic);
    makeBox(2, QStringLiteral("允许私聊"), m_checkPrivate, m_labelPrivate);
    auto* emoji = new QNStateButton(QRectF(0, 5, 22, 22), m_toolsContainer);
    emoji->setIsImageScale(true);
    emoji->setImageNormal(MyCommonView::imageWithName(QStringLiteral("emoji")));
    emoji->setImagePress(MyCommonView::imageWithName(QStringLiteral("emojiHover")));
    emoji->setTarget(this, [this](QNBaseButton* sender) { chatEmojiSelectButtonDidPress(sender); });
    m_chatEmojiSelectButton = emoji;
    m_chatEmojiSelectButton->show();
    installChatSetWordView();
    // Comes last, because it sets the visibility of boxes and labels that must exist by then.
    updateChatMessageCheckButtonState();
}

// Places the label and selector from the left and everything else from the right edge. It does
// nothing until the row has been installed.
void QNMeetingChatView::layoutChatToolsContainerView() {
    if (!m_labelSenderTo) return;
    const double W = m_toolsContainer->frame().width();
    const QString sender = m_labelSenderTo->text().isEmpty() ? QStringLiteral(" ") : m_labelSenderTo->text();
    const double senderWidth = QNAlertTextHelper::textSizeWithAttrFont(senderToFont(), sender).width() + 2;
    m_labelSenderTo->setFrame(QRectF(24, 3.5, senderWidth, 25));
    // The selector follows the measured label with a gap of 6: a label 30 wide puts it at x = 60.
    m_chatTargetSelector->setFrame(QRectF(24 + senderWidth + 6, 3.5, 160, 25));
    const double emojiX = W - 22 - 20;
    placeChild(m_chatEmojiSelectButton, m_toolsContainer, QRectF(emojiX, 5, 22, 22));
    const QFont font = NSContorlUtility::systemFont(13);
    // The wider of the two titles sets the width for both, so the box does not move when the
    // target switches between public and private.
    const double L = qMax(QNAlertTextHelper::textSizeWithAttrFont(font, QStringLiteral("允许群聊")).width(),
                          QNAlertTextHelper::textSizeWithAttrFont(font, QStringLiteral("允许私聊")).width());
    // Counted leftwards from the emoticon button: with W = 500 and L = 52 the button is at 458,
    // the label at 382 and the box at 358. Both pairs may share this place, as at most one of them
    // is visible.
    const QRectF labelFrame(emojiX - 24 - L, 4, L, 24);
    m_labelPublic->setFrame(labelFrame);
    m_labelPrivate->setFrame(labelFrame);
    for (QAbstractButton* box : {m_checkPublic, m_checkPrivate})
        placeChild(box, m_toolsContainer, QRectF(labelFrame.x() - 24, 3.5, 24, 25));
    // The style view sits directly above the row when shown in the panel's terms.
    if (m_chatSetWordView)
        m_chatSetWordView->setFrame(QRectF(20, m_toolsContainer->frame().y() + m_toolsContainer->frame().height() + 4, 295, 36));
}

// Shows the host the box for the present target's mode, public for everyone and private for a
// single user. Others see neither box.
void QNMeetingChatView::updateChatMessageCheckButtonState() {
    if (!m_checkPublic) return;
    auto* center = QNMeetingCenter::sharedInstance();
    const bool host = center->isMyUserRoleOrganizer();
    const bool everyone = m_sendTargetID == 0;
    m_checkPublic->setVisible(host && everyone);
    m_labelPublic->setVisible(host && everyone);
    m_checkPrivate->setVisible(host && !everyone);
    m_labelPrivate->setVisible(host && !everyone);
    if (!host) return;
    // A button that is not checkable ignores setChecked, so this has to come first.
    m_checkPublic->setCheckable(true);
    m_checkPrivate->setCheckable(true);
    // Setting the state from code does not emit clicked, so the refresh does not send the setting
    // back to the room.
    m_checkPublic->setChecked(center->broadcastRoomEnablePublicChat());
    m_checkPrivate->setChecked(center->broadcastRoomEnablePrivateChat());
}

// The box has already flipped when this runs. Without a connection the refresh puts it back to the
// room's setting, otherwise its new state is sent as 1 or 0.
void QNMeetingChatView::checkMessageButtonClicked(QAbstractButton* box) {
    if (!box) return;
    if (!checkIsInternetConnectionReachability()) {
        showDismissWarningMessage(QNMeetingCenter::sharedInstance()->reachabilityStringInfo());
        updateChatMessageCheckButtonState();
        return;
    }
    const char* key = box == m_checkPublic ? kPublicKey : box == m_checkPrivate ? kPrivateKey : nullptr;
    // A box that is neither of the two has no key, and nothing is sent.
    if (!key) return;
    QNMeetingManager::sharedInstance()->setBroadcastInfo(QString::fromLatin1(key), box->isChecked() ? 1 : 0);
}

// Reacts only to the key that governs the present target; a private chat change while the target
// is everyone shows nothing. That setting is read when the target next changes.
void QNMeetingChatView::roomDidReceiveBroadcastInfoKey(const nk::Notification& notification) {
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    const QString key = payload.value(QStringLiteral("key")).toString();
    const qint64 value = QNCoreUtility::longlongForString(payload.value(QStringLiteral("value")));
    if (m_sendTargetID == 0 && key == QLatin1String(kPublicKey))
        showDismissNormalMessage(value != 0 ? QStringLiteral("主持人已启用群聊") : QStringLiteral("主持人已禁止群聊"));
    else if (m_sendTargetID != 0 && key == QLatin1String(kPrivateKey))
        showDismissNormalMessage(value != 0 ? QStringLiteral("主持人已启用私聊") : QStringLiteral("主持人已禁止私聊"));
    else
        return;
    // The value in the payload chooses the notice's wording, while these two calls read the
    // permission from the center again.
    updateChatMessageCheckButtonState();
    updateChatMessageTextInputViewState();
}
