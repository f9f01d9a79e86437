/*
 * Builds the participants panel from three containers and turns button presses, search edits and
 * meeting notifications into calls on the meeting center, its manager and the list. Roles, raised
 * hands and the mute state are not stored here: handlers ask the center again whenever something
 * changes, and the layout reads the host role to place the tools strip. The subviews must exist
 * before the observers are registered, because the handlers use the buttons without testing them.
 * The mute button's title follows the broadcast room key, not the press itself.
 */
#include "meeting/participants/QNMeetingContactView2.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/participants/QNContactView.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNBaseView.h"
#include "ui/QNSearchField.h"
#include "util/NSContorlUtility.h"
#include "util/TextCut.h"
#include "util/ValueConversions.h"

#include <QFont>

namespace {

constexpr double kTitleHeight = 84, kToolsHeight = 60;
const QString kMuteAllKey = QStringLiteral("mute.all");

// One hook for the whole process, not one per panel: a later registration replaces the earlier
// one, and null removes it.
QNMeetingContactView2::InviteUserWillShow g_inviteUserWillShow = nullptr;

QFont titleFont() {
    QFont font;
    font.setBold(true);
    font.setPointSizeF(14);
    return font;
}

QFont countFont() {
    QFont font;
    font.setPointSizeF(13);
    return font;
}

}  // namespace

void QNMeetingContactView2::setInviteUserWillShow(InviteUserWillShow hook) { g_inviteUserWillShow = hook; }
QNMeetingContactView2::InviteUserWillShow QNMeetingContactView2::inviteUserWillShow() { return g_inviteUserWillShow; }

QNMeetingContactView2::QNMeetingContactView2(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    // The palette colour is painted only with auto-fill on. It shows behind the list, whose
    // container draws neither fill nor stroke.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(254, 254, 254));
    setPalette(p);
    // The inset on all four sides of the list's container; with 0 the list gets the whole area
    // left by the title bar and the strip. The layout run by installAllSubviews reads it, so it is
    // set before that call.
    m_leftContainer = 0.0;
    installAllSubviews();
    installNotification();
    // Both buttons start disabled: a successful join enables the invite button, and the hand
    // button follows the raised hands in the current user list.
    m_buttonInvite->setEnabled(false);
    m_buttonAllHandDown->setEnabled(false);
}

// The handlers capture this panel, so they have to be gone before its members are destroyed.
QNMeetingContactView2::~QNMeetingContactView2() { uninstallNotification(); }

void QNMeetingContactView2::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_titleContainer = new QNBaseView(QRectF(0, 0, 1, 1), this);
    m_titleContainer->setXRadius(0);
    m_titleContainer->setYRadius(0);
    m_titleContainer->setRectFill(QColor(246, 246, 246));
    m_titleContainer->setIsDrawFill(true);
    m_titleContainer->setIsDrawStroke(false);
    m_titleContainer->setIsDrawLineBottom(true);
    m_titleContainer->setLineStroke(QColor(208, 208, 208));

    // This container is a popover view because the connection error is shown on it; see
    // checkIsInternetConnectionReachability.
    m_toolsContainer = new QNBasePopoverView(QRectF(0, 0, 1, 1), this);
    m_toolsContainer->setXRadius(0);
    m_toolsContainer->setYRadius(0);
    m_toolsContainer->setRectFill(QColor(246, 246, 246));
    m_toolsContainer->setIsDrawFill(true);
    m_toolsContainer->setIsDrawStroke(false);
    m_toolsContainer->setIsDrawLineTop(true);
    m_toolsContainer->setLineStroke(QColor(208, 208, 208));

    m_contactContainer = new QNBaseView(QRectF(0, 0, 1, 1), this);
    m_contactContainer->setIsDrawFill(false);
    m_contactContainer->setIsDrawStroke(false);
    // The order matters: the controls are parented to the three containers above, and the layout
    // dereferences every control.
    installWorkSubviews();
    layoutAllSubviews();
}

// Needs the three containers and has no guard of its own against a second run, which would create
// a second set of controls; installAllSubviews calls it once, behind its isInit test.
void QNMeetingContactView2::installWorkSubviews() {
    m_contactLabel = MyCommonView::stringLabelWithRect(QRectF(0, 0, 1, 1), viewTitleString());
    // Qt hides a widget when its parent is set, so each control made by the factory needs the
    // show() that follows. From here on the parent owns it.
    m_contactLabel->setParent(m_titleContainer);
    m_contactLabel->setFont(titleFont());
    m_contactLabel->setTextColor(QColor(51, 51, 51));
    m_contactLabel->show();
    m_contactCountLabel = MyCommonView::stringLabelWithRect(QRectF(0, 0, 1, 1), QStringLiteral("(0)"));
    m_contactCountLabel->setParent(m_titleContainer);
    m_contactCountLabel->setFont(countFont());
    m_contactCountLabel->setTextColor(QColor(153, 153, 153));
    m_contactCountLabel->show();

    m_buttonInvite = MyCommonView::hoverButtonWithRect(QRectF(0, 0, 64, 26), QStringLiteral("邀请"));
    m_buttonInvite->setParent(m_titleContainer);
    m_buttonInvite->setTarget(this, [this](QNBaseButton*) { inviteUserButtonDidPressed(); });
    m_buttonInvite->show();

    m_searchField = new QNSearchField(QRectF(0, 0, 1, 1), m_titleContainer);
    m_searchField->setPlaceholder(QStringLiteral(" 搜索参会人 "));
    // Set after the placeholder; from now on edits arrive in textFieldDidChange.
    m_searchField->setCallDelegate(this);

    m_buttonAllMute = MyCommonView::hoverButtonWithRect(QRectF(0, 0, 120, 28), QStringLiteral("全体静音"));
    m_buttonAllMute->setParent(m_toolsContainer);
    m_buttonAllMute->setTarget(this, [this](QNBaseButton*) { allMuteButtonDidPressed(); });
    m_buttonAllMute->show();
    m_buttonAllHandDown = MyCommonView::hoverButtonWithRect(QRectF(0, 0, 120, 28), QStringLiteral("取消举手"));
    m_buttonAllHandDown->setParent(m_toolsContainer);
    m_buttonAllHandDown->setTarget(this, [this](QNBaseButton*) { allHandDownButtonDidPressed(); });
    m_buttonAllHandDown->show();

    m_contactView = new QNContactView(QRectF(0, 0, 1, 1), m_contactContainer);
    m_contactView->setIsShowStatusTableView(false);
    // The list gets the search field and the count label themselves. That is why a search reload
    // passes no text, and why this class never writes the count after its initial "(0)".
    m_contactView->setSearchField(m_searchField);
    m_contactView->setContactCountLabel(m_contactCountLabel);
}

void QNMeetingContactView2::layoutAllSubviews() {
    // A layout may be asked for before the containers exist; there is nothing to place then.
    if (!m_titleContainer) return;
    const double w = frame().width(), h = frame().height(), l = m_leftContainer;
    // The origin is the lower left corner, so the title bar sits at the top. In a panel 600 high
    // it starts at 516; the host's list then gets y 60 and height 456, anyone else's gets y 0 and
    // height 516.
    m_titleContainer->setFrame(QRectF(0, h - kTitleHeight, w, kTitleHeight));
    // The role is read at each layout and nothing watches it from here, so a change of host must
    // be followed by a new layout, as roleOrganizerChanged does.
    if (QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer()) {
        m_toolsContainer->setFrame(QRectF(0, 0, w, kToolsHeight));
        m_contactContainer->setFrame(QRectF(l, kToolsHeight + l, w - 2 * l, h - kTitleHeight - kToolsHeight - 2 * l));
    } else {
        // The strip keeps its size and its buttons but lies from -60 to 0, where the panel clips
        // it, so no control has to be hidden or created when the role changes.
        m_toolsContainer->setFrame(QRectF(0, -kToolsHeight, w, kToolsHeight));
        m_contactContainer->setFrame(QRectF(l, l, w - 2 * l, h - kTitleHeight - 2 * l));
    }
    layoutWorkSubviews();
}

// Works from the container frames, so it must run after layoutAllSubviews has set them.
void QNMeetingContactView2::layoutWorkSubviews() {
    const double tw = m_titleContainer->frame().width();
    const double sw = m_toolsContainer->frame().width(), sh = m_toolsContainer->frame().height();
    const QSizeF content = m_contactContainer->frame().size();
    // Measured on the fixed texts, so the count keeps its width whatever it shows.
    const double titleWidth = NSContorlUtility::sizeForText(viewTitleString(), titleFont()).width();
    const double countWidth = NSContorlUtility::sizeForText(QStringLiteral("(0)"), countFont()).width();
    m_searchField->setFrame(QRectF(16, 10, tw - 32, 26));
    // The title label ends at 20 + titleWidth + 4, exactly where the count label starts. The
    // count's extra 60 leaves room for numbers longer than the measured "(0)".
    m_contactLabel->setFrame(QRectF(20, 46, titleWidth + 4, 26));
    m_contactCountLabel->setFrame(QRectF(24 + titleWidth, 46, countWidth + 60, 25));
    m_buttonInvite->setFrame(QRectF(tw - 84, 46, 64, 26));
    // Each button is centred in its half of the strip. For a strip 300 wide the halves are 150, so
    // the buttons start at 15 and 165; with a height of 60 both stand at y 16.
    m_buttonAllMute->setFrame(QRectF((sw / 2 - 120) / 2, (sh - 28) / 2, 120, 28));
    m_buttonAllHandDown->setFrame(QRectF((sw / 2 - 120) / 2 + sw / 2, (sh - 28) / 2, 120, 28));
    m_contactView->setFrame(QRectF(1, 0, content.width() - 1, content.height()));
}

void QNMeetingContactView2::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // Registers a handler under m_observer, the key by which uninstallNotification removes them
    // all. A notification without an object reaches the handler as an empty map, so handlers look
    // values up without testing for one.
    const auto observe = [&](const char* name, std::function<void(const QVariantMap&)> handler) {
        center.addObserver(QString::fromLatin1(name), &m_observer, [handler](const nk::Notification& n) {
            handler(n.object.value_or(QVariantMap()));
        });
    };
    // One handler serves every event that can change who has a hand up. It ignores the event's
    // content and asks the center again, so repeated events do no harm.
    const auto hands = [this](const QVariantMap&) { updateAllUserHandUpStatus(); };
    observe(CenterNotificationName::clearMyselfBroadcastLeave, hands);
    observe(MeetingNotificationName::joinSuccessBroadcastReceive, [this](const QVariantMap&) {
        m_buttonInvite->setEnabled(true);
        updateAllUserHandUpStatus();
    });
    // Hands raised before I joined, or before a reconnect, arrive in the
    // participants' records rather than as hand events.
    observe(QNNotificationName::didReceiveOtherUser, hands);
    observe(QNNotificationName::didUpdateUserInfoUpdateFlag, hands);
    observe(CenterNotificationName::didLoseOtherUser, hands);
    observe(CenterNotificationName::setRoleLecturer, [this](const QVariantMap& o) { roleLecturerChanged(o); });
    observe(CenterNotificationName::cancelRoleLecturer, [this](const QVariantMap& o) { roleLecturerChanged(o); });
    observe(CenterNotificationName::setRoleOrganizer, [this](const QVariantMap& o) { roleOrganizerChanged(o); });
    observe(CenterNotificationName::cancelRoleOrganizer, [this](const QVariantMap& o) { roleOrganizerChanged(o); });
    observe(QNNotificationName::handUpUserExtraData, hands);
    observe(QNNotificationName::handDownUserByCenter, hands);
    observe(QNNotificationName::didReceiveBroadcastInfoKeyValue,
            [this](const QVariantMap& o) { didReceiveBroadcastInfoKeyValue(o); });
}

void QNMeetingContactView2::uninstallNotification() {
    nk::NotificationCenter::defaultCenter().removeObserver(&m_observer);
}

// Serves both setting and cancelling the presenter. Only the new presenter's id counts here;
// losing the role changes nothing in this panel.
void QNMeetingContactView2::roleLecturerChanged(const QVariantMap& object) {
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    // An own id of 0 is refused first, so it can't match an event that carries 0 as the new
    // presenter.
    if (me != 0 && longLongValue(object.value(QStringLiteral("newRoleLecturer"))) == me)
        closeMyHandupStateIfMyRoleChange();
}

void QNMeetingContactView2::roleOrganizerChanged(const QVariantMap& object) {
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    if (me == 0) return;
    if (longLongValue(object.value(QStringLiteral("newRoleOrganizer"))) == me) {
        layoutAllSubviews();
        closeMyHandupStateIfMyRoleChange();
    }
    if (longLongValue(object.value(QStringLiteral("oldRoleOrganizer"))) == me) layoutAllSubviews();
}

void QNMeetingContactView2::didReceiveBroadcastInfoKeyValue(const QVariantMap& object) {
    // Other room keys come through the same notification and must not touch the title.
    if (object.value(QStringLiteral("key")).toString() != kMuteAllKey) return;
    const bool on = QNMeetingCenter::longlongForString(object.value(QStringLiteral("value"))) != 0;
    // The title names what the next press does: with a value of 1 everyone is muted and the button
    // offers to lift it.
    m_buttonAllMute->setTitle(on ? QStringLiteral("取消静音") : QStringLiteral("全体静音"));
}

void QNMeetingContactView2::textFieldDidChange(QNBaseTextField* field) {
    if (field != m_searchField) return;
    const QString text = m_searchField->text();
    // With 31 units whose last two form one surrogate pair, the cut leaves 29, since a cut at 30
    // would split the pair. The list isn't reloaded in this pass; the change reported by the cut
    // text does that.
    if (text.size() > kMaxSearchLength) {
        // Setting the cut text reports another change, which keeps it.
        m_searchField->setText(nk::leftWholeCharacters(text, kMaxSearchLength));
        return;
    }
    m_contactView->reloadContactUserListBySearchField(true);
}

// Returns whether the meeting can be reached and, if not, shows the reason on the tools strip. Its
// callers are the strip's two buttons, so the message appears where the press was made.
bool QNMeetingContactView2::checkIsInternetConnectionReachability() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMeetingReach()) return true;
    m_toolsContainer->showDismissPopoverErrorsMessage(center->reachabilityStringInfo(), 2);
    return false;
}

void QNMeetingContactView2::allMuteButtonDidPressed() {
    if (checkIsInternetConnectionReachability()) buttonDidTouchUpInside(21);
}

void QNMeetingContactView2::allHandDownButtonDidPressed() {
    if (checkIsInternetConnectionReachability()) buttonDidTouchUpInside(22);
}

void QNMeetingContactView2::setPaneContext(const QNPaneContext& context) {
    if (m_contactView) m_contactView->setPaneContext(context);
}

// Carries out a command without testing the connection; the two button handlers do that first.
// Other tags do nothing.
void QNMeetingContactView2::buttonDidTouchUpInside(qint64 tag) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingManager* manager = center->broadcastManager();
    if (tag == 21) {
        // Sends the opposite of the center's current state: 0 when everyone is muted, otherwise 1.
        // The title stays as it is until the key comes back through
        // didReceiveBroadcastInfoKeyValue.
        if (manager) manager->setBroadcastInfo(kMuteAllKey, center->isAllMuteState() ? 0 : 1);
    } else if (tag == 22) {
        if (manager) manager->handAllDown();
        // Runs even without a manager, so the button matches the user list in either case.
        updateAllUserHandUpStatus();
    }
}

void QNMeetingContactView2::updateAllUserHandUpStatus() {
    m_buttonAllHandDown->setEnabled(QNMeetingCenter::sharedInstance()->isHasUserHandUpInCurrentUserList());
}

void QNMeetingContactView2::closeMyHandupStateIfMyRoleChange() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto mine = center->getUserSessionByID(center->myUserID());
    // My own session or its user record can be absent; then there is no hand to lower.
    if (!mine || !mine->userInfo() || !mine->userInfo()->isHandup()) return;
    if (!center->isMyUserRoleLecturer() && !center->isMyUserRoleOrganizer()) return;
    if (QNMeetingManager* manager = center->broadcastManager()) manager->handDown();
}

// The invite dialog refills its texts and shows its telephone part to the
// host only (through its hook), then comes to the front; it needs no server
// check.
void QNMeetingContactView2::inviteUserButtonDidPressed() {
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    QObject* controller = registry->inviteUserViewController();
    // Without a registered hook the window is still brought forward, just not refreshed.
    if (g_inviteUserWillShow) g_inviteUserWillShow(controller, QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer());
    registry->showInviteUserWindowViewController(true);
}
