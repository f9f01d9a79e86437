// Chat and room keys written while the meeting service stands still
// (SIGSTOP) for longer than the engines wait for a silent relay: both
// listeners, the windowed client and a bot, give up their connections and
// resume their places on new ones during the stall, and once the service
// runs again each gets every message once, in the order it was written, and
// every room key written meanwhile once. The writer speaks the wire protocol
// itself and stays connected throughout.

#include "ChatHeard.h"
#include "MeetingFixture.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLTransferString.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// A participant that writes as fast as the test asks, and reads (and drops)
// whatever the service sends it, on the main loop.
class Writer {
public:
    Writer(quint16 port, const QString& launchCode) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!m_socket.waitForConnected(5000)) return;
        const auto code = nk::proto::LaunchCode::decode(launchCode);
        if (!code) return;
        send({{"op", "hello"}, {"meeting", code->meeting}, {"name", code->name}, {"token", code->token}});
        if (next("welcome").isEmpty()) return;
        send({{"op", "join"}, {"status", 0}, {"userType", 1}});
        m_joined = next("joined").value("result").toInt(-1) == 0;
    }
    bool joined() const { return m_joined; }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QJsonObject& message) {
        m_socket.write(nk::proto::FrameWriter::control(message));
        m_socket.flush();
    }
    void chat(const QString& text) {
        send({{"op", "chat.public"}, {"text", text}, {"rich", VLTransferString::getChatRichText({VLChatRun{text, {}}}, {})}});
    }
    // Reads what came, and pings once a second while it writes nothing else.
    void drain() {
        m_reader.append(m_socket.readAll());
        nk::proto::Frame frame;
        while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {}
        if (!m_lastPing.isValid() || m_lastPing.elapsed() >= 1000) {
            send({{"op", "ping"}});
            m_lastPing.start();
        }
    }

private:
    QJsonObject next(const QString& op) {
        QJsonObject found;
        nk::test::waitFor(
            [&] {
                m_reader.append(m_socket.readAll());
                nk::proto::Frame frame;
                while (found.isEmpty() && m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready)
                    if (frame.control.value("op").toString() == op) found = frame.control;
                return !found.isEmpty();
            },
            10000);
        return found;
    }
    QTcpSocket m_socket;
    nk::proto::FrameReader m_reader;
    QElapsedTimer m_lastPing;
    bool m_joined = false;
};

}  // namespace

TEST(ChatStall, ChatAndRoomKeysWrittenDuringStallsOfFifteenAndTwentyFiveSecondsReachEveryListenerOnceInOrder) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    auto* controller = qobject_cast<QNChatWindowController*>(QNMeetingDelegate::sharedInstance()->chatWindowController());
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("600")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    Writer writer(meeting.service().port(), meeting.service().launchCode(QStringLiteral("写手")));
    ASSERT_TRUE(writer.joined());

    QStringList written;
    auto writeFor = [&](qint64 ms, const QString& round) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            const QString text = QStringLiteral("%1-%2").arg(round).arg(written.size());
            writer.chat(text);
            written << text;
            writer.drain();
            nk::test::waitFor([] { return false; }, 200);
        }
    };
    auto clientHeard = [&] { return nk::chattest::heardBy(*panel); };
    auto botHeard = [&] { return nk::chattest::heardBy(bot); };
    auto roomKeys = [&](int from, const QString& prefix) {
        QStringList keys;
        for (const QString& line : bot.lines().mid(from)) {
            const nk::test::EventRecord record = nk::test::EventRecord::parse(line);
            if (record.event == QLatin1String("OnRoomData") && record.args.value("key").toString().startsWith(prefix))
                keys << QStringLiteral("%1=%2").arg(record.args.value("key").toString()).arg(record.args.value("value").toInteger());
        }
        return keys;
    };
    const qint64 clientId = QNMeetingCenter::sharedInstance()->myUserID();
    // The hellos that named each listener's place, as the service logs them.
    auto hellos = [&] {
        const QString log = meeting.service().log();
        return log.count(QStringLiteral("is user %1 in demo").arg(clientId)) + log.count(QStringLiteral("is user %1 in demo").arg(bot.joinedUserId()));
    };

    for (const int stallMs : {15000, 25000}) {
        SCOPED_TRACE(stallMs);
        const QString round = QString::number(stallMs / 1000);
        const int botFrom = bot.lines().size();
        const int hellosBefore = hellos();
        writeFor(1000, round);
        meeting.service().freeze(true);
        writeFor(stallMs, round);
        QStringList keys;
        for (int i = 0; i < 5; ++i) {
            writer.send({{"op", "data.set"}, {"key", QStringLiteral("stall.%1.%2").arg(round).arg(i)}, {"value", i}});
            keys << QStringLiteral("stall.%1.%2=%3").arg(round).arg(i).arg(i);
        }
        meeting.service().freeze(false);
        writeFor(1000, round);
        const bool all = nk::test::waitFor(
            [&] {
                writer.drain();
                return clientHeard().size() >= written.size() && botHeard().size() >= written.size() &&
                       roomKeys(botFrom, QStringLiteral("stall.%1.").arg(round)).size() >= keys.size();
            },
            40000);
        EXPECT_TRUE(all) << "the client heard " << clientHeard().size() << ", the bot " << botHeard().size() << " of "
                         << written.size() << "\n"
                         << meeting.service().log().toStdString();
        // Once each, in order.
        EXPECT_EQ(clientHeard().join(u' ').toStdString(), written.join(u' ').toStdString());
        EXPECT_EQ(botHeard().join(u' ').toStdString(), written.join(u' ').toStdString());
        EXPECT_EQ(roomKeys(botFrom, QStringLiteral("stall.%1.").arg(round)).join(u' ').toStdString(), keys.join(u' ').toStdString());
        // Both listeners gave up on the silent service and resumed their places on new connections.
        EXPECT_GE(bot.count(QStringLiteral("OnRoomReconnecting")), stallMs == 15000 ? 1 : 2);
        EXPECT_GE(hellos() - hellosBefore, 2) << meeting.service().log().toStdString();
        EXPECT_TRUE(writer.connected());
    }
}
