// The video region after restarts of the meeting service (killed and started
// again: a new meeting whose ids are given afresh), as a person sees it: a
// real meeting joined as host with my synthetic camera opened by a press on
// 视频 through the X server (XPerson), on an X server of the test's own under
// openbox, what each tile shows read from that server's screen.
//
// 甲 (no camera) and 乙 (a camera) joined after me. At each restart 甲, 乙
// (SIGSTOP) and my engine (its heartbeat held) stand still while the service
// is killed and started again, and go on one by one, each once the one
// before has joined, so that 甲 takes my former id: 甲, me, 乙 the first time;
// 乙, 甲, me the second. After each the region holds one tile per open camera
// (mine and 乙's), each named as its owner and drawing its camera's bars in
// a moving picture, and no other tile of a participant: none for 甲.

#include "EventRecord.h"
#include "HostOnScreen.h"

#include "bridge/QNMeetingManager.h"

#include <QMap>
#include <QSet>

using namespace nk::test::hostscreen;
using nk::test::BotProcess;
using nk::test::EventRecord;

namespace {

constexpr int kWaitMs = 30000;

// The id `bot` was given by its first rejoin from line `from` on; 0 when none came.
qint64 rejoinedAfter(BotProcess& bot, int from) {
    qint64 id = 0;
    nk::test::waitFor(
        [&] {
            const QStringList lines = bot.lines();
            const int at = EventRecord::indexOf(lines, QStringLiteral("OnRoomJoin"), {{"result", 0}, {"failover", 1}}, from);
            if (at >= 0) id = EventRecord::parse(lines[at]).args.value("me").toInteger();
            return id != 0;
        },
        60000);
    return id;
}

class TilesThroughRestarts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TilesThroughRestarts";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }

    QNMeetingManager* engine() const { return m_host.center->broadcastManager(); }

    // The camera owners and their names as the tiles must show them.
    QMap<qint64, QString> cameras() const { return {{m_host.me, QStringLiteral("主持人")}, {m_second, QStringLiteral("乙")}}; }

    // Every shown tile of a participant is an open camera's, named as its
    // owner, drawing its bars where it stands; every open camera has one.
    bool tilesAreTheirOwners(QString* why) {
        const QMap<qint64, QString> owners = cameras();
        QSet<QString> records;
        for (const QString& id : m_host.region->videoItemInfos().keys()) records.insert(id);
        QSet<QString> wanted;
        for (qint64 id : owners.keys()) wanted.insert(QString::number(id));
        if (records != wanted) {
            *why = QStringLiteral("records %1 for the cameras of %2")
                       .arg(QStringList(records.values()).join(u','), QStringList(wanted.values()).join(u','));
            return false;
        }
        if (!m_host.panelOnScreen(why)) return false;
        const QRect window = xs::rootRect(xs::Window(m_host.view->window()->winId()));
        QSet<qint64> shown;
        for (QNVideoItemView* tile : m_host.region->videoSubviews()) {
            if (tile->isHidden() || tile->userID() == 0) continue;
            const qint64 user = tile->userID();
            if (!owners.contains(user)) {
                *why = QStringLiteral("a tile of %1, named \"%2\", who has no open camera").arg(user).arg(tile->videoLabel()->text());
                return false;
            }
            if (tile->videoLabel()->text() != owners.value(user)) {
                *why = QStringLiteral("the tile of %1 is named \"%2\"").arg(user).arg(tile->videoLabel()->text());
                return false;
            }
            if (!window.contains(onScreen(tile))) {
                *why = QStringLiteral("the tile of %1 is not in the window").arg(user);
                return false;
            }
            const int bars = barsOf(pictureOnScreen(tile), user == m_host.me);
            if (bars < 5) {
                *why = QStringLiteral("%1 bars on screen at the tile of %2").arg(bars).arg(user);
                return false;
            }
            shown.insert(user);
        }
        if (shown.size() != owners.size()) {
            *why = QStringLiteral("%1 tiles shown for %2 cameras").arg(shown.size()).arg(owners.size());
            return false;
        }
        return true;
    }

    // The region as it must be, and each picture moving on screen.
    void expectOwnTiles(const char* step, const char* png) {
        SCOPED_TRACE(step);
        QString why;
        bool held = nk::test::waitFor([&] { return tilesAreTheirOwners(&why); }, kWaitMs);
        // And it stays so: what the events of the rejoin queued has run by then.
        if (held) held = !nk::test::waitFor([&] { return !tilesAreTheirOwners(&why); }, 2000);
        save(xs::readWindow(xs::Window(m_host.view->window()->winId())), png);
        ASSERT_TRUE(held) << why.toStdString() << " (see " << png << ")";
        for (qint64 user : cameras().keys()) {
            QNVideoItemView* tile = m_host.region->getVideoItemViewByItemID(user);
            ASSERT_TRUE(tile);
            const QImage first = pictureOnScreen(tile);
            EXPECT_TRUE(nk::test::waitFor([&] { return differing(first, pictureOnScreen(tile)) > 0.01; }, 10000))
                << "the picture of " << (user == m_host.me ? "my" : "乙's") << " tile stands still";
        }
    }

    // The service killed and started again while 甲, 乙 and my engine stand
    // still; then each in `order` (nullptr for me) goes on once the one
    // before has joined. Answers the ids they were given, in that order.
    QList<qint64> restartLettingGo(const QList<BotProcess*>& order) {
        QMap<BotProcess*, int> from;
        for (BotProcess* bot : order)
            if (bot) {
                from[bot] = bot->lines().size();
                bot->freeze(true);
            }
        engine()->stopHeartBeating();
        const qint64 formerMe = m_host.me;
        EXPECT_TRUE(m_host.meeting.service().restart(true)) << m_host.meeting.service().log().toStdString();
        QList<qint64> ids;
        for (BotProcess* bot : order) {
            if (bot) {
                bot->freeze(false);
                ids << rejoinedAfter(*bot, from[bot]);
            } else {
                engine()->startHeartBeating();
                EXPECT_TRUE(nk::test::waitFor(
                    [&] { return m_host.center->myUserID() != formerMe && m_host.center->isMyUserRoleOrganizer(); }, 60000))
                    << "my rejoin as host";
                m_host.me = m_host.center->myUserID();
                ids << m_host.me;
            }
            if (ids.last() == 0) ADD_FAILURE() << "a rejoin did not come";
        }
        return ids;
    }

    Host m_host;
    qint64 m_second = 0;
};

TEST_F(TilesThroughRestarts, EachTileShowsItsOwnersCameraWhoeverTookMyFormerId) {
    ASSERT_TRUE(m_host.join()) << m_host.meeting.failure().toStdString();
    ASSERT_TRUE(m_host.pressMyCamera()) << "my camera or its button did not show";
    BotProcess& first = m_host.meeting.addBot(QStringLiteral("甲"));
    ASSERT_NE(first.joinedUserId(), 0) << first.errors().toStdString();
    BotProcess& second = m_host.meeting.addBot(QStringLiteral("乙"), {QStringLiteral("--camera")});
    m_second = second.joinedUserId();
    ASSERT_NE(m_second, 0) << second.errors().toStdString();
    expectOwnTiles("before the restarts", "tiles_before_restarts.png");
    if (HasFatalFailure()) return;

    qint64 formerMe = m_host.me;
    QList<qint64> ids = restartLettingGo({&first, nullptr, &second});
    if (HasFailure()) return;
    ASSERT_EQ(ids[0], formerMe) << "甲, without a camera, holds my former id";
    m_second = ids[2];
    expectOwnTiles("after the first restart", "tiles_after_first_restart.png");
    if (HasFatalFailure()) return;

    formerMe = m_host.me;
    ids = restartLettingGo({&second, &first, nullptr});
    if (HasFailure()) return;
    ASSERT_EQ(ids[1], formerMe) << "甲, without a camera, holds my former id";
    m_second = ids[0];
    expectOwnTiles("after the second restart", "tiles_after_second_restart.png");
}

}  // namespace

TEST(OwnScreen, TilesThroughRestarts) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("TilesThroughRestarts.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
