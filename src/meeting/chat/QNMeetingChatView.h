#pragma once
// The chat panel: the one chat view of the process, the content of the chat
// window. From the top: the title bar, the message list, the tools row and
// the input with its send button. It lists every public, private and
// panelist message the event dispatch reports, a time row before a message
// that comes more than a minute after the one before it, newest in view,
// and tells the main window of each received one. Its lists live as long as
// the panel (the whole run). Not flipped (y up). Main thread.
//
// The body of a message is a QTextDocument built from the pieces and style
// values the rich-text reader gave it, in Helvetica 13 with the emoticons
// inline; heights are measured once per message id and width.

#include "meeting/chat/QNChatListView.h"
#include "meeting/chat/QNChatTextView.h"
#include "platform/NotificationCenter.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNMenu.h"
#include "ui/QNView.h"
#include "ui/VLCustomPopOver.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextCharFormat>
#include <list>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNChatPopupButton;
class QNChatSelectUserView;
struct QNChatSelectUserInfo;
class QNMeetingChatCell;
class QNMeetingChatItem;
class QNMeetingTimeCell;
class QTextCursor;
class QTextDocument;
class VLChatMessage;
class VLChatMessageInfo;
class VLUserInfo;
struct VLChatRun;

class QNMeetingChatView : public QNView,
                          public QNChatListDataSource,
                          public QNTextViewDelegate,
                          public QNTextViewWorkDelegate {
    Q_OBJECT

public:
    // Row heights of rows without a body.
    static constexpr double kDefaultRowHeight = 32.0;
    // Row views kept for rows out of view, newest used first.
    static constexpr int kCellCacheSize = 96;

    explicit QNMeetingChatView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingChatView() override;

    static QString viewTitleString() { return QStringLiteral("聊天"); }

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installChatTableViewAndTextView();
    void installNotification() override;
    void uninstallNotification() override;
    // Lays out, then reloads so that the heights follow the new width.
    void setFrameSize(const QSizeF& size) override;
    // Return or keypad Enter without modifiers, while the panel itself has the
    // focus, sends the input when it holds text.
    void keyPressEvent(QKeyEvent* event) override;

    // Fading banners centred over the title bar.
    void showDismissNormalMessage(const QString& text);
    void showDismissWarningMessage(const QString& text);

    // ---- reception and the list model ----
    void didReceivePublicMessage(const nk::Notification& notification);
    void didReceivePrivateMessage(const nk::Notification& notification);
    void didReceivePanelistMessage(const nk::Notification& notification);
    // Lists the message (a time row first when due) and queues a reload.
    void insertMessageToShowList(const std::shared_ptr<VLChatMessageInfo>& message, bool isPublic);
    // Queues "chatViewList_didReceiveChatMessageInfo:" for the message.
    void updateMeetingViewToolChatState(const std::shared_ptr<VLChatMessageInfo>& message, bool isPublic);

    // ---- the table ----
    qint64 numberOfRowsInTableView(QNChatListView* table) override;
    double tableViewHeightOfRow(QNChatListView* table, qint64 row) override;
    QWidget* tableViewViewForRow(QNChatListView* table, qint64 row) override;
    double tableViewWidthOfRow(QNChatListView* table, qint64 row) const;
    QNMeetingTimeCell* getChatTimeItem(QNChatListView* table, qint64 row);
    QNMeetingChatCell* getChatMessageItem(QNChatListView* table, qint64 row);
    // Takes the new rows in and shows the newest.
    void reloadData();
    double currentTableHeight(QNChatListView* table);

    // ---- bodies ----
    // The body of a message; null without pieces. No style list: the
    // default one ("10pt", "normal", "#000000", "normal").
    static std::unique_ptr<QTextDocument> getChatAttributeString(const QStringList& pieces,
                                                                 const std::optional<QStringList>& style);
    // The format of a text piece in that style (an empty list: none).
    static QTextCharFormat getStyleContentString(const QStringList& style);
    // Appends the emoticon of that image file as one character.
    static void getImageAttributeString(QTextCursor& cursor, const QString& fileName);
    // Six hex digits RRGGBB; anything else is black.
    static QColor getHexStringColor(const QString& hex);
    // floor((parent width − 2 × 20) × 0.8 + 0.5).
    static double bodyWidthLimit(double parentWidth);
    // The body's size wrapped at `widthLimit` (0 × 0 without a body).
    static QSizeF measureChatBody(const QStringList& pieces, const QStringList& style, double widthLimit);
    // The size a record's body needs in a row of the parent's width, 4
    // points added under it.
    static QSizeF textViewHeightForMessageInfo(const VLChatMessageInfo& message, const QRectF& parentRect);

    // ---- input and sending ----
    // The longest message, in UTF-16 code units, an emoticon counting as one.
    static constexpr int kMaxMessageLength = 512;
    // Return and keypad Enter send; with Shift or Alt nothing happens, with
    // Control or Meta the edit gets the key but inserts no line break.
    std::optional<bool> textViewShouldKeyDown(QNChatTextView* textView, QKeyEvent* event) override;
    // Refused while chat to the current target is forbidden; the typed text stays.
    std::optional<bool> textViewBecomeFirstResponder(QNChatTextView* textView) override;
    // Shows the send button while there is text; past the limit, the extra
    // range goes from the document (never half a surrogate pair), with a banner.
    void textDidChange();
    // The placeholder for the current target and permissions.
    void updateChatMessageTextInputViewState();
    bool checkIsInternetConnectionReachability();
    // The send operation: permission, text, server, blank and own permission
    // checks, then the engine; only an accepted message empties the input.
    void textInputViewChatSendButtonDidPress();
    // The record for the current target, or null (empty input, or a private
    // target who has left the meeting).
    std::shared_ptr<VLChatMessageInfo> callRealSendMessage();
    // The message of the input, or null when it is empty.
    std::shared_ptr<VLChatMessage> getCurrentChatMessage() const;
    // A new record of type 1, 2, 4 or 5, or null.
    std::shared_ptr<VLChatMessageInfo> senderChatMessage(const std::shared_ptr<VLChatMessage>& message,
                                                         const VLUserInfo* sender, const VLUserInfo* receiver,
                                                         qint64 messageType);
    // The input as typed text runs and emoticons by name, in reading order.
    QList<VLChatRun> inputRuns() const;
    void setSendTargetID(qint64 userID) { m_sendTargetID = userID; }
    // Errors of a send: an error bubble at the target selector.
    void showSendErrorMessage(const QString& text);
    // What I send while the meeting is reconnecting waits in the engine for
    // the rejoin. A meeting left or a rejoin refused before it leaves those
    // messages unsent: a system line for each says so under them. Once the
    // rejoin is in, what the engine still holds is the engine's to report:
    // a private chat it will never deliver gets the same line
    // (privateMessageNotSent), and only from there.
    void meetingWillReconnect();
    void meetingIsBack();
    void meetingIsNotBack();
    void privateMessageNotSent(const nk::Notification& notification);
    // The system line "<failure text>：<text>" under the list.
    void showNotSentLine(bool isPublic, const QString& text);
    bool reconnecting() const { return m_reconnecting; }
    const QList<std::shared_ptr<VLChatMessageInfo>>& sentWhileReconnecting() const { return m_sentWhileReconnecting; }
    // The emoticon name of an image file of the table, empty for any other.
    static QString emoticonNameForImage(const QString& fileName);
    // The emoticons of the input: {position as decimal text: name}, in reading order.
    void addImageIndexInArray();
    const QList<QHash<QString, QString>>& emojiIndexArray() const { return m_emojiIndexArray; }

    // ---- the tools row and the room's chat permissions ----
    void installChatToolsContainerView();
    // Bottom band of 32: "发给" at 24, the emoticon button 20 from the right
    // edge, the permission box and its label left of it.
    void layoutChatToolsContainerView();
    // Only the host sees a box: public while the target is everyone, private
    // otherwise; both boxes show the room's permissions.
    void updateChatMessageCheckButtonState();
    // Writes the box's room key; unreachable server: a warning and the box reverts.
    void checkMessageButtonClicked(QAbstractButton* box);
    // A chat key of the current mode: a notice and both refreshes.
    void roomDidReceiveBroadcastInfoKey(const nk::Notification& notification);
    QNBaseLabel* labelSenderTo() const { return m_labelSenderTo; }
    QAbstractButton* checkPublic() const { return m_checkPublic; }
    QAbstractButton* checkPrivate() const { return m_checkPrivate; }
    QNBaseLabel* labelPublic() const { return m_labelPublic; }
    QNBaseLabel* labelPrivate() const { return m_labelPrivate; }
    QNBaseButton* chatEmojiSelectButton() const { return m_chatEmojiSelectButton; }
    QNChatPopupButton* chatTargetSelector() const { return m_chatTargetSelector; }
    // The target selector: borderless, menu above (edge 3), left aligned.
    QNChatPopupButton* popupButtonWithRect(const QRectF& rect);
    // The selector's first title, "所有人".
    void testPopupButtonSelector();

    // ---- chat targets and the room's events ----
    // Builds the target menu before the selector opens it.
    void popUpButtonWillPopUp(const nk::Notification& notification);
    // The menu with the target list sized for its rows (before the rebuild).
    QNMenu* menuChatSelectUserWithUserInfo(QNChatPopupButton* selector);
    // The widest and the tallest row text in the menu font of 13.
    static QSizeF menuMaxUserNameWidthAndHeight(const QList<std::shared_ptr<QNChatSelectUserInfo>>& rows);
    void closeChatSelectUserPopupButtonMenu();
    void chatSelectUserMenuCellDicPress(const nk::Notification& notification);
    void chatCellClickTextFieldUserName(const nk::Notification& notification);
    // The target rules: everyone (0) or a participant who may chat
    // privately; my own id changes nothing.
    void chatSelectUserWithTextLinkOrMenuCellWithUserID(qint64 userID, const QString& title);
    void roomDidLoseOtherUser(const nk::Notification& notification);
    void roomDidChangeRoleOrganizer(const nk::Notification& notification);
    // Empties the target list (on joining and leaving a meeting).
    void clearChatSelectUserList();
    QNChatSelectUserView* selectUserView() const { return m_selectUserView.get(); }
    QNMenu* selectUserMenu() const { return m_selectUserMenu.get(); }

    // ---- the emoticon and text-style pickers ----
    // Opens the emoticon grid when none is open, closes it otherwise.
    void chatEmojiSelectButtonDidPress(QNBaseButton* sender);
    // Inserts emoticon `index` of the table at the input's selection.
    void didSelectEmojiFace(qint64 index);
    // Makes the style view (placed in no view of the panel).
    void installChatSetWordView();
    void chatSetWordSelectButtonDidPress(QNBaseButton* sender);
    void setIsShowChatSetWordView(bool show);
    // Either picker closes: both are released.
    void popoverWillClose();
    QImage imageForEmojiFile(const QString& fileName) const;
    VLCustomPopOver* emojiPopover() const { return m_emojiPopover.data(); }
    VLCustomPopOver* setWordPopover() const { return m_setWordPopover.data(); }
    QNView* chatSetWordView() const { return m_chatSetWordView.data(); }
    // The picker's anchor in panel coordinates for a button (a: the button's
    // width for the emoticons, twice it and 10 for the style).
    QRectF pickerAnchorRect(QWidget* button, double a) const;

    // ---- state ----
    const QList<std::shared_ptr<VLChatMessageInfo>>& chatAllList() const { return m_chatAllList; }
    const QList<std::shared_ptr<QNMeetingChatItem>>& chatShowList() const { return m_chatShowList; }
    qint64 sendTargetID() const { return m_sendTargetID; }
    const QHash<QString, QString>& chatStyleDictionary() const { return m_chatStyleDictionary; }
    // Message and time cells alive now (in view or cached).
    int cachedCellCount() const { return int(m_cells.size()); }

    QNBaseView* titleContainer() const { return m_titleContainer; }
    QNBaseLabel* labelTitle() const { return m_labelTitle; }
    QNBaseView* chatContainer() const { return m_chatContainer; }
    QNChatListView* chatTableView() const { return m_chatTableView; }
    QNBaseView* toolsContainer() const { return m_toolsContainer; }
    QNBaseView* textContainer() const { return m_textContainer; }
    QNChatTextView* textInputView() const { return m_textInputView; }

private:
    void receiveMessage(const nk::Notification& notification, bool isPublic);
    // The body size of a row's message at the table's width, kept per id and width.
    QSizeF cachedBodySize(const VLChatMessageInfo& message, QNChatListView* table);
    bool isValidRow(QNChatListView* table, qint64 row) const;
    QWidget* cachedCell(const QString& key);
    void keepCell(const QString& key, QWidget* cell);
    void placeChild(QWidget* child, QWidget* parent, const QRectF& frame);

    QList<std::shared_ptr<VLChatMessageInfo>> m_chatAllList;
    QList<std::shared_ptr<QNMeetingChatItem>> m_chatShowList;
    QHash<QString, QString> m_chatStyleDictionary;
    qint64 m_sendTargetID = 0;
    bool m_reconnecting = false;
    QList<std::shared_ptr<VLChatMessageInfo>> m_sentWhileReconnecting;

    struct BodySize {
        double width = -1;
        QSizeF size;
    };
    QHash<QString, BodySize> m_bodySizes;
    // Row views by row key, most recently used first.
    std::list<std::pair<QString, QWidget*>> m_cells;
    QHash<QString, std::list<std::pair<QString, QWidget*>>::iterator> m_cellIndex;

    QNBaseView* m_titleContainer = nullptr;
    QNBaseLabel* m_labelTitle = nullptr;
    QNBaseView* m_textContainer = nullptr;
    QNBaseView* m_toolsContainer = nullptr;
    QNBaseView* m_chatContainer = nullptr;
    QNChatListView* m_chatTableView = nullptr;
    QNChatTextView* m_textInputView = nullptr;
    QNBaseLabel* m_labelSenderTo = nullptr;
    QAbstractButton* m_checkPublic = nullptr;
    QNBaseLabel* m_labelPublic = nullptr;
    QAbstractButton* m_checkPrivate = nullptr;
    QNBaseLabel* m_labelPrivate = nullptr;
    QNBaseButton* m_chatEmojiSelectButton = nullptr;
    QNChatPopupButton* m_chatTargetSelector = nullptr;
    QPointer<QAction> m_selectorItem;
    std::unique_ptr<QNChatSelectUserView> m_selectUserView;
    std::unique_ptr<QNMenu> m_selectUserMenu;
    QList<QHash<QString, QString>> m_emojiIndexArray;
    QPointer<VLCustomPopOver> m_emojiPopover;
    QPointer<VLCustomPopOver> m_setWordPopover;
    QPointer<QNView> m_chatSetWordView;
    bool m_isShowChatSetWordView = false;
};
