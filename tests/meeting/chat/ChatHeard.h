#pragma once
// What the listeners of a real meeting heard of the chat, in order: the
// bodies of the windowed client's chat list (not my own) and the texts of a
// bot's chat lines. Main thread.

#include "BotProcess.h"
#include "EventRecord.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"

#include <QStringList>

namespace nk::chattest {

inline QStringList heardBy(const QNMeetingChatView& panel) {
    QStringList heard;
    for (const auto& info : panel.chatAllList())
        if (info->messageType() != VLChatMessageInfo::kSentByMe) heard << info->chatContent().join(QString());
    return heard;
}

inline QStringList heardBy(nk::test::BotProcess& bot) {
    QStringList heard;
    for (const QString& line : bot.lines()) {
        const nk::test::EventRecord record = nk::test::EventRecord::parse(line);
        if (record.event == QLatin1String("OnChatMessage")) heard << record.args.value("text").toString();
    }
    return heard;
}

}  // namespace nk::chattest
