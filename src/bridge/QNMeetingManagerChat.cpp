/*
 * Sends chat messages to the engine and turns incoming ones into VLChatMessage and VLUserInfo
 * objects for the delegate. Outgoing calls log a masked form of the message, check for an engine
 * object and pass plain and rich text to a wrapper. Incoming messages arrive either with a sender
 * ID and name, in OnChatMessage, or with a UserInfo record, in the OnChatWith... handlers; both
 * routes build the message with ChatMessageWithText and end in the same three delegate methods.
 * Where a handler also serves the raw observer, the observer is called first and gets the
 * unconverted values.
 */
#include "QNMeetingManagerChat.h"

#include "platform/Log.h"
#include "records/MeetingCenterQueries.h"
#include "records/QNUserSession.h"
#include "records/VLChatMessage.h"
#include "records/VLConverter.h"
#include "records/VLUserInfo.h"
#include "util/StringBridge.h"

#include <LqRoutine/IRoutine.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <cstring>

namespace {

// The bytes up to the first NUL as UTF-8; "" when they are none or not UTF-8.
QString utf8NameOrEmpty(const std::string& bytes) {
    // Measuring with strlen cuts the name at an embedded NUL, which the size of the std::string
    // would include: the bytes "ab", NUL, "c" give a view of length 2.
    const QByteArrayView view(bytes.c_str(), qsizetype(std::strlen(bytes.c_str())));
    // Stateless makes a multi-byte character cut off at the end count as an error. A stateful
    // decoder would hold it back and wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString, not auto: decode() returns a lazy object, and the conversion to
    // QString is what runs the decoder. Only after that does hasError() below say anything about
    // these bytes.
    const QString text = decoder.decode(view);
    return decoder.hasError() || text.isEmpty() ? QStringLiteral("") : text;
}

// Prefers the record of the known session, which can hold more than the event does. If there is no
// session, or it has no user info, a new record is built with just the ID and the name from the
// event, so the result is never null.
std::shared_ptr<VLUserInfo> senderOf(int64_t senderID, const std::string& userName) {
    if (auto session = MeetingCenterQueries::current().getUserSessionByID(senderID)) {
        if (auto info = session->userInfo()) return info;
    }
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(senderID);
    info->setUserName(utf8NameOrEmpty(userName));
    return info;
}

}  // namespace

// ---- Wrappers --------------------------------------------------------------

bool QNMeetingManagerChat::ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId) {
    IRoutine* routine = this->routine();
    return routine ? routine->ChatWithPersion(text, richText, userId) : false;
}

bool QNMeetingManagerChat::ChatWithPanelist(const std::string& text, const std::string& richText) {
    IRoutine* routine = this->routine();
    return routine ? routine->ChatWithPanelist(text, richText) : false;
}

bool QNMeetingManagerChat::ChatWithPublic(const std::string& text, const std::string& richText) {
    IRoutine* routine = this->routine();
    return routine ? routine->ChatWithPublic(text, richText) : false;
}

bool QNMeetingManagerChat::ChatEnable(int64_t userId, bool enable) {
    IRoutine* routine = this->routine();
    return routine ? routine->ChatEnable(userId, enable) : false;
}

// ---- Messages and handlers -------------------------------------------------

std::shared_ptr<VLChatMessage> QNMeetingManagerChat::ChatMessageWithText(const std::string& text,
                                                                         const std::string& richText) {
    auto message = std::make_shared<VLChatMessage>();
    // A span whose text holds a line break would otherwise lose its text:
    // the dot matches line breaks too.
    static const QRegularExpression span(
        QStringLiteral("<span>(.*?)</span>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The last span wins: "<span>a</span><span>b</span>" gives "b". The lazy quantifier ends each
    // match at the nearest closing tag; a greedy one would capture "a</span><span>b" as one piece.
    // The opening tag must be bare, so a span with attributes does not match.
    QString last;
    bool found = false;
    auto matches = span.globalMatch(platformString(text));
    while (matches.hasNext()) {
        last = matches.next().captured(1);
        found = true;
    }
    // The flag separates an empty span, which sets an empty text, from no span at all, where the
    // text is left as the new message has it. The rich text is set in both cases.
    if (found) message->setText(last);
    message->setRichText(platformString(richText));
    return message;
}

void QNMeetingManagerChat::OnChatJoinConfirm(int8_t result) {
    if (auto controller = chatController()) controller->OnChatJoinConfirm(result);
    if (auto* delegate = chatDelegate()) delegate->didReceiveChatModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerChat::OnChatMyselfEnable(int8_t enabled) {
    if (auto controller = chatController()) controller->OnChatMyselfEnable(enabled);
    // Any nonzero value counts as enabled for the delegate, while the observer gets the number
    // itself.
    if (auto* delegate = chatDelegate()) delegate->didSetChattingEnabled(meetingManager(), enabled != 0);
}

void QNMeetingManagerChat::OnChatEmotionIconUpdate(const std::string& iconUrl) {
    if (auto controller = chatController()) controller->OnChatEmotionIconUpdate(iconUrl);
    if (auto* delegate = chatDelegate()) delegate->didChatEmotionIconUpdate(meetingManager(), platformString(iconUrl));
}

// The text is the one I gave ChatWithPersion, unchanged: the line that says
// it was not sent shows it as the chat shows any send that failed.
void QNMeetingManagerChat::OnChatWithPersionFailed(const std::string& msg, const std::string& rich) {
    Q_UNUSED(rich);
    // The text skips ChatMessageWithText on purpose of staying whole: that method keeps just the
    // content of the last span and would set no text for a message without one. The raw observer
    // is not called for this event.
    if (auto* delegate = chatDelegate()) delegate->didFailPrivateMessage(meetingManager(), platformString(msg));
}

void QNMeetingManagerChat::OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType,
                                         const std::string& msg, const std::string& rich) {
    // Other message types are dropped before any lookup or parsing. The default branch of the
    // switch below relies on this: what reaches it can only be LQ_CHAT_PRIVATE. A new type needs
    // both this test and a case of its own, or it would be delivered as a private message.
    if (msgType != LQ_CHAT_PUBLIC && msgType != LQ_CHAT_PANELIST && msgType != LQ_CHAT_PRIVATE) return;
    const auto sender = senderOf(senderID, userName);
    auto* delegate = chatDelegate();
    // Without a delegate there is no receiver, since this handler does not call the raw observer;
    // leaving here saves parsing the message.
    if (!delegate) return;
    const auto message = ChatMessageWithText(msg, rich);
    switch (msgType) {
    case LQ_CHAT_PUBLIC:
        delegate->didReceivePublicMessageFromUser(meetingManager(), message, sender);
        break;
    case LQ_CHAT_PANELIST:
        delegate->didReceivePanelistMessageFromUser(meetingManager(), message, sender);
        break;
    default:
        delegate->didReceivePrivateMessageFromUser(meetingManager(), message, sender);
        break;
    }
}

// Delivers to the same delegate method as a private message in OnChatMessage, but the sender is
// converted from the engine's record instead of being looked up by ID. Parsing and conversion take
// place only if there is a delegate.
void QNMeetingManagerChat::OnChatWithPersion(const UserInfo* sender, const std::string& msg, const std::string& rich) {
    if (auto controller = chatController()) controller->OnChatWithPersion(sender, msg, rich);
    if (auto* delegate = chatDelegate())
        delegate->didReceivePrivateMessageFromUser(meetingManager(), ChatMessageWithText(msg, rich),
                                                   VLConverter::convertFromUserInfo(sender));
}

void QNMeetingManagerChat::OnChatWithPanelist(const UserInfo* sender, const std::string& msg,
                                              const std::string& rich) {
    if (auto controller = chatController()) controller->OnChatWithPanelist(sender, msg, rich);
    if (auto* delegate = chatDelegate())
        delegate->didReceivePanelistMessageFromUser(meetingManager(), ChatMessageWithText(msg, rich),
                                                    VLConverter::convertFromUserInfo(sender));
}

void QNMeetingManagerChat::OnChatWithPublic(const UserInfo* sender, const std::string& msg, const std::string& rich) {
    if (auto controller = chatController()) controller->OnChatWithPublic(sender, msg, rich);
    if (auto* delegate = chatDelegate())
        delegate->didReceivePublicMessageFromUser(meetingManager(), ChatMessageWithText(msg, rich),
                                                  VLConverter::convertFromUserInfo(sender));
}

// ---- Object-level operations -----------------------------------------------

namespace {

// A null message becomes empty strings, here and in richTextOf, so the send operations need no
// null check; such a call still goes to the engine, with both texts empty.
std::string textOf(const VLChatMessage* message) { return message ? stdString(message->text()) : std::string(); }
std::string richTextOf(const VLChatMessage* message) {
    return message ? stdString(message->richText()) : std::string();
}
// What a participant wrote is theirs: the log keeps its length and first two characters.
QString shown(const VLChatMessage* message, QString (VLChatMessage::*field)() const) {
    // The pointer to member lets one helper serve both text() and richText(). A null message is
    // masked as an empty string.
    return nk::log::mask(message ? (message->*field)() : QString());
}

}  // namespace

bool QNMeetingManagerChat::sendMessage(const VLChatMessage* message, qint64 toUser) {
    LQSDK_LOG(QStringLiteral("text: %1, richText: %2, userID: %3")
                  .arg(shown(message, &VLChatMessage::text), shown(message, &VLChatMessage::richText))
                  .arg(toUser));
    // Returns false from here without an engine object; the request has been logged by then.
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return ChatWithPersion(textOf(message), richTextOf(message), toUser);
}

bool QNMeetingManagerChat::sendMessageToPanelist(const VLChatMessage* message) {
    // Both texts go into a single arg() call, which fills the markers in one pass. With two
    // chained calls, a first text starting with "%2" would have that part replaced by the second
    // text, as the mask keeps the first two characters.
    LQSDK_LOG(QStringLiteral("text: %1, richText: %2 ")
                  .arg(shown(message, &VLChatMessage::text), shown(message, &VLChatMessage::richText)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return ChatWithPanelist(textOf(message), richTextOf(message));
}

bool QNMeetingManagerChat::sendMessageToPublic(const VLChatMessage* message) {
    LQSDK_LOG(QStringLiteral("text: %1, richText: %2 ")
                  .arg(shown(message, &VLChatMessage::text), shown(message, &VLChatMessage::richText)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return ChatWithPublic(textOf(message), richTextOf(message));
}

// Takes the same route to the engine as sendMessage, through ChatWithPersion; the two differ in
// the log line, which names the recipient only in sendMessage.
bool QNMeetingManagerChat::sendMessageToPrivate(const VLChatMessage* message, qint64 userID) {
    LQSDK_LOG(QStringLiteral("text: %1, richText: %2 ")
                  .arg(shown(message, &VLChatMessage::text), shown(message, &VLChatMessage::richText)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return ChatWithPersion(textOf(message), richTextOf(message), userID);
}

// Switches chat for the one user given by ID. A false result covers both a missing engine object
// and a false from the engine; only the first is logged here.
bool QNMeetingManagerChat::setUser(qint64 userID, bool chatEnabled) {
    LQSDK_LOG(QStringLiteral("userID: %1, enabled:%2").arg(userID).arg(int(chatEnabled)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return ChatEnable(userID, chatEnabled);
}
