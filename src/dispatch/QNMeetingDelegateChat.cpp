// Chat events: the module result, my chat permission with its popover, the
// emoticon icon and the received messages, each wrapped in the envelope the
// chat panel shows.

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLUserInfo.h"

#include <QDateTime>

// The state is set at once and the event queued afterwards, so an observer that asks the center
// finds the flag already updated. Nonzero results, negative ones included, count as true.
void QNMeetingDelegate::didReceiveChatModuleInitResult(QNMeetingManager*, int8_t result) {
    QNMeetingCenter::sharedInstance()->setModuleInitChat(result != 0);
    queueEvent(
        [result](QNMeetingCenter*) {
            // Sends the result reduced to 0 or 1, not the raw number: a result of 5 goes out as 1.
            return QVariantMap{{QStringLiteral("result"), QNCoreUtility::stringForLongLong(result != 0)}};
        },
        nk::notificationName<QNNotificationName::didReceiveChatModuleInitResult>());
}

// Does its own queueing instead of using queueEvent, because the popover has to follow the post in
// the same job. The payload holds the value of this event, but the popover text is read from the
// center when the job runs. If enabled arrives as true and then false before the queue gets to it,
// the first job posts "1" and yet shows the text for disabled.
void QNMeetingDelegate::didSetChattingEnabled(QNMeetingManager*, bool enabled) {
    QNMeetingCenter::sharedInstance()->setIsChattingEnabled(enabled);
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak, enabled] {
        post(nk::notificationName<QNNotificationName::didSetChattingEnabled>(),
             QVariantMap{{QStringLiteral("enabled"), enabled ? QStringLiteral("1") : QStringLiteral("0")}});
        // The notification goes out even if the delegate is gone by now; only the popover needs
        // it.
        if (!weak) return;
        // The text follows the permission as it stands now, which a later
        // change may already have moved on.
        const QString text = QNMeetingCenter::sharedInstance()->isChattingEnabled()
                                 ? QStringLiteral("您的聊天功能已设置为打开")
                                 : QStringLiteral("您的聊天功能已设置为禁止");
        // The view, its toolbar or the chat item may each be absent, and then the popover is left
        // out without any error.
        MeetingContentViewCalls* view = weak->meetingView();
        LeftToolbarCalls* toolbar = view ? view->leftToolbar() : nullptr;
        if (ToolbarItemCalls* item = toolbar ? toolbar->toolChatInfo() : nullptr)
            item->showDismissPopoverNormalMessage(text, 1);
    });
}

void QNMeetingDelegate::didChatEmotionIconUpdate(QNMeetingManager*, const QString& iconUrl) {
    queueEvent([iconUrl](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("iconUrl"), iconUrl}}; },
               nk::notificationName<QNNotificationName::didChatEmotionIconUpdate>());
}

// Shared path of the three receive handlers. The name is copied into a QString and the two
// pointers are captured by value, so they stay valid until the job runs. Nothing is posted when
// the delegate is gone, the message is null or the type is out of range. A null user is let
// through, and the envelope then has no sender set.
void QNMeetingDelegate::postChatMessage(const char* name, const VLBroadcastChatDelegate::Message& message,
                                        const VLBroadcastChatDelegate::User& user, qint64 messageType) {
    QPointer<QNMeetingDelegate> weak(this);
    const QString notification = QString::fromLatin1(name);
    m_delegateQueue->callInDispatchQueue([weak, notification, message, user, messageType] {
        if (!weak || !message) return;
        // No receiver is passed, so the envelope names everyone for type 2 and me for types 1 and
        // 3. It is built inside the job, so its times are those of handling, not of the call.
        std::shared_ptr<VLChatMessageInfo> info = weak->receiveChatMessage(message, user, nullptr, messageType);
        if (!info) return;
        post(notification, QVariantMap{{QStringLiteral("fromUser"), QVariant::fromValue(user)},
                                       {QStringLiteral("message"), QVariant::fromValue(message)},
                                       {QStringLiteral("messageInfo"), QVariant::fromValue(info)}});
    });
}

void QNMeetingDelegate::didReceivePublicMessageFromUser(QNMeetingManager*,
                                                        const VLBroadcastChatDelegate::Message& message,
                                                        const VLBroadcastChatDelegate::User& user) {
    // The last argument is the type that receiveChatMessage checks: 2 for public, 3 for panelists,
    // 1 for private. It must fit the notification name beside it, as nothing compares the two.
    postChatMessage(QNNotificationName::didReceivePublicMessageFromUser, message, user, 2);
}

void QNMeetingDelegate::didReceivePanelistMessageFromUser(QNMeetingManager*,
                                                          const VLBroadcastChatDelegate::Message& message,
                                                          const VLBroadcastChatDelegate::User& user) {
    postChatMessage(QNNotificationName::didReceivePanelistMessageFromUser, message, user, 3);
}

void QNMeetingDelegate::didReceivePrivateMessageFromUser(QNMeetingManager*,
                                                         const VLBroadcastChatDelegate::Message& message,
                                                         const VLBroadcastChatDelegate::User& user) {
    postChatMessage(QNNotificationName::didReceivePrivateMessageFromUser, message, user, 1);
}

// Passes on the text alone and builds no envelope, so this event adds no message entry of its own.
void QNMeetingDelegate::didFailPrivateMessage(QNMeetingManager*, const QString& text) {
    queueEvent([text](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("text"), text}}; },
               nk::notificationName<QNNotificationName::didFailPrivateMessage>());
}

// Builds the envelope in layers, with later steps overwriting earlier ones: first the given users,
// then the fixed names that the type calls for. Types outside 1 to 5 give null. Type 4 with no
// receiver, for example, ends up with me as both sender and receiver.
std::shared_ptr<VLChatMessageInfo> QNMeetingDelegate::receiveChatMessage(const std::shared_ptr<VLChatMessage>& message,
                                                                         const std::shared_ptr<VLUserInfo>& from,
                                                                         const std::shared_ptr<VLUserInfo>& to,
                                                                         qint64 messageType) {
    if (messageType < 1 || messageType > 5) return nullptr;
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    auto info = std::make_shared<VLChatMessageInfo>();
    const QDateTime now = QDateTime::currentDateTime();
    info->setSendDate(now);
    // Read once, so that the string id and the numeric id of a message agree.
    const quint64 tick = VLRichParserEvent::timeNowValue();
    info->setStrID(QString::number(tick));
    info->setIdValue(tick);
    info->setMessageType(messageType);
    info->setChatMessage(message);

    if (from) {
        info->setSenderUserID(from->userID());
        info->setSenderUserName(from->userName());
    }
    // Comes after the block for the given sender so that it wins: types 4 and 5 replace whatever
    // user was passed in.
    if (messageType == 4) {
        info->setSenderUserID(me);
        info->setSenderUserName(QStringLiteral("我"));
    } else if (messageType == 5) {
        info->setSenderUserID(-100);
        info->setSenderUserName(QStringLiteral("系统消息"));
    }

    if (to) {
        info->setReceiveUserID(to->userID());
        info->setReceiveUserName(to->userName());
    }
    // A public message goes to everyone with receiver id 0, even if a receiver was given. For the
    // other types a given receiver stands, and without one it is me.
    if (messageType == 2) {
        info->setReceiveUserID(0);
        info->setReceiveUserName(QStringLiteral("所有人"));
    } else if (!to) {
        info->setReceiveUserID(me);
        info->setReceiveUserName(QStringLiteral("我"));
    }

    // Taken from the same reading as the send date, so the two cannot differ; this one keeps only
    // the time of day.
    info->setReceiveTime(now.toString(QStringLiteral("HH:mm:ss")));
    // A null message is accepted here and treated as empty rich text. The shown content and its
    // style both come from this one string.
    const QString richText = message ? message->richText() : QString();
    info->setChatContent(VLRichParserEvent::sharedInstance()->getChatParserRichTextShown(richText));
    info->setContentStyle(VLRichParserEvent::getChatContentStyle(richText));
    return info;
}
