// What the meeting service refuses of a participant that speaks the wire
// protocol itself, whatever its client would have checked: an attendee's
// desktop share and media item, its own microphone under mute-all, a chat
// message longer than any input writes; and a camera the host asks to open
// is open only when its owner says so.

#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/ChatLimits.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace nk::test;
namespace op = nk::proto::op;

namespace {

void send(RawPeer& peer, const QJsonObject& message) { peer.sendRaw(nk::proto::FrameWriter::control(message)); }

// The control messages `peer` gets until one of `name` (included); `audio`
// counts the audio frames among them.
QList<QJsonObject> until(RawPeer& peer, const QString& name, int* audio = nullptr, int timeoutMs = 10000) {
    QList<QJsonObject> got;
    nk::proto::Frame frame;
    while (peer.nextFrame(&frame, timeoutMs)) {
        if (frame.kind == nk::proto::FrameKind::Media) {
            if (audio && frame.channel == op::kChannelAudio) ++*audio;
            continue;
        }
        got << frame.control;
        if (frame.control.value("op").toString() == name) return got;
    }
    return got;
}

QJsonObject last(const QList<QJsonObject>& messages) { return messages.isEmpty() ? QJsonObject() : messages.last(); }

// One sound frame as an engine sends it: sequence and timestamp, then an Opus packet's bytes.
QByteArray audioFrame(uint32_t sequence) {
    QByteArray body(8 + 40, '\x55');
    qToBigEndian<quint32>(sequence, body.data());
    qToBigEndian<quint32>(sequence * 960, body.data() + 4);
    return nk::proto::FrameWriter::media(op::kChannelAudio, body);
}

class RelayRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(relay.started()) << relay.log().toStdString(); }
    RelayProcess relay;
};

TEST_F(RelayRulesTest, AnAttendeesDesktopShareAndMediaItemAreRefusedWithTheirReasons) {
    RawPeer mallory(relay.port(), relay.launchCode("mallory"));
    ASSERT_TRUE(mallory.joined());
    send(mallory, {{"op", "as.begin"}});
    const QJsonObject share = last(until(mallory, "refused"));
    EXPECT_EQ(share.value("request").toString(), "as.begin");
    EXPECT_EQ(share.value("reason").toString(), "\"as.begin\" needs the presenter role");
    send(mallory, {{"op", "lod.add"}, {"name", "film"}, {"total", 1000}});
    const QJsonObject item = last(until(mallory, "refused"));
    EXPECT_EQ(item.value("request").toString(), "lod.add");
    EXPECT_EQ(item.value("reason").toString(), "\"lod.add\" needs the host or the presenter role");

    // The presenter shares and adds.
    RawPeer presenter(relay.port(), relay.launchCode("presenter", RelayProcess::Standing::Presenter));
    ASSERT_TRUE(presenter.joined());
    send(presenter, {{"op", "as.begin"}});
    EXPECT_EQ(last(until(presenter, "as.begin")).value("id").toInteger(), presenter.userId());
    send(presenter, {{"op", "lod.add"}, {"name", "film"}, {"total", 1000}});
    EXPECT_EQ(last(until(presenter, "lod.add")).value("item").toObject().value("owner").toInteger(), presenter.userId());
}

TEST_F(RelayRulesTest, MuteAllHoldsAgainstAnAttendeesOwnOpeningOfItsMicrophone) {
    RawPeer ear(relay.port(), relay.launchCode("ear"));
    RawPeer mallory(relay.port(), relay.launchCode("mallory"));
    RawPeer host(relay.port(), relay.launchCode("host", RelayProcess::Standing::Host));
    ASSERT_TRUE(ear.joined() && mallory.joined() && host.joined());
    const qint64 me = mallory.userId();
    // Before mute-all its sound goes through.
    send(mallory, {{"op", "user.audio"}, {"id", me}, {"open", true}});
    until(mallory, "user.update");
    mallory.sendRaw(audioFrame(0));
    send(mallory, {{"op", "chat.public"}, {"text", "before"}, {"rich", "before"}});
    int heard = 0;
    ASSERT_EQ(last(until(ear, "chat", &heard)).value("text").toString(), "before");
    EXPECT_EQ(heard, 1);

    send(host, {{"op", "data.set"}, {"key", "mute.all"}, {"value", 1}});
    // The relay closes its microphone, and refuses its opening it again.
    QJsonObject closed;
    for (const QJsonObject& m : until(mallory, "user.update"))
        if (m.value("op") == "user.update") closed = m.value("user").toObject();
    EXPECT_EQ(closed.value("id").toInteger(), me);
    EXPECT_EQ(closed.value("status").toInteger() & 0x4, 0);
    send(mallory, {{"op", "user.audio"}, {"id", me}, {"open", true}});
    const QJsonObject refused = last(until(mallory, "refused"));
    EXPECT_EQ(refused.value("request").toString(), "user.audio");
    EXPECT_EQ(refused.value("reason").toString(), "the host has muted everyone (mute-all)");
    for (uint32_t n = 1; n <= 20; ++n) mallory.sendRaw(audioFrame(n));
    send(mallory, {{"op", "chat.public"}, {"text", "after"}, {"rich", "after"}});
    heard = 0;
    ASSERT_EQ(last(until(ear, "chat", &heard)).value("text").toString(), "after");
    EXPECT_EQ(heard, 0) << "of 20 frames sent under mute-all";
}

TEST_F(RelayRulesTest, TheLongestChatMessageAnInputWritesPassesAndALongerOneIsRefused) {
    RawPeer ear(relay.port(), relay.launchCode("ear"));
    RawPeer mallory(relay.port(), relay.launchCode("mallory"));
    ASSERT_TRUE(ear.joined() && mallory.joined());
    const QString rich = QString(nk::proto::kMaxChatRichLength, 'x');
    const QString text = QString(nk::proto::kMaxChatPlainLength, 'y');
    send(mallory, {{"op", "chat.public"}, {"text", text}, {"rich", rich}});
    const QJsonObject got = last(until(ear, "chat"));
    EXPECT_EQ(got.value("rich").toString().size(), nk::proto::kMaxChatRichLength);
    EXPECT_EQ(got.value("text").toString().size(), nk::proto::kMaxChatPlainLength);
    for (const auto& [field, value] : {std::pair{"rich", rich + 'x'}, {"text", text + 'y'}}) {
        QJsonObject longer{{"op", "chat.public"}, {"text", text}, {"rich", rich}};
        longer.insert(field, value);
        send(mallory, longer);
        const QJsonObject refused = last(until(mallory, "refused"));
        EXPECT_EQ(refused.value("request").toString(), "chat.public") << field;
        EXPECT_EQ(refused.value("reason").toString(),
                  "a chat message is at most 42591 characters of rich text and 3072 of plain text") << field;
    }
    // Nothing of them reached the other: its next chat is the one after.
    send(mallory, {{"op", "chat.public"}, {"text", "next"}, {"rich", "next"}});
    EXPECT_EQ(last(until(ear, "chat")).value("text").toString(), "next");
}

TEST_F(RelayRulesTest, TheHostsOpenOfACameraIsARequestToItsOwnerAndNoStateChange) {
    RawPeer host(relay.port(), relay.launchCode("host", RelayProcess::Standing::Host));
    RawPeer owner(relay.port(), relay.launchCode("cam"), 0x3);
    ASSERT_TRUE(host.joined() && owner.joined());
    send(host, {{"op", "user.video"}, {"id", owner.userId()}, {"open", true}});
    const QJsonObject asked = last(until(owner, "user.video"));
    EXPECT_EQ(asked.value("from").toInteger(), host.userId());
    EXPECT_TRUE(asked.value("open").toBool());
    // No camera opened for anyone: the host's next answer comes with no update before it.
    send(host, {{"op", "ping"}, {"seq", 7}});
    for (const QJsonObject& m : until(host, "pong"))
        EXPECT_NE(m.value("op").toString(), "user.update") << "a camera shown open that its owner never opened";
    // The owner's engine opens one and says so: now it is open.
    send(owner, {{"op", "user.video"}, {"id", owner.userId()}, {"open", true}});
    const QJsonObject update = last(until(host, "user.update"));
    EXPECT_EQ(update.value("user").toObject().value("id").toInteger(), owner.userId());
    EXPECT_EQ(update.value("user").toObject().value("status").toInteger() & 0x8, 0x8);
}

// An owner that joined without a camera cannot report one open: its report
// is refused to it, and nobody sees a camera open without a camera.
TEST_F(RelayRulesTest, AnOwnerWithoutACameraCannotReportItOpen) {
    RawPeer host(relay.port(), relay.launchCode("host", RelayProcess::Standing::Host));
    RawPeer owner(relay.port(), relay.launchCode("nocam"), 0x1);
    ASSERT_TRUE(host.joined() && owner.joined());
    send(owner, {{"op", "user.video"}, {"id", owner.userId()}, {"open", true}});
    const QJsonObject refused = last(until(owner, "refused"));
    EXPECT_EQ(refused.value("request").toString(), "user.video");
    send(host, {{"op", "ping"}, {"seq", 8}});
    for (const QJsonObject& m : until(host, "pong"))
        EXPECT_NE(m.value("op").toString(), "user.update") << "a camera shown open without one";
}

}  // namespace
