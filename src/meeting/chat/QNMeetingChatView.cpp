/*
 * Builds the chat panel as four stacked bands (title, messages, tools, input) and ties it to the
 * meeting through notifications. The message list takes its rows from the panel, and the input
 * field reports keys and text changes to it, so the destructor has to cut these links before the
 * views go. Joining, leaving, reconnecting and changes of participants reach the panel as
 * notifications that update its list of recipients and its state. A count of live panels, shared
 * by the process, decides when the preview rows are taken out again.
 */
#include "QNMeetingChatView.h"

#include "center/QNCallNumberUtility.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatSelectUserView.h"
#include "meeting/chat/QNChatStyle.h"
#include "meeting/chat/QNMeetingChatPreview.h"
#include "records/VLRichParserEvent.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNViewGeometry.h"
#include "ui/VLCustomPopOver.h"

namespace {

// Panels alive; the preview rows stay installed while one is.
int s_livePanels = 0;

}  // namespace

// A base constructor cannot reach this class's overrides, so the set-up steps are called here.
// Variables come before views, and views before notifications, so that a handler finds the
// controls in place. The recipient list is made after the observers, which is why the handler that
// rebuilds it tests for null.
QNMeetingChatView::QNMeetingChatView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(254, 254, 254));
    setPalette(p);
    // The panel takes the focus when clicked, so that its Return key sends.
    setFocusPolicy(Qt::ClickFocus);
    installAllSubviews();
    installNotification();
    // The target list lives in the selector's menu, never in the panel.
    m_selectUserView = std::make_unique<QNChatSelectUserView>(
        QRectF(bounds().topLeft(), QSizeF(180, 8 * QNDocSelectMenuCell::cellHeight())));
    updateChatMessageCheckButtonState();
    updateChatMessageTextInputViewState();
    // The chat preview popover lays its message out as our rows do.
    ++s_livePanels;
    // A second panel installs the same shared provider again, which changes nothing; the count is
    // what matters when panels close.
    QNChatPreviewProvider::install(&QNMeetingChatPreviewProvider::shared());
}

QNMeetingChatView::~QNMeetingChatView() {
    // The input field and the list hold plain pointers back to the panel. They are cleared first
    // because Qt deletes child widgets only after this destructor's body, when the panel's own
    // part is already gone.
    if (m_textInputView) {
        m_textInputView->setKeyEventDelegate(nullptr);
        m_textInputView->setCanWorkDelegate(nullptr);
    }
    if (m_chatTableView) m_chatTableView->setDataSource(nullptr);
    uninstallNotification();
    // The close callbacks are dropped before the popovers are deleted, so a close during deletion
    // cannot call into a panel that is being taken down.
    for (VLCustomPopOver* popover : {m_emojiPopover.data(), m_setWordPopover.data()})
        if (popover) popover->popoverWillClose = nullptr;
    // Qt deletes children along with their parent. Taken out of the popover first, this view is
    // deleted by its own line below instead.
    if (m_setWordPopover && m_chatSetWordView) m_chatSetWordView->setParent(nullptr);
    delete m_emojiPopover.data();
    delete m_setWordPopover.data();
    delete m_chatSetWordView.data();
    // The list first: the menu's item would take it along otherwise.
    m_selectUserView.reset();
    m_selectUserMenu.reset();
    // Only the last panel removes the provider, and only when it is still ours; one installed by
    // somebody else in the meantime stays.
    if (--s_livePanels == 0 && &QNChatPreviewProvider::current() == &QNMeetingChatPreviewProvider::shared())
        QNChatPreviewProvider::install(nullptr);
}

void QNMeetingChatView::initVariable() {
    QNView::initVariable();
    // The emoticon tables load with the parser's first use.
    VLRichParserEvent::sharedInstance();
    m_chatStyleDictionary = {{QStringLiteral("weight"), QStringLiteral("normal")},
                             {QStringLiteral("fontStyle"), QStringLiteral("normal")},
                             {QStringLiteral("color"), QStringLiteral("#333333")},
                             {QStringLiteral("size"), QStringLiteral("10")}};
}

void QNMeetingChatView::installAllSubviews() {
    // Building twice would lay a second set of containers over the first.
    if (isInit()) return;
    QNView::installAllSubviews();
    const double W = frame().width();
    const QColor line(208, 208, 208);

    // The containers start with empty frames and get their real ones from layoutAllSubviews at the
    // end, so a new container needs a place there as well.
    m_titleContainer = new QNBaseView(QRectF(), this);
    m_titleContainer->setXRadius(0);
    m_titleContainer->setYRadius(0);
    m_titleContainer->setIsDrawLineBottom(true);
    m_titleContainer->setLineStroke(line);
    m_labelTitle = MyCommonView::titleLabelWithRect(QRectF(30, 15, W - 60, 26), viewTitleString());
    m_labelTitle->setParent(m_titleContainer);

    m_textContainer = new QNBaseView(QRectF(), this);
    m_toolsContainer = new QNBaseView(QRectF(), this);
    m_toolsContainer->setIsDrawLineTop(true);
    m_toolsContainer->setLineStroke(line);
    m_chatContainer = new QNBaseView(QRectF(), this);
    for (QNBaseView* container : {m_titleContainer, m_textContainer, m_toolsContainer, m_chatContainer})
        container->show();

    installChatTableViewAndTextView();
    installChatToolsContainerView();
    layoutAllSubviews();
    // The label goes in once the title bar has its frame.
    m_labelTitle->setFrame(QRectF(30, 15, W - 60, 26));
    m_labelTitle->show();
}

void QNMeetingChatView::installChatTableViewAndTextView() {
    m_chatTableView = new QNChatListView(m_chatContainer);
    m_chatTableView->setDataSource(this);
    m_chatTableView->show();

    m_textInputView = new QNChatTextView(QRect(), m_textContainer);
    m_textInputView->setTextContainerInset(QSizeF(20, 10));
    m_textInputView->chatSendButton()->hide();
    m_textInputView->setPlaceholderFont(QNChatStyle::chatInputFontOfSize(13));
    m_textInputView->setPlaceholder(QStringLiteral("输入消息..."));
    QFont font = QNChatStyle::chatInputFontOfSize(13);
    m_textInputView->document()->setDefaultFont(font);
    m_textInputView->setTextColor(QColor(51, 51, 51));
    m_textInputView->setKeyEventDelegate(this);
    m_textInputView->setCanWorkDelegate(this);
    // The button is hidden above but wired all the same, so showing it is enough to make it send.
    m_textInputView->chatSendButton()->setTarget(this, [this](QNBaseButton*) { textInputViewChatSendButtonDidPress(); });
    // Connected after the font and colour are set, so that nothing the set-up changes is taken for
    // typing. With the panel as context object, Qt drops the connection when the panel goes.
    connect(m_textInputView, &QTextEdit::textChanged, this, [this] { textDidChange(); });
    m_textInputView->show();
    updateChatMessageTextInputViewState();
}

// For plain Qt widgets, whose geometry is in whole pixels with y down, while the frames in this
// panel count y from the bottom. The conversion is made against the parent, so the parent must
// have its own frame first.
void QNMeetingChatView::placeChild(QWidget* child, QWidget* parent, const QRectF& frame) {
    if (!child || !parent) return;
    child->setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parent, frame)));
}

// The bands are stacked from the bottom up, and the messages get what is left. With a height of
// 640, the input takes 0 to 100, the tools 100 to 146, the messages 146 to 584 and the title 584
// to 640. The fixed bands use 202 in all, so the panel must be higher than that for messages to
// show.
void QNMeetingChatView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The title bar is the first container made, so without it there is nothing to place yet.
    if (!m_titleContainer) return;
    const QRectF b = bounds();
    const double W = b.width(), H = b.height();
    m_titleContainer->setFrame(QRectF(0, H - 56, W, 56));
    m_textContainer->setFrame(QRectF(0, b.y(), W, 100));
    placeChild(m_textInputView, m_textContainer, QRectF(0, 0, W, 100));
    const double toolsY = m_textContainer->frame().y() + m_textContainer->frame().height();
    m_toolsContainer->setFrame(QRectF(0, toolsY, W, 46));
    const double chatY = toolsY + 46;
    m_chatContainer->setFrame(QRectF(0, chatY, W, m_titleContainer->frame().y() - chatY));
    const QRectF c = m_chatContainer->frame();
    // One unit less than the container and aligned to its bottom, so the free unit lies just under
    // the title bar.
    placeChild(m_chatTableView, m_chatContainer, QRectF(0, 0, c.width(), c.height() - 1));
    layoutChatToolsContainerView();
}

// Row placement and body wrapping both depend on the width, so a new size needs the rows made
// afresh and not only moved.
void QNMeetingChatView::setFrameSize(const QSizeF& size) {
    QNView::setFrameSize(size);
    reloadData();
}

// The handlers hold a plain pointer to the panel. Every registration here is entered under `this`,
// so the single removeObserver(this) ends them all; one added under another key would outlive the
// panel.
void QNMeetingChatView::installNotification() {
    auto observe = [this](const char* name, void (QNMeetingChatView::*handler)(const nk::Notification&)) {
        nk::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(name), this,
                                                            [this, handler](const nk::Notification& n) { (this->*handler)(n); });
    };
    // Shared by the events that change who can be written to or how they are listed: a new name,
    // an arrival, a lecturer set or cancelled.
    auto rebuild = [](QNMeetingChatView* panel) {
        return [panel](const nk::Notification&) {
            if (panel->m_selectUserView) panel->m_selectUserView->updateResetAndInsertCurrentUserListInfo();
        };
    };
    auto& center = nk::NotificationCenter::defaultCenter();
    auto ignore = [](const nk::Notification&) {};
    observe(QNPopUpButton::kWillPopUpNotification, &QNMeetingChatView::popUpButtonWillPopUp);
    center.addObserver(QString::fromLatin1(CenterNotificationName::updateUserNameReceive), this, rebuild(this));
    center.addObserver(QString::fromLatin1(QNNotificationName::clearMyselfBroadcastLeave), this,
                       [this](const nk::Notification&) { clearChatSelectUserList(); });
    // The recipients from before the join are cleared first, and only then is the meeting treated
    // as back.
    center.addObserver(QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), this,
                       [this](const nk::Notification&) {
                           clearChatSelectUserList();
                           meetingIsBack();
                       });
    // A reconnect starts here and ends in one of two ways: a successful join calls meetingIsBack,
    // while a failed join or my own leaving calls meetingIsNotBack.
    center.addObserver(QString::fromLatin1(QNNotificationName::willStartReconnect), this,
                       [this](const nk::Notification&) { meetingWillReconnect(); });
    center.addObserver(QString::fromLatin1(QNNotificationName::joinFailedBroadcastReceive), this,
                       [this](const nk::Notification&) { meetingIsNotBack(); });
    // Posted by QNMeetingChatCell::cellClickUserName. The id arrives as text under
    // "selectTargetID", with "0" for everyone, and the field and message entries may be absent if
    // the row has gone by then.
    observe(MeetingNotificationName::chatCellClickUserName, &QNMeetingChatView::chatCellClickTextFieldUserName);
    center.addObserver(QString::fromLatin1(QNNotificationName::didReceiveOtherUser), this, rebuild(this));
    observe(QNNotificationName::didLoseOtherUser, &QNMeetingChatView::roomDidLoseOtherUser);
    center.addObserver(QString::fromLatin1(QNNotificationName::didUpdateUserInfoUpdateFlag), this, ignore);
    center.addObserver(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor), this,
                       [this](const nk::Notification&) { meetingIsNotBack(); });
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleLecturer), this, rebuild(this));
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleLecturer), this, rebuild(this));
    observe(MeetingNotificationName::roomDidSetRoleOrganizer, &QNMeetingChatView::roomDidChangeRoleOrganizer);
    observe(MeetingNotificationName::roomDidCancelRoleOrganizer, &QNMeetingChatView::roomDidChangeRoleOrganizer);
    observe(QNNotificationName::didReceiveBroadcastInfoKeyValue, &QNMeetingChatView::roomDidReceiveBroadcastInfoKey);
    observe(MeetingNotificationName::chatSelectUserCellDidSelectMenuCellDidPress,
            &QNMeetingChatView::chatSelectUserMenuCellDicPress);
    observe(QNNotificationName::didReceivePublicMessageFromUser, &QNMeetingChatView::didReceivePublicMessage);
    observe(QNNotificationName::didReceivePrivateMessageFromUser, &QNMeetingChatView::didReceivePrivateMessage);
    observe(QNNotificationName::didReceivePanelistMessageFromUser, &QNMeetingChatView::didReceivePanelistMessage);
    observe(QNNotificationName::didFailPrivateMessage, &QNMeetingChatView::privateMessageNotSent);
}

// Removal goes by observer and not by name, so a new registration needs no change here. The
// destructor calls it before it deletes the popovers and the recipient list that handlers may use.
void QNMeetingChatView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// A null text is replaced before it is passed on. The notice is tied to the title bar, which
// exists only once installAllSubviews has run.
void QNMeetingChatView::showDismissNormalMessage(const QString& text) {
    QNCallNumberUtility::showDismissAlertView(text.isNull() ? QString(QLatin1String("")) : text, m_titleContainer);
}

void QNMeetingChatView::showDismissWarningMessage(const QString& text) {
    QNCallNumberUtility::showDismissWarningView(text.isNull() ? QString(QLatin1String("")) : text, m_titleContainer);
}
