// The chat panel's targets: the target selector and its menu, the target
// rules, and the room events that change the list of targets.
#include "QNMeetingChatView.h"

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatSelectUserView.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "util/NSContorlUtility.h"

#include <QAction>
#include <QtGlobal>

namespace {

// One row is 21 × 1.095 = 22.995 high, and the list grows to at most eight rows, 183.96.
constexpr double kRowUnit = 21.0;
constexpr double kHeightFactor = 1.095;
constexpr int kMostRows = 8;

// The system notices switch ("1" on); unset or unreadable is off.
bool systemNoticesOn() {
    bool ok = false;
    const qlonglong value = QNMeetingCenter::userDefaults(QString::fromLatin1(nk::settingskeys::kNotifUserSystem))
                                .toString()
                                .trimmed()
                                .toLongLong(&ok);
    // Any integer other than 0 counts as on, and surrounding blanks are ignored.
    return ok && value != 0;
}

}  // namespace

// The selector is created without a parent, so the caller has to give it one;
// installChatToolsContainerView does that.
QNChatPopupButton* QNMeetingChatView::popupButtonWithRect(const QRectF& rect) {
    auto* selector = new QNChatPopupButton(rect);
    selector->setPreferredEdge(3);
    selector->setPullsDown(true);
    selector->cell().textAlignment = 0;
    return selector;
}

// Sets the selector's label to "everyone" and does not touch m_sendTargetID. The old action is
// released with deleteLater, so it still exists while the cell is switched to the new one.
void QNMeetingChatView::testPopupButtonSelector() {
    if (!m_chatTargetSelector) return;
    if (m_selectorItem) m_selectorItem->deleteLater();
    m_selectorItem = new QAction(QStringLiteral("所有人"), m_chatTargetSelector);
    m_chatTargetSelector->cell().setMenuItem(m_selectorItem);
    m_chatTargetSelector->update();
}

// Width and height are taken separately and may come from different rows: sizes (80, 16) and (60,
// 18) give (80, 18). An empty list gives (0, 0).
QSizeF QNMeetingChatView::menuMaxUserNameWidthAndHeight(const QList<std::shared_ptr<QNChatSelectUserInfo>>& rows) {
    const QFont font = NSContorlUtility::systemFont(13);
    QSizeF most(0, 0);
    for (const auto& row : rows) {
        const QSizeF size = QNAlertTextHelper::textSizeWithAttrFont(font, row->itemUserName);
        most = QSizeF(qMax(most.width(), size.width()), qMax(most.height(), size.height()));
    }
    return most;
}

// Sizes the user list and its menu to the selector and the longest name. The menu is created once
// and reused; it stays owned by this panel, and callers get a plain pointer.
QNMenu* QNMeetingChatView::menuChatSelectUserWithUserInfo(QNChatPopupButton* selector) {
    const QSizeF B = selector ? selector->frame().size() : QSizeF(0, 0);
    const double row = kRowUnit * kHeightFactor;
    const double limit = kRowUnit * kMostRows * kHeightFactor;
    double listHeight = row;
    if (m_selectUserView) {
        // An own ID of 0 leaves no valid user to list others for, so stale entries are dropped
        // before measuring.
        if (QNMeetingCenter::sharedInstance()->myUserID() == 0) {
            m_selectUserView->itemList().clear();
            m_selectUserView->itemMapList().clear();
            m_selectUserView->itemIndexList().clear();
        }
        // The rows the list shows now, before the rebuild that follows.
        const qint64 n = m_selectUserView->selectTableView()->model()->rowCount();
        // Zero rows still get the height of one. Three rows give 68.985; nine would give 206.955
        // and are held at 183.96.
        listHeight = n <= 1 ? row : qMin(kRowUnit * double(n) * kHeightFactor, limit);
    }
    if (!m_selectUserMenu) {
        m_selectUserMenu = std::make_unique<QNMenu>();
        auto* item = new QNMenuItem(m_selectUserView.get(), m_selectUserMenu.get());
        item->setText(QStringLiteral("用户选择"));
        m_selectUserMenu->addAction(item);
    }
    const double minimum = qMax(40.0, B.width());
    m_selectUserMenu->setMinimumWidth(qCeil(minimum));
    const QSizeF S = menuMaxUserNameWidthAndHeight(m_selectUserView ? m_selectUserView->itemList()
                                                                    : QList<std::shared_ptr<QNChatSelectUserInfo>>());
    // The list is at least 6 narrower than the selector and widens for long names. With a selector
    // 160 wide, a longest name of 120 gives a list of 154 in a menu of 160, and one of 200 makes
    // both 200.
    const double listWidth = qMax(S.width(), B.width() - 6);
    m_selectUserMenu->setMinimumWidth(qCeil(qMax(listWidth, B.width())));
    if (m_selectUserView) {
        m_selectUserView->setHidden(false);
        m_selectUserView->setFrame(QRectF(0, 0, listWidth, listHeight));
        // Fixed sizes are whole pixels, so they are rounded up: a row of 22.995 becomes 23 and is
        // not clipped.
        m_selectUserView->setFixedSize(qCeil(listWidth), qCeil(listHeight));
    }
    return m_selectUserMenu.get();
}

// Prepares the menu just before the selector opens: it is sized, its rows are reloaded, and then
// it is attached.
void QNMeetingChatView::popUpButtonWillPopUp(const nk::Notification& notification) {
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    // The notice may come from another popup button, so the sender is compared. The selector is
    // tested for null first, because a payload without a sender also reads as null and would
    // match.
    if (!m_chatTargetSelector || payload.value(QStringLiteral("sender")).value<QObject*>() != m_chatTargetSelector) return;
    QNMenu* menu = menuChatSelectUserWithUserInfo(m_chatTargetSelector);
    if (m_selectUserView) m_selectUserView->reloadData();
    m_chatTargetSelector->setMenu(menu);
}

void QNMeetingChatView::closeChatSelectUserPopupButtonMenu() {
    if (m_selectUserMenu) m_selectUserMenu->close();
}

namespace {

// A picked participant's current name, or `title`; false when the participant has gone.
bool currentTitle(qint64 id, QString& title) {
    // ID 0 stands for everyone and has no session, so the given title is kept.
    if (id == 0) return true;
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(id);
    if (!session) return false;
    if (session->userInfo() && !session->userInfo()->userName().isNull()) title = session->userInfo()->userName();
    return true;
}

}  // namespace

// A choice in the menu. The menu closes even when the participant has gone meanwhile, in which
// case the present target stays.
void QNMeetingChatView::chatSelectUserMenuCellDicPress(const nk::Notification& notification) {
    closeChatSelectUserPopupButtonMenu();
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    QString title = payload.value(QStringLiteral("itemUserName")).toString();
    const qint64 id = QNCoreUtility::longlongForString(payload.value(QStringLiteral("itemUserID")));
    if (currentTitle(id, title)) chatSelectUserWithTextLinkOrMenuCellWithUserID(id, title);
}

// A click on a user name in the chat takes the same path as a menu choice; only the payload's keys
// differ.
void QNMeetingChatView::chatCellClickTextFieldUserName(const nk::Notification& notification) {
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    QString title = payload.value(QStringLiteral("textUserName")).toString();
    const qint64 id = QNCoreUtility::longlongForString(payload.value(QStringLiteral("selectTargetID")));
    if (currentTitle(id, title)) chatSelectUserWithTextLinkOrMenuCellWithUserID(id, title);
}

// The one place where a choice becomes the send target. Refusals come before m_sendTargetID is
// set, so a refused choice leaves the target, the selector and the hints as they were.
void QNMeetingChatView::chatSelectUserWithTextLinkOrMenuCellWithUserID(qint64 userID, const QString& title) {
    auto* center = QNMeetingCenter::sharedInstance();
    const bool host = center->isMyUserRoleOrganizer();
    QString shown = title;
    if (userID == 0) {
        // Only a null title is replaced; an empty one is shown as given.
        if (shown.isNull()) shown = QStringLiteral("所有人");
    } else {
        const auto session = center->getUserSessionByID(userID);
        if (session && session->userInfo() && !session->userInfo()->userName().isNull())
            shown = session->userInfo()->userName();
        // Choosing oneself is ignored without a message.
        if (userID == center->myUserID()) return;
        if (session && !session->isCanSetPrivateChatUser()) {
            showDismissWarningMessage(QStringLiteral("该用户类型目前不支持私聊！"));
            return;
        }
    }
    // Has to precede the two updates below, as both read the target from this member.
    m_sendTargetID = userID;
    if (m_selectUserView) m_selectUserView->setSelectItemID(userID);
    updateChatMessageCheckButtonState();
    updateChatMessageTextInputViewState();
    const bool everyone = userID == 0;
    const bool permitted = everyone ? center->broadcastRoomEnablePublicChat() : center->broadcastRoomEnablePrivateChat();
    // The target changes even if its chat mode is barred; the user is merely told, and sending is
    // refused later. The host is not told, since the controls show them the setting.
    if (!permitted && !host)
        showDismissNormalMessage(everyone ? QStringLiteral("主持人已禁止群聊") : QStringLiteral("主持人已禁止私聊"));
    if (m_chatTargetSelector) {
        if (m_selectorItem) m_selectorItem->deleteLater();
        m_selectorItem = new QAction(shown, m_chatTargetSelector);
        m_chatTargetSelector->cell().setMenuItem(m_selectorItem);
        m_chatTargetSelector->update();
        // The mode notice needs a visible window and the system notices switch; the change of
        // target itself depends on neither.
        if (window() && window()->isVisible() && systemNoticesOn())
            m_chatTargetSelector->showDismissPopoverNormalMessage(
                (everyone ? QStringLiteral("群聊模式（%1）") : QStringLiteral("私聊模式（%1）")).arg(shown), 1);
    }
}

void QNMeetingChatView::roomDidLoseOtherUser(const nk::Notification& notification) {
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    const qint64 id = QNCoreUtility::longlongForString(payload.value(QStringLiteral("loseUserID")));
    // The test for 0 matters: a payload without a usable ID could otherwise match "everyone" and
    // announce a departure that did not concern the target.
    if (id != 0 && id == m_sendTargetID) {
        chatSelectUserWithTextLinkOrMenuCellWithUserID(0, QStringLiteral("所有人"));
        if (window() && window()->isVisible())
            showDismissNormalMessage(QStringLiteral("聊天用户已离会，变更聊天用户为所有人"));
    }
    // The list is refreshed for any departure, after the target has been moved off the missing
    // user.
    if (m_selectUserView) m_selectUserView->updateResetAndInsertCurrentUserListInfo();
}

// The check boxes and the "me" mark in the hint depend on being host, so a refresh is needed when
// this user gains or loses that role. A handover between two other users changes nothing here.
void QNMeetingChatView::roomDidChangeRoleOrganizer(const nk::Notification& notification) {
    const QVariantMap payload = notification.object.value_or(QVariantMap());
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    const qint64 newHost = QNCoreUtility::longlongForString(payload.value(QStringLiteral("newRoleOrganizer")));
    const qint64 oldHost = QNCoreUtility::longlongForString(payload.value(QStringLiteral("oldRoleOrganizer")));
    if (newHost == me) {
        updateChatMessageCheckButtonState();
        updateChatMessageTextInputViewState();
    }
    if (oldHost == me) {
        updateChatMessageCheckButtonState();
        updateChatMessageTextInputViewState();
    }
}

void QNMeetingChatView::clearChatSelectUserList() {
    if (!m_selectUserView) return;
    m_selectUserView->itemList().clear();
    m_selectUserView->itemMapList().clear();
    // The lists are emptied first, because the table is redrawn from them.
    m_selectUserView->reloadTable();
}
