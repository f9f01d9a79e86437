// Questions no client presents, from one attendee, in a real meeting: 30
// questions of 10 MB, each with a new id. The service refuses each with an
// answer, and neither a bot nor the windowed client holds more memory after
// them than before.

#include "MeetingFixture.h"
#include "RawPeer.h"
#include "TestSupport.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "engine/protocol/FrameWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A process's resident memory, from /proc/<pid>/status, in KiB; -1 when unreadable.
qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The refusal of one request among whatever else the relay sends `peer`.
QJsonObject nextRefusal(nk::test::RawPeer& peer) {
    nk::proto::Frame frame;
    while (peer.nextFrame(&frame, 30000))
        if (frame.kind == nk::proto::FrameKind::Control && frame.control.value("op").toString() == "refused") return frame.control;
    return {};
}

}  // namespace

TEST(BoardFloodEndToEnd, ThirtyQuestionsOfTenMegabytesAreRefusedAndHeldByNoOne) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("300")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    nk::test::RawPeer asker(meeting.service().port(), meeting.service().launchCode(QStringLiteral("提问者")));
    ASSERT_TRUE(asker.joined());
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"name", QStringLiteral("提问者")}}, 15000))
        << bot.lines().join('\n').toStdString();

    // One frame of 10 MB, its id written anew for each question.
    QByteArray frame = nk::proto::FrameWriter::control(
        {{"op", "qa.add"}, {"id", "q-00"}, {"content", QString(10 * 1000 * 1000, u'x')}});
    const qsizetype idAt = frame.indexOf("\"q-00\"");
    ASSERT_GT(idAt, 0);
    for (int settle = 0; settle < 20; ++settle) QCoreApplication::processEvents();
    const qint64 botBefore = residentKiB(bot.processId());
    const qint64 clientBefore = residentKiB(QCoreApplication::applicationPid());
    ASSERT_GT(botBefore, 0);
    ASSERT_GT(clientBefore, 0);

    int answered = 0;
    for (int n = 0; n < 30; ++n) {
        const QByteArray digits = QByteArray::number(n).rightJustified(2, '0');
        frame.replace(idAt + 3, 2, digits);
        asker.sendRaw(frame);
        // One question that went unanswered is enough to know: the rest are sent without waiting.
        if (answered < n) continue;
        const QJsonObject refusal = nextRefusal(asker);
        EXPECT_EQ(refusal.value("request").toString(), "qa.add") << "question " << n << " was not answered";
        EXPECT_TRUE(refusal.value("reason").toString().contains("is at most")) << refusal.value("reason").toString().toStdString();
        if (!refusal.isEmpty()) ++answered;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(answered, 30);
    // The meeting goes on: what the asker says next reaches the bot and me.
    asker.sendRaw(nk::proto::FrameWriter::control({{"op", "chat.public"}, {"text", "after"}, {"rich", "after"}}));
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", "after"}}, 60000));
    auto* chat = qobject_cast<QNChatWindowController*>(QNMeetingDelegate::sharedInstance()->chatWindowController());
    ASSERT_TRUE(chat && chat->chatView());
    ASSERT_TRUE(nk::test::waitFor([&] { return !chat->chatView()->chatAllList().isEmpty(); }, 60000));
    for (int settle = 0; settle < 20; ++settle) QCoreApplication::processEvents();

    constexpr qint64 kMarginKiB = 8 * 1024;
    const qint64 botAfter = residentKiB(bot.processId());
    const qint64 clientAfter = residentKiB(QCoreApplication::applicationPid());
    EXPECT_LT(botAfter - botBefore, kMarginKiB) << "bot: " << botBefore << " KiB before, " << botAfter << " after";
    EXPECT_LT(clientAfter - clientBefore, kMarginKiB) << "client: " << clientBefore << " KiB before, " << clientAfter << " after";
    std::printf("resident memory: bot %lld -> %lld KiB, client %lld -> %lld KiB\n", qlonglong(botBefore), qlonglong(botAfter),
                qlonglong(clientBefore), qlonglong(clientAfter));
    EXPECT_EQ(bot.count(QStringLiteral("OnQaQuestion")), 0);
}
