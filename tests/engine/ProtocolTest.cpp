// The wire protocol's frames and the engine launch code, as tables of known
// and hostile inputs.

#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/MediaItem.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/StreamWatch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using nk::proto::Frame;
using nk::proto::FrameKind;
using nk::proto::FrameReader;
using nk::proto::FrameWriter;
using nk::proto::LaunchCode;

namespace {

// Drives the wire format's readers and writers from both sides: what the writers produce has to
// come back unchanged, and bytes spelled out by hand have to be refused, mostly with a stated
// reason. rawFrame() builds frames whose header need not match their body, which FrameWriter would
// not give. The frame tests push bytes into a FrameReader and call next() until it stops returning
// Ready, since one append can complete several frames. The launch code, watch message and media
// item tests are tables over stateless encode, decode and read calls.
QByteArray rawFrame(quint32 length, quint8 version, quint8 kind, quint16 channel, const QByteArray& body) {
    QByteArray out;
    // The header is eight bytes: a 32-bit length, the version, the kind and a 16-bit channel, high
    // byte first. Nothing ties the length to the body, so a caller can announce any size.
    out.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    out.append(char(version)).append(char(kind)).append(char(channel >> 8)).append(char(channel));
    return out + body;
}

// The length counts the four bytes of version, kind and channel but not itself: a body of {} gives
// 4 + 2 = 6. Control frames are kind 1 on channel 0.
QByteArray controlFrame(const QByteArray& body) { return rawFrame(quint32(4 + body.size()), 1, 1, 0, body); }

}  // namespace

TEST(FrameProtocol, ControlAndMediaFramesSurviveAnyChunking) {
    // The number needs 47 bits and the name is not ASCII, so a cut to 32 bits or to Latin-1 would
    // show in the comparison.
    const QJsonObject message{{"op", "data.set"}, {"key", "room.lock"}, {"value", qint64(0x7fffffffffffLL)}, {"name", "张三"}};
    const QByteArray media = QByteArray("\x00\x01\x02\xff", 4).repeated(1000);
    const QByteArray stream = FrameWriter::control(message) + FrameWriter::media(7, media) + FrameWriter::control({{"op", "ping"}});

    // Pieces of 1 byte split the headers and bodies at every possible point, while the whole
    // stream in one piece leaves three frames to be drained after a single append.
    for (int chunk : {1, 3, 7, 4096, int(stream.size())}) {
        FrameReader reader;
        QList<Frame> frames;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            reader.append(stream.mid(at, chunk));
            Frame frame;
            FrameReader::Result result;
            while ((result = reader.next(&frame)) == FrameReader::Result::Ready) frames << frame;
            // The loop above ends on NeedMore as well as on Error. Only the first is normal in the
            // middle of a stream.
            ASSERT_NE(result, FrameReader::Result::Error) << reader.error().toStdString();
        }
        ASSERT_EQ(frames.size(), 3) << "chunk " << chunk;
        EXPECT_EQ(frames[0].kind, FrameKind::Control);
        EXPECT_EQ(frames[0].control, message);
        EXPECT_EQ(frames[0].control.value("value").toInteger(), 0x7fffffffffffLL);
        EXPECT_EQ(frames[1].kind, FrameKind::Media);
        EXPECT_EQ(frames[1].channel, 7);
        EXPECT_EQ(frames[1].media, media);
        EXPECT_EQ(frames[2].control.value("op").toString(), "ping");
        EXPECT_EQ(reader.buffered(), 0);
    }
}

TEST(FrameProtocol, MalformedFramesStopTheReaderWithAReason) {
    // One byte more than the largest body, plus the four header bytes that the length includes.
    const quint32 overLimit = quint32(4 + nk::proto::kMaxBody + 1);
    // The rows for oversized frames carry no body, so the header alone has to bring the refusal.
    // The garbage row fails as a size too: its first four bytes, "GET ", read as the length
    // 0x47455420, which is over a billion.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"length below header", rawFrame(3, 1, 1, 0, {}), "shorter than its header"},
        {"body over 16 MiB", rawFrame(overLimit, 1, 2, 0, {}), "exceeds"},
        {"length 0xffffffff", rawFrame(0xffffffffu, 1, 2, 0, {}), "exceeds"},
        {"unknown version", rawFrame(6, 2, 1, 0, "{}"), "version"},
        {"unknown kind", rawFrame(6, 1, 9, 0, "{}"), "kind"},
        {"control on a media channel", rawFrame(16, 1, 1, 3, R"({"op":"ping"})"), "channel"},
        {"body not JSON", controlFrame("hello there"), "not JSON"},
        {"JSON array", controlFrame("[1,2]"), "not a JSON object"},
        {"object without op", controlFrame(R"({"key":1})"), "no \"op\""},
        {"op not a string", controlFrame(R"({"op":5})"), "no \"op\""},
        {"empty op", controlFrame(R"({"op":""})"), "no \"op\""},
        {"garbage", QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), "exceeds"},
    };
    for (const auto& c : cases) {
        // Each row needs its own reader, because an error is final for the reader that met it.
        FrameReader reader;
        reader.append(c.bytes);
        Frame frame;
        EXPECT_EQ(reader.next(&frame), FrameReader::Result::Error) << c.name;
        EXPECT_TRUE(reader.error().contains(QLatin1String(c.reason))) << c.name << ": " << reader.error().toStdString();
        // A failed reader stays failed, whatever follows.
        reader.append(FrameWriter::control({{"op", "ping"}}));
        EXPECT_EQ(reader.next(&frame), FrameReader::Result::Error) << c.name;
    }
}

TEST(FrameProtocol, TheLimitIsCheckedOnTheHeaderAndTheMaximumIsAllowed) {
    FrameReader reader;
    // Only 100 bytes of a body of the maximum size are there. NeedMore shows that the length was
    // accepted; a check that is off by one would return Error here.
    reader.append(rawFrame(quint32(4 + nk::proto::kMaxBody), 1, 2, 0, QByteArray(100, 'x')));
    Frame frame;
    EXPECT_EQ(reader.next(&frame), FrameReader::Result::NeedMore);
    // The writer keeps the same limit and answers one byte too many with an empty array, not with
    // a shortened frame.
    EXPECT_TRUE(FrameWriter::media(0, QByteArray(nk::proto::kMaxBody + 1, 'x')).isEmpty());
}

// The media filter: a refused channel's frames never come out and their
// bodies are never held, whether the bytes are appended in any pieces or
// read wanted() at a time with the skipped rest dropped at the source; the
// frames around them come out whole.
TEST(FrameProtocol, RefusedMediaIsSkippedWithoutHoldingItsBody) {
    // 204800 bytes against the 4000 of the kept frame: the gap is what lets the buffer check below
    // tell skipping from holding.
    const QByteArray skipped(200 * 1024, 's');
    const QByteArray kept = QByteArray("\x00\x01\x02\xff", 4).repeated(1000);
    // Five frames, of which three come out and two are counted as skipped. The second refused one
    // has an empty body, so it has to be counted although there is nothing to skip.
    const QByteArray stream = FrameWriter::control({{"op", "a"}}) + FrameWriter::media(1, skipped) + FrameWriter::media(3, kept) +
                              FrameWriter::media(1, {}) + FrameWriter::control({{"op", "b"}});
    auto expectKept = [&](const QList<Frame>& frames, const FrameReader& reader, const std::string& how) {
        // A failed ASSERT leaves only this lambda, not the test; it is here so that the indexing
        // below never goes past the list.
        ASSERT_EQ(frames.size(), 3) << how;
        EXPECT_EQ(frames[0].control.value("op").toString(), "a") << how;
        EXPECT_EQ(frames[1].channel, 3) << how;
        EXPECT_EQ(frames[1].media, kept) << how;
        EXPECT_EQ(frames[2].control.value("op").toString(), "b") << how;
        EXPECT_EQ(reader.framesSkipped(), 2) << how;
        EXPECT_EQ(reader.buffered(), 0) << how;
        EXPECT_EQ(reader.skipping(), 0) << how;
    };
    // The filter returns true for a channel to keep, so channel 1 is the one refused.
    auto refuseOne = [](std::uint16_t channel) { return channel != 1; };
    for (int chunk : {1, 5, 4096, int(stream.size())}) {
        FrameReader reader;
        reader.setMediaFilter(refuseOne);
        QList<Frame> frames;
        qsizetype most = 0;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            reader.append(stream.mid(at, chunk));
            Frame frame;
            while (reader.next(&frame) == FrameReader::Result::Ready) frames << frame;
            // Measured after the finished frames are taken out, so it counts only what the reader
            // still holds while it waits.
            most = std::max(most, reader.buffered());
        }
        expectKept(frames, reader, "pieces of " + std::to_string(chunk));
        // The most that may wait is the kept frame with its header and the latest piece. In pieces
        // of 1 that bound is 4000 + 1 + 16 = 4017 bytes, far below the refused body.
        EXPECT_LT(most, kept.size() + chunk + 16) << "nothing of the skipped body is held, pieces of " << chunk;
    }
    // Read as a socket reader does: wanted() bytes into reserve(), the skipped rest dropped unread.
    FrameReader reader;
    reader.setMediaFilter(refuseOne);
    QList<Frame> frames;
    qsizetype at = 0;
    qsizetype copied = 0;
    while (at < stream.size()) {
        // Asked before each read, because the refused body is next in the stream. Its bytes are
        // passed over by moving the position and telling the reader how many are gone; read as
        // usual, they would be copied.
        if (const qsizetype skip = reader.skipping()) {
            reader.skipped(skip);
            at += skip;
            continue;
        }
        // Held to what is left of the stream, so the copy cannot run past its end.
        const qsizetype take = std::min(reader.wanted(), stream.size() - at);
        // The order matters: reserve() gives the room, the bytes are written into it, commit()
        // makes them count, and only then can next() see them. That call is also what meets a
        // refused header and makes skipping() non-zero for the next round.
        std::memcpy(reader.reserve(take), stream.constData() + at, size_t(take));
        reader.commit(take);
        at += take;
        copied += take;
        Frame frame;
        while (reader.next(&frame) == FrameReader::Result::Ready) frames << frame;
    }
    expectKept(frames, reader, "read wanted() at a time");
    // The headers of both refused frames are still read, since the channel and length stand there;
    // only the body is missing from the count.
    EXPECT_EQ(copied, stream.size() - skipped.size()) << "only the skipped frame's body stays unread";
}

// "video.watched" as the engine reads it: a media channel number and a
// boolean, or nothing.
TEST(FrameProtocol, TheWatchedMessageCarriesAChannelAndABoolean) {
    using nk::proto::StreamWatch;
    // The flag is false so that a reader which only looks whether the key is there would fail.
    const StreamWatch watch{1, false};
    const std::optional<StreamWatch> back = StreamWatch::read(watch.message());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channel, 1);
    EXPECT_FALSE(back->watched);
    EXPECT_EQ(watch.message().value("op").toString(), "video.watched");
    // Either key missing, a number in place of the boolean, a string in place of the channel, and
    // channels outside 1 to 65535 or not whole. Channel 0 belongs to control frames, and 65536
    // does not fit the header's 16 bits.
    const QJsonObject refused[] = {
        {{"op", "video.watched"}, {"watched", true}},
        {{"op", "video.watched"}, {"channel", 1}},
        {{"op", "video.watched"}, {"channel", 1}, {"watched", 1}},
        {{"op", "video.watched"}, {"channel", "1"}, {"watched", true}},
        {{"op", "video.watched"}, {"channel", 0}, {"watched", true}},
        {{"op", "video.watched"}, {"channel", 65536}, {"watched", true}},
        {{"op", "video.watched"}, {"channel", 1.5}, {"watched", true}},
        {{"op", "video.watched"}, {"channel", -1}, {"watched", false}},
    };
    for (const QJsonObject& m : refused) EXPECT_FALSE(StreamWatch::read(m)) << QJsonDocument(m).toJson().toStdString();
}

TEST(LaunchCodeFormat, RoundTripsEveryFieldAndHoldsNoDash) {
    // The name holds a blank, brackets and Chinese characters. None of them reaches the text as
    // such, because the code is the hex form of the UTF-8 fields.
    LaunchCode code{"127.0.0.1", 47310, "demo", "王小明 (host)", "0123456789abcdef0123456789abcdef"};
    const QString text = code.encode();
    // encode() reports a field it refuses by an empty text, so this has to hold before the checks
    // of the text mean anything.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains('-'));
    EXPECT_EQ(text, text.toLower());
    const auto back = LaunchCode::decode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->host, code.host);
    EXPECT_EQ(back->port, code.port);
    EXPECT_EQ(back->meeting, code.meeting);
    EXPECT_EQ(back->name, code.name);
    EXPECT_EQ(back->token, code.token);
}

TEST(LaunchCodeFormat, RefusesWhatEncodeCannotProduce) {
    // Turns a readable plain form into valid hex, so that a row gets past the digit checks and
    // fails on the field it names.
    auto hex = [](const char* plain) { return QString::fromLatin1(QByteArray(plain).toHex()); };
    const QString token = "0123456789abcdef0123456789abcdef";
    // The plain form is six lines: the magic nk1, host, port, meeting, name and token. Most rows
    // spoil one of them. A port of 080 is refused although it has a value, as otherwise two
    // different texts would stand for the same port 80.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty", ""},
        {"odd length", "6e6b3"},
        {"not hex", "zz"},
        {"with a dash", hex("nk1\nh\n1\nm\nn\n") + "-" + token},
        {"wrong magic", hex("nk2\nlocalhost\n80\ndemo\nann\n0123456789abcdef0123456789abcdef")},
        {"five lines", hex("nk1\nlocalhost\n80\ndemo\nann")},
        {"port 0", hex("nk1\nlocalhost\n0\ndemo\nann\n0123456789abcdef0123456789abcdef")},
        {"port 70000", hex("nk1\nlocalhost\n70000\ndemo\nann\n0123456789abcdef0123456789abcdef")},
        {"port with a leading zero", hex("nk1\nlocalhost\n080\ndemo\nann\n0123456789abcdef0123456789abcdef")},
        {"meeting with a blank", hex("nk1\nlocalhost\n80\nde mo\nann\n0123456789abcdef0123456789abcdef")},
        {"meeting with a slash", hex("nk1\nlocalhost\n80\n../x\nann\n0123456789abcdef0123456789abcdef")},
        {"empty name", hex("nk1\nlocalhost\n80\ndemo\n\n0123456789abcdef0123456789abcdef")},
        {"name with a tab", hex("nk1\nlocalhost\n80\ndemo\na\tb\n0123456789abcdef0123456789abcdef")},
        {"short token", hex("nk1\nlocalhost\n80\ndemo\nann\n0123")},
        {"token not hex", hex("nk1\nlocalhost\n80\ndemo\nann\n0123456789abcdef0123456789abcdeg")},
        {"host with a blank", hex("nk1\nlocal host\n80\ndemo\nann\n0123456789abcdef0123456789abcdef")},
        {"not UTF-8", QString::fromLatin1(QByteArray("nk1\nlocalhost\n80\ndemo\n\xff\xfe\n0123456789abcdef0123456789abcdef").toHex())},
        {"too long", QString(5000, 'a')},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(LaunchCode::decode(c.text, &error).has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A line break in the name would make seven lines of the six and push the token out of its
    // place, so encode() refuses it too.
    EXPECT_TRUE((LaunchCode{"h", 1, "demo", "a\nb", token}.encode().isEmpty()));

    // The error names the fault a user can mend: a code cut short, one with a
    // digit missing, a character that is not hex, a bad token.
    const QString full = LaunchCode{"127.0.0.1", 47310, "demo", QStringLiteral("张三"), token}.encode();
    ASSERT_FALSE(full.isEmpty());
    const QString withoutToken = hex("nk1\n127.0.0.1\n47310\ndemo\nann");
    // The name ends after two of the three UTF-8 bytes of a character. That is invalid UTF-8 as
    // well, but the user has to be told that the code is cut short.
    const QString insideName = QString::fromLatin1(QByteArray("nk1\nh\n1\ndemo\n\xe5\xbc").toHex());
    // Taking one digit off the end makes the length odd, while putting a g in place of digit 10
    // leaves it even, so each row reaches a different check.
    const struct {
        QString text;
        const char* error;
    } named[] = {
        {withoutToken, "launch code is cut short"},
        {insideName, "launch code is cut short"},
        {full.left(full.size() - 1), "launch code has an odd length (a digit is missing)"},
        {full.left(10) + "g" + full.mid(11), "launch code holds a character that is not a hex digit"},
        {hex("nk1\nlocalhost\n80\ndemo\nann\n0123"), "bad token"},
    };
    for (const auto& n : named) {
        QString error;
        EXPECT_FALSE(LaunchCode::decode(n.text, &error).has_value()) << n.error;
        // The whole text is compared, so rewording an error in LaunchCode means changing this
        // table as well.
        EXPECT_EQ(error, QString::fromLatin1(n.error));
    }
}

// A name must survive UTF-8 unchanged, or one token would admit several
// names: unpaired surrogates and control characters are refused both ways.
TEST(LaunchCodeFormat, NamesAreValidUnicodeWithoutControlCharacters) {
    const QString token = "0123456789abcdef0123456789abcdef";
    // Together these two halves encode one character, U+1F600; either one alone has no valid UTF-8
    // form.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        const char* what;
        QString name;
        bool valid;
    } cases[] = {
        {"a paired surrogate", QString("a") + high + low, true},
        {"a lone high surrogate", QString("a") + high + "b", false},
        {"a high surrogate at the end", QString("a") + high, false},
        {"a lone low surrogate", QString("a") + low, false},
        {"a pair the wrong way round", QString(low) + high, false},
        {"a C1 control", QString("a") + QChar(0x85), false},
        {"a delete", QString("a") + QChar(0x7F), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchCode::isValidName(c.name), c.valid) << c.what;
        const QString text = LaunchCode{"h", 1, "demo", c.name, token}.encode();
        // encode() has to give an empty text for exactly the names that isValidName() refuses, so
        // the two cannot drift apart.
        EXPECT_EQ(text.isEmpty(), !c.valid) << c.what;
        // A refused name has no code to decode, and the optional is dereferenced here without a
        // check.
        if (c.valid) {
            EXPECT_EQ(LaunchCode::decode(text)->name, c.name) << c.what;
        }
    }
    // UTF-8 that spells a surrogate on its own is not UTF-8.
    const QByteArray plain = "nk1\nh\n1\ndemo\na\xED\xA0\xBD\n" + token.toLatin1();
    EXPECT_FALSE(LaunchCode::decode(QString::fromLatin1(plain.toHex())).has_value());
}

// The media item another engine's relay message carries: every field bounded.
TEST(MediaItemRecord, FieldsOfTheWrongKindOrOutOfRangeReadAsMissingOrBounded) {
    using nk::proto::MediaItem;
    const MediaItem good = MediaItem::read(QJsonDocument::fromJson(
        R"({"id":"lod-1","name":"片头","type":1,"total":8000,"current":2000,"owner":7,"times":2,"stream":72057594037927943})").object());
    EXPECT_EQ(good.item.strID, "lod-1");
    EXPECT_EQ(good.item.strName, "片头");
    EXPECT_EQ(good.item.type, 1);
    EXPECT_EQ(good.item.dwTotalTime, 8000u);
    EXPECT_EQ(good.item.dwCurrentTime, 2000u);
    EXPECT_EQ(good.item.nPlayTimes, 2);
    EXPECT_EQ(good.owner, 7);
    // The stream number in the JSON is 2^56 + 7. Doubles are 16 apart at that size, so a value
    // read through one would become 2^56 and lose the owner's 7.
    EXPECT_EQ(good.stream, nk::proto::op::kLodUserId + 7);

    struct Case {
        const char* json;
        uint32_t total, current;
        int32_t times;
        long long stream;
    };
    // Missing or unusable fields read as 0, but the play count as 1 and the stream as the base id,
    // which also replaces a stream of 12. Numbers too large stop at the top of their type. The
    // current time is held to the total only where there is one: 5000 of 1000 becomes 1000, while
    // 5000.7 with a total of -1000 keeps its whole part, 5000.
    const Case cases[] = {
        {R"({})", 0, 0, 1, nk::proto::op::kLodUserId},
        {R"({"id":5,"name":[],"total":"8000","current":-5,"times":0,"stream":"x"})", 0, 0, 1, nk::proto::op::kLodUserId},
        {R"({"total":1e30,"current":1e300,"times":1e12,"stream":12})", 0xFFFFFFFFu, 0xFFFFFFFFu, INT32_MAX, nk::proto::op::kLodUserId},
        {R"({"total":1000,"current":5000})", 1000, 1000, 1, nk::proto::op::kLodUserId},  // never past the end
        {R"({"total":-1000,"current":5000.7})", 0, 5000, 1, nk::proto::op::kLodUserId},
    };
    for (const Case& c : cases) {
        const MediaItem m = MediaItem::read(QJsonDocument::fromJson(c.json).object());
        // No row has an id or a name that is a string, so both stay empty throughout; the 5 is not
        // turned into text.
        EXPECT_TRUE(m.item.strID.empty() && m.item.strName.empty()) << c.json;
        EXPECT_EQ(m.item.dwTotalTime, c.total) << c.json;
        EXPECT_EQ(m.item.dwCurrentTime, c.current) << c.json;
        EXPECT_EQ(m.item.nPlayTimes, c.times) << c.json;
        EXPECT_EQ(m.stream, c.stream) << c.json;
    }
}
