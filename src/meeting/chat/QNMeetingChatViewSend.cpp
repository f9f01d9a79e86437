// The chat panel's input and send flow.
#include "QNMeetingChatView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "records/QNUserSession.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseButton.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace {

// A target of 0 means everyone and falls under the public chat setting; any other value is a user
// ID and falls under the private one. The host gets no exception.
bool chatPermitted(qint64 target) {
    auto* center = QNMeetingCenter::sharedInstance();
    return target != 0 ? center->broadcastRoomEnablePrivateChat() : center->broadcastRoomEnablePublicChat();
}

QString forbiddenWarning(qint64 target) {
    return target != 0 ? QStringLiteral("私聊功能已设置为禁止") : QStringLiteral("群聊功能已设置为禁止");
}

}  // namespace

// Searches the name-to-file table backwards, from file to name, and the first match wins. An empty
// result tells callers that the image is not a known emoticon.
QString QNMeetingChatView::emoticonNameForImage(const QString& fileName) {
    if (!VLRichParserEvent::isImage(fileName)) return {};
    const auto images = VLRichParserEvent::sharedInstance()->emojiImages();
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        if (it.value() == fileName) return it.key();
    return {};
}

// Returning true leaves the key to the edit, false swallows it. Plain Return or Enter sends the
// message; the keypad's Enter does too, as its keypad modifier is not among those tested.
std::optional<bool> QNMeetingChatView::textViewShouldKeyDown(QNChatTextView*, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // The edit would insert a line break for these; a message has none from Return.
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    if (mods & (Qt::ShiftModifier | Qt::AltModifier)) return false;
    textInputViewChatSendButtonDidPress();
    return false;
}

// Covers a Return that reaches the panel itself and not the text view. It goes through
// textViewShouldKeyDown, so both routes share one send path.
void QNMeetingChatView::keyPressEvent(QKeyEvent* event) {
    QNView::keyPressEvent(event);
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    if (!m_textInputView || m_textInputView->toRawText().isEmpty()) return;
    // Set after the base handler has run, so that its verdict on the event does not stand. With an
    // empty input the event is left as the base handler left it.
    event->accept();
    textViewShouldKeyDown(m_textInputView, event);
}

// Lets the input take focus only while the room permits chat with the present target; the
// permission is read anew at each request.
std::optional<bool> QNMeetingChatView::textViewBecomeFirstResponder(QNChatTextView*) {
    return chatPermitted(m_sendTargetID);
}

// Keeps the send button and the length limit in step with the input. Length is counted in UTF-16
// units of the raw text, where an inline image takes one unit.
void QNMeetingChatView::textDidChange() {
    if (!m_textInputView) return;
    QTextDocument* doc = m_textInputView->document();
    const QString raw = doc->toRawText();
    // Tests the document and not the trimmed text, so spaces alone already show the button; the
    // send flow turns them down later.
    m_textInputView->chatSendButton()->setVisible(!doc->isEmpty());
    if (raw.size() <= kMaxMessageLength) return;
    showDismissNormalMessage(QStringLiteral("超出聊天消息的最大字符数量"));
    int cut = kMaxMessageLength;
    // Steps back by one when the cut would split a surrogate pair, which would leave half a
    // character at the end. Reading raw.at(cut) is in range because the text is longer than the
    // limit here.
    if (raw.at(cut - 1).isHighSurrogate() && raw.at(cut).isLowSurrogate()) --cut;
    QTextCursor cursor(doc);
    cursor.setPosition(cut);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Removing the tail changes the document again; a nested call finds the text within the limit
    // and returns early, so this does not loop.
    cursor.removeSelectedText();
}

// Must run after a change of target, role or room permission, because the hint depends on all
// three. The host sees the barred hint too, with a mark for "me" after the word for host.
void QNMeetingChatView::updateChatMessageTextInputViewState() {
    if (!m_textInputView) return;
    auto* center = QNMeetingCenter::sharedInstance();
    const QString me = center->isMyUserRoleOrganizer() ? QStringLiteral(" (我) ") : QString();
    if (chatPermitted(m_sendTargetID)) m_textInputView->setPlaceholder(QStringLiteral("输入消息..."));
    else if (m_sendTargetID != 0) m_textInputView->setPlaceholder(QStringLiteral("主持人%1已经已禁止私聊").arg(me));
    else m_textInputView->setPlaceholder(QStringLiteral("主持人%1已经已禁止群聊").arg(me));
}

bool QNMeetingChatView::checkIsInternetConnectionReachability() {
    return QNMeetingCenter::sharedInstance()->checkIsInternetConnectionReachabilityQuietly();
}

void QNMeetingChatView::showSendErrorMessage(const QString& text) {
    // The message is shown at the target selector, so it is dropped while the selector has not
    // been installed.
    if (m_chatTargetSelector) m_chatTargetSelector->showDismissPopoverErrorsMessage(text, 1);
}

// Checks run from the room's permission to the network, the content and the user's own chat right,
// and then the record is built and handed over. Every early return leaves the input untouched, so
// the user can try again without retyping.
void QNMeetingChatView::textInputViewChatSendButtonDidPress() {
    if (!m_textInputView) return;
    auto* center = QNMeetingCenter::sharedInstance();
    if (!chatPermitted(m_sendTargetID)) {
        showDismissWarningMessage(forbiddenWarning(m_sendTargetID));
        return;
    }
    const QString raw = m_textInputView->toRawText();
    // An empty input ends silently, whereas one made of blanks gets a warning further down.
    if (raw.isEmpty()) return;
    if (!checkIsInternetConnectionReachability()) {
        showDismissWarningMessage(center->reachabilityStringInfo());
        return;
    }
    // Line breaks and spaces count as blank. An emoticon is held as an object character, which
    // trimming does not remove, so a message of one emoticon passes.
    if (raw.trimmed().isEmpty()) {
        showDismissWarningMessage(QStringLiteral("发送内容不能为空，请重新输入"));
        return;
    }
    if (!center->isChattingEnabled()) {
        showDismissWarningMessage(QStringLiteral("您的聊天功能已设置为禁止"));
        return;
    }
    const std::shared_ptr<VLChatMessageInfo> record = callRealSendMessage();
    if (!record) return;
    // Has to be read before the type is overwritten with kSentByMe below, since the choice of send
    // call and the wording of errors depend on it.
    const bool isPublic = record->messageType() == VLChatMessageInfo::kPublic;
    // Permission is tested once more against the receiver stored in the record, which is what the
    // send call uses.
    if (!chatPermitted(isPublic ? 0 : record->receiveUserID())) {
        showDismissWarningMessage(forbiddenWarning(isPublic ? 0 : record->receiveUserID()));
        return;
    }
    record->setMessageType(VLChatMessageInfo::kSentByMe);
    auto* manager = QNMeetingManager::sharedInstance();
    const bool sent = isPublic ? manager->sendMessageToPublic(record->chatMessage().get())
                               : manager->sendMessageToPrivate(record->chatMessage().get(), record->receiveUserID());
    if (!sent) {
        showSendErrorMessage(isPublic ? QStringLiteral("群聊消息发送失败，请稍后重试")
                                      : QStringLiteral("私聊消息发送失败，请稍后重试"));
        return;
    }
    // The line joins the list only after the manager has accepted the message, so a refused one
    // does not appear as sent.
    insertMessageToShowList(record, isPublic);
    // Accepted during a reconnect does not yet mean delivered, so the record is kept until
    // meetingIsBack or meetingIsNotBack settles it.
    if (m_reconnecting) m_sentWhileReconnecting.append(record);
    m_textInputView->clear();
    m_textInputView->chatSendButton()->hide();
    // The positions in this array refer to the text just cleared.
    m_emojiIndexArray.clear();
}

// From here until one of the two outcomes below, accepted messages are also collected in
// m_sentWhileReconnecting.
void QNMeetingChatView::meetingWillReconnect() { m_reconnecting = true; }

void QNMeetingChatView::meetingIsBack() {
    m_reconnecting = false;
    // The connection returned, so the collected records need no failure line and are dropped.
    m_sentWhileReconnecting.clear();
}

void QNMeetingChatView::meetingIsNotBack() {
    m_reconnecting = false;
    // The member is emptied before the loop, so a repeated notice cannot report the same message
    // twice.
    const auto unsent = std::exchange(m_sentWhileReconnecting, {});
    for (const auto& record : unsent) {
        const std::shared_ptr<VLChatMessage> sent = record->chatMessage();
        // The type can no longer tell public from private, as sending set it to kSentByMe. The
        // receiver ID can: senderChatMessage stores 0 for a public message.
        showNotSentLine(record->receiveUserID() == 0, sent ? sent->text() : QString());
    }
}

void QNMeetingChatView::privateMessageNotSent(const nk::Notification& notification) {
    // A notice without a payload still produces a failure line, just with no message text after
    // the colon.
    showNotSentLine(false, notification.object.value_or(QVariantMap()).value(QStringLiteral("text")).toString());
}

// Builds a local system line out of the failure wording and the lost text; nothing goes through
// the manager. The line is inserted with the public flag set, whether the lost message was public
// or private.
void QNMeetingChatView::showNotSentLine(bool isPublic, const QString& text) {
    const QString failed = isPublic ? QStringLiteral("群聊消息发送失败，请稍后重试") : QStringLiteral("私聊消息发送失败，请稍后重试");
    const QString line = QStringLiteral("%1：%2").arg(failed, text);
    auto message = std::make_shared<VLChatMessage>();
    message->setText(line);
    message->setRichText(VLTransferString::getChatRichText({VLChatRun{line, {}}}, {}));
    insertMessageToShowList(
        QNMeetingDelegate::sharedInstance()->receiveChatMessage(message, nullptr, nullptr, VLChatMessageInfo::kSystem), true);
}

// Turns the document into a sequence of text and emoticon runs, the common source for the plain
// and the rich text. With an emoticon E, the input "hi", E, E, line break, "ok" becomes four runs:
// "hi", E, E and "\nok".
QList<VLChatRun> QNMeetingChatView::inputRuns() const {
    QList<VLChatRun> runs;
    if (!m_textInputView) return runs;
    auto appendText = [&runs](const QString& text) {
        if (text.isEmpty()) return;
        // Text joins the previous run unless that run is an emoticon, so a line break and the
        // words after it end up together.
        if (!runs.isEmpty() && runs.last().emoticon.isEmpty()) runs.last().text += text;
        else runs.append(VLChatRun{text, {}});
    };
    const QTextDocument* doc = m_textInputView->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // The break is added before each block except the first, so the text gets no extra one at
        // its end.
        if (block != doc->begin()) appendText(QStringLiteral("\n"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString text = fragment.text();
            if (format.isImageFormat()) {
                const QString name = emoticonNameForImage(format.toImageFormat().name());
                for (int i = 0; i < fragment.length(); ++i) {
                    // An image that matches no emoticon contributes nothing to the message.
                    if (name.isEmpty()) continue;
                    runs.append(VLChatRun{{}, name});
                }
                continue;
            }
            // Line separators inside a block are line breaks too.
            text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
            appendText(text);
        }
    }
    return runs;
}

// Returns null for an empty input. Style entries that are not in the dictionary stay at their
// default values.
std::shared_ptr<VLChatMessage> QNMeetingChatView::getCurrentChatMessage() const {
    if (!m_textInputView || m_textInputView->toRawText().isEmpty()) return nullptr;
    const QList<VLChatRun> runs = inputRuns();
    VLChatTextStyle style;
    style.fontStyle = m_chatStyleDictionary.value(QStringLiteral("fontStyle"));
    style.color = m_chatStyleDictionary.value(QStringLiteral("color"));
    style.size = m_chatStyleDictionary.value(QStringLiteral("size"));
    style.weight = m_chatStyleDictionary.value(QStringLiteral("weight"));
    auto message = std::make_shared<VLChatMessage>();
    message->setText(VLTransferString::getChatPlainText(runs));
    message->setRichText(
        VLTransferString::getChatRichText(runs, VLRichParserEvent::sharedInstance()->emojiPaths(), style));
    return message;
}

// Turns the present input and target into a record without sending it. A null result means either
// an empty input or a receiver who could not be found.
std::shared_ptr<VLChatMessageInfo> QNMeetingChatView::callRealSendMessage() {
    const qint64 target = m_sendTargetID;
    if (!m_textInputView || m_textInputView->toRawText().isEmpty()) return nullptr;
    const std::shared_ptr<VLChatMessage> message = getCurrentChatMessage();
    auto* center = QNMeetingCenter::sharedInstance();
    const auto mine = center->getUserSessionByID(center->myUserID());
    const std::shared_ptr<VLUserInfo> sender = mine ? mine->userInfo() : nullptr;
    std::shared_ptr<VLUserInfo> receiver;
    if (target != 0)
        if (const auto session = center->getUserSessionByID(target)) receiver = session->userInfo();
    return senderChatMessage(message, sender.get(), receiver.get(),
                             target != 0 ? VLChatMessageInfo::kPrivate : VLChatMessageInfo::kPublic);
}

// Fills a record in layers, later ones overriding earlier ones. An unknown type is refused before
// anything is created.
std::shared_ptr<VLChatMessageInfo> QNMeetingChatView::senderChatMessage(const std::shared_ptr<VLChatMessage>& message,
                                                                        const VLUserInfo* sender,
                                                                        const VLUserInfo* receiver,
                                                                        qint64 messageType) {
    if (messageType != VLChatMessageInfo::kPrivate && messageType != VLChatMessageInfo::kPublic &&
        messageType != VLChatMessageInfo::kSentByMe && messageType != VLChatMessageInfo::kSystem)
        return nullptr;
    auto record = std::make_shared<VLChatMessageInfo>();
    // One reading of the clock serves both the send date and the displayed time, so the two cannot
    // disagree.
    const QDateTime now = QDateTime::currentDateTime();
    record->setSendDate(now);
    // The same value is stored as number and as string, so both IDs name the same record.
    const quint64 tick = VLRichParserEvent::timeNowValue();
    record->setIdValue(tick);
    record->setStrID(QString::number(tick));
    record->setMessageType(messageType);
    record->setChatMessage(message);
    if (sender) {
        record->setSenderUserID(sender->userID());
        record->setSenderUserName(sender->userName());
    }
    // Overrides the name copied from the sender with the word for "me", and works without a sender
    // as well.
    if (messageType == VLChatMessageInfo::kSentByMe) {
        record->setSenderUserID(QNMeetingCenter::sharedInstance()->myUserID());
        record->setSenderUserName(QStringLiteral("我"));
    }
    if (receiver) {
        record->setReceiveUserID(receiver->userID());
        record->setReceiveUserName(receiver->userName());
    }
    // A public record is always addressed to ID 0, even if a receiver was passed in. All other
    // types need a receiver, otherwise the user is told and the record is discarded.
    if (messageType == VLChatMessageInfo::kPublic) {
        record->setReceiveUserID(0);
        record->setReceiveUserName(QStringLiteral("所有人"));
    } else if (!receiver) {
        showSendErrorMessage(QStringLiteral("查询用户失败，请确认用户是否在会议中"));
        return nullptr;
    }
    record->setReceiveTime(now.toString(QStringLiteral("HH:mm:ss")));
    const QString rich = message ? message->richText() : QString();
    record->setChatContent(VLRichParserEvent::sharedInstance()->getChatParserRichText(rich));
    record->setContentStyle(VLRichParserEvent::getChatContentStyle(rich));
    return record;
}
