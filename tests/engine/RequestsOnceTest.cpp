// What an engine sends reaches the meeting once, whatever its link does:
// this process's engine (alice, host) talks to a real netkorvel-meetingd
// through a proxy of the test's, a watcher bot straight to the service.
// Alice raises her hand, says a chat, opens a document, draws a stroke of
// five steps, mutes her microphone and writes a room key while her link
// goes dark right after her join (nothing forwarded either way), is cut
// right after the last of them reached the service, or goes dark right
// after that (the service handled them all, alice never heard so): after
// her place is resumed the watcher has each of them once, and nothing of
// them follows what alice writes once back. The same holds at her first
// return after the service was killed and started again (her place a new
// one of the new meeting, the watcher one who joined that meeting); and
// where her link is cut just after that return's join, leaving the service
// with any part of her restated document and stroke, the watcher has them
// once after the resume.
// What the engine keeps is bounded: past it a request is refused at once,
// and a drawing so refused goes from the page. Where the service gave
// alice's place up meanwhile, what she sent into the dark goes nowhere, and
// her engine says so.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PenStroke.h"
#include "RelayProcess.h"
#include "RawPeer.h"
#include "RelayProxy.h"
#include "StderrCapture.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/PageFormat.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace nk::test;

namespace {

// A launch code of the service's, for its meeting and name, that leads to `port` instead.
QString through(const QString& code, quint16 port) {
    auto decoded = nk::proto::LaunchCode::decode(code);
    if (!decoded) return {};
    decoded->port = port;
    return decoded->encode();
}

QString dump(const QStringList& lines) { return lines.join('\n'); }

int countFrom(const QStringList& lines, const QString& event, const QJsonObject& subset, int from) {
    int n = 0;
    for (int i = from; i < lines.size(); ++i)
        if (EventRecord::parse(lines[i]).matches(event, subset)) ++n;
    return n;
}

// The participant's latest status as the watcher last heard it, -1 for none.
qint64 statusOf(const QStringList& lines, qint64 id) {
    qint64 status = -1;
    for (const QString& line : lines)
        if (const EventRecord r = EventRecord::parse(line);
            (r.event == QLatin1String("OnRoomUserUpdate") || r.event == QLatin1String("OnRoomUserJoin")) && r.args.value("id").toInteger() == id)
            status = r.args.value("status").toInteger();
    return status;
}

constexpr qint64 kMuted = 0x10;  // LQ_STATUS_AUDIO_MUTE

enum class Link { DarkAtOnce, CutAfterLast, DarkAfterLast };

struct Case {
    const char* name;
    Link link;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Where alice stands when her link fails: in the place of her first join,
// or in the one her first return after a restart gave her.
enum class At { FirstJoin, FirstReturnAfterARestart };

struct Moment {
    const char* name;
    At at;
};
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class ThroughProxy : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("NK_RELAY_SILENCE_MS", "1500");
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        proxy = std::make_unique<RelayProxy>(relay.port());
        ASSERT_NE(proxy->port(), 0);
    }
    void TearDown() override { qunsetenv("NK_RELAY_SILENCE_MS"); }

    // Alice joins through the proxy as host and joins again whenever her engine has the relay back.
    bool joinAlice() {
        auto joined = std::make_shared<bool>(false);
        alice.onLine = [this, joined](const QString& line) {
            if (*joined && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) alice.routine()->Join();
        };
        *joined = alice.connectAndJoin(through(relay.launchCode("alice", RelayProcess::Standing::Host), proxy->port()));
        return *joined;
    }

    // The service is killed and started again on its port with its secret;
    // alice's engine comes back into the new meeting through the proxy. Her
    // id there, 0 when she is not back within 40 s.
    qint64 returnAfterARestart() {
        const int from = alice.lines().size();
        if (!relay.restart(true) || !alice.waitFor("OnRoomJoin", {{"result", 0}, {"newMeeting", 1}}, 40000, from)) return 0;
        const int back = EventRecord::indexOf(alice.lines(), "OnRoomJoin", {{"result", 0}, {"newMeeting", 1}}, from);
        return EventRecord::parse(alice.lines()[back]).args.value("me").toInteger();
    }

    // A watcher bot joins the meeting as it is now. It keeps the engine's own
    // silence limit: the short one is alice's, and a watcher starved for it on
    // a busy machine would lose its own place in a flood and see the meeting
    // afresh from its join instead of as events.
    bool watch() {
        const QByteArray silence = qgetenv("NK_RELAY_SILENCE_MS");
        qunsetenv("NK_RELAY_SILENCE_MS");
        watcher = std::make_unique<BotProcess>(QStringList{"--launch-code", relay.launchCode("watcher"), "--leave-after", "120"});
        if (!silence.isEmpty()) qputenv("NK_RELAY_SILENCE_MS", silence);
        return watcher->joinedUserId() != 0;
    }

    // The watcher has seen alice join as `me`; what either has seen until
    // then is before the case (watcherFrom, aliceFrom).
    bool watcherSees(qint64 me) {
        if (!watcher->waitFor("OnRoomUserJoin", {{"id", me}})) return false;
        watcherFrom = watcher->lines().size();
        aliceFrom = alice.lines().size();
        return true;
    }

    RelayProcess relay;
    std::unique_ptr<RelayProxy> proxy;
    EngineParticipant alice;
    std::unique_ptr<BotProcess> watcher;
    int watcherFrom = 0;
    int aliceFrom = 0;
};

class RequestsOnce : public ThroughProxy, public ::testing::WithParamInterface<std::tuple<Moment, Case>> {};

TEST_P(RequestsOnce, EachRequestReachesTheMeetingOnceAfterTheResume) {
    const auto& [moment, link] = GetParam();
    if (moment.at == At::FirstJoin) {
        ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    }
    ASSERT_TRUE(joinAlice()) << dump(alice.lines()).toStdString();
    qint64 me = alice.me();
    if (moment.at == At::FirstReturnAfterARestart) {
        ASSERT_NE(me = returnAfterARestart(), 0) << dump(alice.lines()).toStdString() << relay.log().toStdString();
        ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    }
    ASSERT_TRUE(watcherSees(me)) << dump(watcher->lines()).toStdString();

    switch (link.link) {
    case Link::DarkAtOnce: proxy->dark(); break;
    case Link::CutAfterLast: proxy->after(QStringLiteral("data.set"), RelayProxy::Fault::Cut); break;
    case Link::DarkAfterLast: proxy->after(QStringLiteral("data.set"), RelayProxy::Fault::Dark); break;
    }
    IRoutine* engine = alice.routine();
    ASSERT_TRUE(engine->RoomHandup(""));
    ASSERT_TRUE(engine->ChatWithPublic("<span>in the dark</span>", "<SPAN><span>in the dark</span></SPAN>"));
    LqDocument* doc = engine->DocOpen("r.pdf");
    ASSERT_NE(doc, nullptr);
    const qint64 docId = doc->id();
    const uint32_t pageId = doc->pages().front()->id();
    ASSERT_NE(drawPenStroke(engine, uint32_t(docId), pageId, 3, 0x2040c0, 3, 40, 20), 0);
    ASSERT_TRUE(engine->AudioMuteMic(true));
    ASSERT_TRUE(engine->RoomSetData("dark.key", 7));

    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 20000, aliceFrom)) << dump(alice.lines().mid(aliceFrom)).toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 0}, {"me", me}}, 30000, aliceFrom))
        << dump(alice.lines().mid(aliceFrom)).toStdString();
    if (link.link != Link::DarkAtOnce) {
        EXPECT_TRUE(proxy->struck());
    }
    // What alice writes once back comes after whatever went again.
    ASSERT_TRUE(engine->ChatWithPublic("<span>back</span>", "<SPAN><span>back</span></SPAN>"));
    ASSERT_TRUE(waitFor([&] { return countFrom(watcher->lines(), "OnChatMessage", {{"text", "<span>back</span>"}}, watcherFrom) == 1; }, 20000))
        << dump(watcher->lines().mid(watcherFrom)).toStdString();

    const QStringList seen = watcher->lines();
    const std::string shown = dump(seen.mid(watcherFrom)).toStdString();
    EXPECT_EQ(countFrom(seen, "OnRoomHandup", {{"id", me}}, watcherFrom), 1) << shown;
    EXPECT_EQ(countFrom(seen, "OnChatMessage", {{"text", "<span>in the dark</span>"}}, watcherFrom), 1) << shown;
    EXPECT_EQ(countFrom(seen, "OnDocOpened", {{"doc", docId}}, watcherFrom), 1) << shown;
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(countFrom(seen, "OnDocReceiveAnno", {{"doc", docId}, {"owner", me}, {"step", step}}, watcherFrom), step == 2 ? 3 : 1)
            << "step " << step << "\n" << shown;
    }
    EXPECT_EQ(countFrom(seen, "OnRoomData", {{"key", "dark.key"}, {"value", 7}}, watcherFrom), 1) << shown;
    EXPECT_EQ(statusOf(seen, me) & kMuted, kMuted) << shown;
    // And alice's own list has her muted, as her engine keeps her.
    EXPECT_EQ(statusOf(alice.lines(), me) & kMuted, kMuted) << dump(alice.lines().mid(aliceFrom)).toStdString();
    EXPECT_TRUE(engine->AudioIsMicMute());
}

// Lowered for the test, the bound of what the engine keeps: a document and
// lines fill it while the link is dark; the next line is refused at once
// and goes from the page, a document does not open, a chat is refused; all
// that was taken reaches the watcher once after the resume, the refused
// line never, and once the service has said it handled them, a line goes again.
TEST_F(ThroughProxy, PastTheBoundARequestIsRefusedAtOnceAndALineGoesFromThePage) {
    constexpr int kBound = 12;
    qputenv("NK_KEPT_REQUESTS_MAX", QByteArray::number(kBound));
    // The engine's trace, which names each request's number and the service's pongs.
    set_log_level(3);
    const auto untraced = qScopeGuard([] { set_log_level(2); });
    StderrCapture log;
    ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    const bool joined = joinAlice();
    qunsetenv("NK_KEPT_REQUESTS_MAX");
    ASSERT_TRUE(joined) << dump(alice.lines()).toStdString();
    const qint64 me = alice.me();
    ASSERT_TRUE(watcherSees(me)) << dump(watcher->lines()).toStdString();
    // The service has said it handled what alice's join sent, so that the bound is what follows alone.
    ASSERT_TRUE(waitFor([&] { return traceSaysAllHandled(log.text()); }, 20000)) << log.text().right(3000).toStdString();

    proxy->dark();
    IRoutine* engine = alice.routine();
    LqDocument* doc = engine->DocOpen("r.pdf");
    ASSERT_NE(doc, nullptr);
    const uint32_t docId = doc->id();
    const uint32_t pageId = doc->pages().front()->id();
    auto line = [&](int i, int64_t* id) {
        auto* anno = new LqAnnoLine;
        anno->type(LQ_ANNO_LINE);
        anno->rect({10 * i, 10, 10 * i + 5, 40});
        anno->color(0xc02020);
        anno->lineSize(2);
        const bool taken = engine->DocAddAnnotation(docId, pageId, anno);
        *id = anno->id();
        if (!taken) delete anno;
        return taken;
    };
    std::vector<int64_t> drawn;
    for (int i = 1; i < kBound; ++i) {
        int64_t id = 0;
        ASSERT_TRUE(line(i, &id)) << "line " << i;
        drawn.push_back(id);
    }
    int64_t refused = 0;
    EXPECT_FALSE(line(kBound, &refused)) << "the line past the bound";
    EXPECT_EQ(engine->DocOpen("s.pdf"), nullptr);
    EXPECT_FALSE(engine->ChatWithPublic("<span>past</span>", ""));
    EXPECT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"doc", qint64(docId)}, {"page", qint64(pageId)}, {"anno", qint64(refused)}}, 5000, aliceFrom))
        << dump(alice.lines().mid(aliceFrom)).toStdString();

    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 0}, {"me", me}}, 30000, aliceFrom))
        << dump(alice.lines().mid(aliceFrom)).toStdString();
    int64_t after = 0;
    ASSERT_TRUE(waitFor([&] { return line(kBound + 1, &after); }, 20000)) << "a line once the service said it handled them";
    ASSERT_TRUE(waitFor([&] { return countFrom(watcher->lines(), "OnDocReceiveAnno", {{"anno", qint64(after)}}, watcherFrom) == 1; }, 20000))
        << dump(watcher->lines().mid(watcherFrom)).toStdString();
    const QStringList seen = watcher->lines();
    const std::string shown = dump(seen.mid(watcherFrom)).toStdString();
    EXPECT_EQ(countFrom(seen, "OnDocOpened", {{"doc", qint64(docId)}}, watcherFrom), 1) << shown;
    for (const int64_t id : drawn) EXPECT_EQ(countFrom(seen, "OnDocReceiveAnno", {{"anno", qint64(id)}}, watcherFrom), 1) << id << "\n" << shown;
    EXPECT_EQ(countFrom(seen, "OnDocReceiveAnno", {{"anno", qint64(refused)}}, watcherFrom), 0) << shown;
    EXPECT_EQ(countFrom(seen, "OnChatMessage", {{"text", "<span>past</span>"}}, watcherFrom), 0) << shown;
}

// The bound's bytes, with the largest documents the engine opens (an image
// of its file limit): while the link is dark four are taken, a fifth, past
// the bound's bytes, does not open, a stroke past them goes from the page,
// and a line that fits is taken; after the resume the watcher has the four
// and the line once each, the stroke never.
TEST_F(ThroughProxy, PastTheBoundsBytesADocumentDoesNotOpenAndAStrokeGoesFromThePage) {
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("largest.png"));
    {
        QByteArray bytes = nk::proto::PageFormat::png(16, 16, QByteArray(16 * 16 * 3, '\x7f'));
        bytes.append(QByteArray(nk::proto::PageFormat::kMaxImageFileBytes - bytes.size(), '\0'));
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    ASSERT_TRUE(joinAlice()) << dump(alice.lines()).toStdString();
    const qint64 me = alice.me();
    ASSERT_TRUE(watcherSees(me)) << dump(watcher->lines()).toStdString();

    proxy->dark();
    IRoutine* engine = alice.routine();
    std::vector<qint64> taken;
    for (int i = 0; i < 4; ++i) {
        LqDocument* doc = engine->DocOpen(image.toStdString());
        ASSERT_NE(doc, nullptr) << "document " << i + 1;
        taken.push_back(doc->id());
    }
    EXPECT_EQ(engine->DocOpen(image.toStdString()), nullptr) << "the document past the bound's bytes";
    const auto docId = uint32_t(taken.front());
    constexpr uint32_t kPage = 0;
    auto* pen = new LqAnnoFreepen;
    pen->type(LQ_ANNO_FREEPEN);
    std::vector<tagPOINT> points;
    for (int i = 0; i < 300000; ++i) points.push_back({1000 + i % 8000, 1000 + i % 7000});
    pen->points(points);
    const bool strokeTaken = engine->DocAddAnnotation(docId, kPage, pen);
    EXPECT_FALSE(strokeTaken) << "the stroke past the bound's bytes";
    const int64_t refused = pen->id();
    if (!strokeTaken) delete pen;
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    line->rect({10, 10, 200, 40});
    ASSERT_TRUE(engine->DocAddAnnotation(docId, kPage, line)) << "a line within the bound";
    const int64_t drawn = line->id();
    EXPECT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"doc", qint64(docId)}, {"page", qint64(kPage)}, {"anno", qint64(refused)}}, 5000, aliceFrom))
        << dump(alice.lines().mid(aliceFrom)).toStdString();

    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 0}, {"me", me}}, 30000, aliceFrom))
        << dump(alice.lines().mid(aliceFrom)).toStdString();
    // What alice writes once back comes after whatever went again.
    ASSERT_TRUE(engine->ChatWithPublic("<span>back</span>", ""));
    ASSERT_TRUE(waitFor([&] { return countFrom(watcher->lines(), "OnChatMessage", {{"text", "<span>back</span>"}}, watcherFrom) == 1; }, 30000))
        << dump(watcher->lines().mid(watcherFrom)).toStdString();
    const QStringList seen = watcher->lines();
    const std::string shown = dump(seen.mid(watcherFrom)).toStdString();
    EXPECT_EQ(countFrom(seen, "OnDocOpened", {}, watcherFrom), 4) << shown;
    for (const qint64 id : taken) EXPECT_EQ(countFrom(seen, "OnDocOpened", {{"doc", id}}, watcherFrom), 1) << id << "\n" << shown;
    EXPECT_EQ(countFrom(seen, "OnDocReceiveAnno", {{"anno", qint64(drawn)}}, watcherFrom), 1) << shown;
    EXPECT_EQ(countFrom(seen, "OnDocReceiveAnno", {{"anno", qint64(refused)}}, watcherFrom), 0) << shown;
}

// The service gives alice's place up while her link is dark (a flood of chat
// waits for the held place past its backlog): her engine comes back to a new
// place, sends nothing it had sent into the dark (the service never had it,
// and might have had it), and logs what it dropped by kind.
TEST_F(ThroughProxy, WhatWentIntoTheDarkOfAPlaceGivenUpGoesNowhereWithALogLine) {
    ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    RawPeer flooder(relay.port(), relay.launchCode("flooder"));
    ASSERT_TRUE(flooder.joined());
    StderrCapture log;
    ASSERT_TRUE(joinAlice()) << dump(alice.lines()).toStdString();
    const qint64 me = alice.me();
    ASSERT_TRUE(watcherSees(me)) << dump(watcher->lines()).toStdString();

    proxy->dark();
    proxy->refuse(true);
    ASSERT_TRUE(alice.routine()->ChatWithPublic("<span>into the dark</span>", ""));
    ASSERT_TRUE(alice.routine()->RoomHandup(""));
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 20000, aliceFrom));
    // The service closes the silent connection and holds the place; the flood gives it up.
    ASSERT_TRUE(waitFor([&] {
        flooder.keepUp();
        return relay.log().contains(QStringLiteral("silent for"));
    }, 20000)) << relay.log().toStdString();
    for (int i = 0; i < 1100; ++i) flooder.send({{"op", "chat.public"}, {"text", QStringLiteral("flood %1").arg(i)}, {"rich", ""}});
    ASSERT_TRUE(waitFor([&] {
        flooder.keepUp();
        return watcher->count("OnRoomUserLeave", {{"id", me}}) == 1;
    }, 30000)) << relay.log().right(3000).toStdString();
    proxy->refuse(false);

    ASSERT_TRUE(waitFor([&] {
        flooder.keepUp();
        return alice.indexOf("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 1}}) >= 0;
    }, 40000)) << dump(alice.lines().mid(aliceFrom)).toStdString();
    const qint64 now = EventRecord::parse(alice.lines()[alice.indexOf("OnRoomJoin", {{"newMeeting", 1}})]).args.value("me").toInteger();
    EXPECT_NE(now, me);
    ASSERT_TRUE(alice.routine()->ChatWithPublic("<span>back</span>", ""));
    ASSERT_TRUE(waitFor([&] {
        flooder.keepUp();
        return watcher->count("OnChatMessage", {{"text", "<span>back</span>"}}) == 1;
    }, 20000)) << dump(watcher->lines().mid(watcherFrom)).toStdString();
    EXPECT_EQ(watcher->count("OnChatMessage", {{"text", "<span>into the dark</span>"}}), 0);
    // The raised hand is a state of mine, not a request sent again: the new
    // place's join carries it, as a rejoin carries the mute.
    EXPECT_EQ(watcher->count("OnRoomHandup", {{"id", now}}), 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("not sent into my new place (the relay gave my place up): 1 chat.public, 1 hand.up")))
        << log.text().right(3000).toStdString();
}

// Alice opens a document and draws on it; the service is killed and started
// again, and her link is cut the case's milliseconds after her first
// return's join reached the service: the return's answer and her
// restatement of the document and the stroke have reached her and the
// service or not. After the resume, however much of them went, a watcher in
// the new meeting has the document and the stroke once.
class ACutAfterTheFirstReturn : public ThroughProxy, public ::testing::WithParamInterface<int> {};

TEST_P(ACutAfterTheFirstReturn, TheRestatedDocumentAndStrokeReachTheMeetingOnce) {
    ASSERT_TRUE(joinAlice()) << dump(alice.lines()).toStdString();
    IRoutine* engine = alice.routine();
    LqDocument* doc = engine->DocOpen("r.pdf");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(drawPenStroke(engine, doc->id(), doc->pages().front()->id(), 3, 0x2040c0, 3, 40, 20), 0);
    // The service handled them before it goes.
    ASSERT_TRUE(engine->RoomSetData("before", 1));
    ASSERT_TRUE(alice.waitFor("OnRoomData", {{"key", "before"}}));

    proxy->after(QStringLiteral("join"), RelayProxy::Fault::Cut, GetParam());
    const int aliceFrom = alice.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    ASSERT_TRUE(watch()) << watcher->errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return proxy->struck(); }, 40000)) << dump(alice.lines().mid(aliceFrom)).toStdString();
    ASSERT_TRUE(watcher->waitFor("OnDocOpened", {{"name", "r.pdf"}}, 40000))
        << dump(watcher->lines()).toStdString() << dump(alice.lines().mid(aliceFrom)).toStdString() << relay.log().toStdString();
    const qint64 restated =
        EventRecord::parse(watcher->lines()[EventRecord::indexOf(watcher->lines(), "OnDocOpened", {{"name", "r.pdf"}})]).args.value("doc").toInteger();
    ASSERT_TRUE(watcher->waitFor("OnDocReceiveAnno", {{"doc", restated}}, 20000)) << dump(watcher->lines()).toStdString();
    // What alice writes now comes after whatever went again.
    ASSERT_TRUE(engine->ChatWithPublic("<span>back</span>", "<SPAN><span>back</span></SPAN>"));
    ASSERT_TRUE(watcher->waitFor("OnChatMessage", {{"text", "<span>back</span>"}}, 20000)) << dump(watcher->lines()).toStdString();
    const std::string shown = dump(watcher->lines()).toStdString();
    EXPECT_EQ(watcher->count("OnDocOpened", {{"name", "r.pdf"}}), 1) << shown;
    EXPECT_EQ(watcher->count("OnDocReceiveAnno", {{"doc", restated}}), 1) << shown;
}

INSTANTIATE_TEST_SUITE_P(Links, RequestsOnce,
                         ::testing::Combine(::testing::Values(Moment{"AtTheFirstJoin", At::FirstJoin},
                                                              Moment{"AtTheFirstReturnAfterARestart", At::FirstReturnAfterARestart}),
                                            ::testing::Values(Case{"DarkRightAfterTheJoin", Link::DarkAtOnce},
                                                              Case{"CutRightAfterTheLastReachedTheService", Link::CutAfterLast},
                                                              Case{"DarkRightAfterTheLastReachedTheService", Link::DarkAfterLast})),
                         [](const ::testing::TestParamInfo<std::tuple<Moment, Case>>& info) {
                             return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Delays, ACutAfterTheFirstReturn, ::testing::Values(3, 300),
                         [](const ::testing::TestParamInfo<int>& info) { return "After" + std::to_string(info.param) + "ms"; });

}  // namespace
