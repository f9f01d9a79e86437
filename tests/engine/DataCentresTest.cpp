// The access points the engine offers, against a relay played by the test:
// every welcome, a resume's and a restart's alike, names the whole list,
// which takes the place of the one before (each point once, none without an
// id). The point chosen stays the current one while the list names it; one
// the list leaves out gives way to the first one listed, and to none when
// the list is empty. A point the list leaves out cannot be chosen.

#include "EngineParticipant.h"
#include "PlayedRelay.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nk::test;

namespace {

QJsonObject centre(const char* id, const char* name) { return {{"id", id}, {"name", QString::fromUtf8(name)}}; }

// The list as "id=name" texts, in the engine's order; empty when it offers none.
QStringList offered(IRoutine* routine) {
    std::vector<IDCInfo> list;
    QStringList out;
    if (!routine->RoomIDCGetList(&list)) return out;
    for (const IDCInfo& c : list) out << QString::fromStdString(c.strID + "=" + c.strName);
    return out;
}

// The current point's id; empty when there is none.
std::string current(IRoutine* routine) {
    std::string id;
    return routine->RoomIDCGetCurrent(&id) ? id : std::string();
}

std::string shown(const QStringList& list) { return list.join(' ').toStdString(); }

}  // namespace

TEST(DataCentres, EachWelcomeReplacesTheListAndAPointNoLongerListedGivesWayToTheFirstListed) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    relay.idcs = {centre("bj", "北京"), centre("sh", "上海")};
    EngineParticipant alice;
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();
    IRoutine* engine = alice.routine();
    EXPECT_EQ(shown(offered(engine)), "bj=北京 sh=上海");
    EXPECT_EQ(current(engine), "bj") << "the first listed is current at the first welcome";
    ASSERT_TRUE(engine->RoomIDCSetCurrent("sh"));
    ASSERT_EQ(current(engine), "sh");

    // Each step is a new welcome on a new connection: a resume keeps my place,
    // a restart is a relay that lost the meeting (a new resume secret).
    const struct Step {
        const char* name;
        bool restart;
        QJsonArray idcs;
        const char* list;
        const char* current;
        const char* gone;  // a point of the list before, which cannot be chosen now
    } steps[] = {
        {"the chosen point listed among others", false,
         {centre("gz", "广州"), centre("sh", "上海二"), centre("sh", "重复"), centre("", "无标识")}, "gz=广州 sh=上海二", "sh", "bj"},
        {"the chosen point left out, after a restart", true, {centre("cd", "成都"), centre("wh", "武汉")}, "cd=成都 wh=武汉", "cd",
         "gz"},
        {"the first point left out, the chosen one kept", false, {centre("xa", "西安"), centre("cd", "成都")}, "xa=西安 cd=成都",
         "cd", "wh"},
        {"no point listed", false, {}, "", "", "cd"},
        {"points listed again, after a restart", true, {centre("bj", "北京"), centre("gz", "广州")}, "bj=北京 gz=广州", "bj", "xa"},
    };
    int secrets = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        relay.idcs = step.idcs;
        if (step.restart) relay.resume = QStringLiteral("%1").arg(++secrets, 32, 10, QLatin1Char('f'));
        const int lines = alice.lines().size();
        relay.cut();
        ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 15000, lines)) << alice.lines().join('\n').toStdString();
        EXPECT_EQ(shown(offered(engine)), step.list);
        EXPECT_EQ(current(engine), step.current);
        EXPECT_FALSE(engine->RoomIDCSetCurrent(step.gone)) << step.gone << " chosen while it is not listed";
        EXPECT_EQ(current(engine), step.current);
    }
    // The point chosen last is the one chosen, also for the next welcome that lists it.
    ASSERT_TRUE(engine->RoomIDCSetCurrent("gz"));
    const int lines = alice.lines().size();
    relay.cut();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 15000, lines));
    EXPECT_EQ(current(engine), "gz");
}
