// One slot per upward interface: a stand-in until installed, one registry of
// names for the start-up log, one test reset that uninstalls every slot.
#include "platform/CallSlot.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Passing itself to the template gives this interface its own slot. answer() is not pure, so the
// class can be instantiated as it stands, and 0 is what callers read while nothing is installed.
class ProbeCalls : public nk::CallSlot<ProbeCalls> {
public:
    virtual ~ProbeCalls() = default;
    virtual int answer() { return 0; }
};

// Answers 42 where the base answers 0, so a single call to answer() tells whether it reached an
// installed object.
class FortyTwo final : public ProbeCalls {
public:
    int answer() override { return 42; }
};

// Matches the whole name, so callers must spell out the "(anonymous namespace)::" prefix just as
// the slot reports it.
bool onStandIn(const std::string& name) {
    const auto names = nk::callslot::namesOnStandIn();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(CallSlot, AnswersTheStandInUntilInstalledAndNamesItUntilThen) {
    // The slot is shared by the whole process. If an earlier test had left it filled, nothing
    // below would mean anything, hence ASSERT.
    ASSERT_FALSE(ProbeCalls::isInstalled());
    EXPECT_EQ(ProbeCalls::current().answer(), 0);
    EXPECT_TRUE(onStandIn("(anonymous namespace)::ProbeCalls"));

    FortyTwo calls;
    ProbeCalls::install(&calls);
    EXPECT_TRUE(ProbeCalls::isInstalled());
    EXPECT_EQ(ProbeCalls::current().answer(), 42);
    EXPECT_FALSE(onStandIn("(anonymous namespace)::ProbeCalls"));

    // The slot holds the address of a local object, so it has to be emptied before `calls` goes
    // out of scope.
    ProbeCalls::install(nullptr);
    EXPECT_EQ(ProbeCalls::current().answer(), 0);
}

TEST(CallSlot, TheTestResetUninstallsEverySlot) {
    // Static, so the object outlives the test body whatever becomes of the slot.
    static FortyTwo calls;
    ProbeCalls::install(&calls);
    nk::resetAllForTests();
    EXPECT_FALSE(ProbeCalls::isInstalled());
    // Walks the whole registry instead of just ProbeCalls; a slot that the reset missed is
    // reported by its name.
    for (const auto& entry : nk::callslot::entries()) EXPECT_FALSE(entry.isInstalled()) << entry.name;
}

TEST(CallSlot, TheTestResetRunsServicesThenSingletonsNewestFirstAndSlotsLast) {
    // The resets stay entered for the rest of the binary.
    static std::string order;
    order.clear();
    // Entered as s, 1, 2, v: running them in entry order would give "s12v", not the "v21s"
    // expected below.
    nk::addTestReset("test.slotLike", nk::TestResetKind::Slot, [&] { order += "s"; });
    nk::addTestReset("test.first", nk::TestResetKind::Singleton, [&] { order += "1"; });
    nk::addTestReset("test.second", nk::TestResetKind::Singleton, [&] { order += "2"; });
    nk::addTestReset("test.service", nk::TestResetKind::Service, [&] { order += "v"; });
    nk::resetAllForTests();
    EXPECT_EQ(order, "v21s");
}

TEST(CallSlot, TheTestResetPutsEverySingletonBackInItsFirstState) {
    nk::UserDefaults::standard().setString("test.reset.key", "kept?");
    // Stays alive until after the post, so silence there comes from the reset having dropped the
    // observer, not from a dead context.
    QObject context;
    int heard = 0;
    nk::NotificationCenter::defaultCenter().addObserver("test.reset.note", &context, [&](const nk::Notification&) { ++heard; });
    nk::resetAllForTests();
    EXPECT_FALSE(nk::UserDefaults::standard().contains("test.reset.key"));
    nk::NotificationCenter::defaultCenter().post(nk::Notification{"test.reset.note", std::nullopt, std::nullopt});
    EXPECT_EQ(heard, 0);
}

// Only the installer's own object fills a slot: a second one is refused,
// logged and told, so a later install cannot hide what the first answers.
TEST(CallSlot, ASecondObjectIsRefusedAndTheSameOneAgainIsSilent) {
    // Static because the refusal handler below captures nothing and could not reach a local list.
    static std::vector<std::string> refusals;
    refusals.clear();
    const auto previous = nk::callslot::setRefusalHandler([](const std::string& name) { refusals.push_back(name); });
    std::vector<QString> lines;
    nk::log::setSink([&](const QString& line) { lines.push_back(line); });
    FortyTwo first;
    FortyTwo second;
    EXPECT_TRUE(ProbeCalls::install(&first));
    EXPECT_TRUE(ProbeCalls::install(&first));
    EXPECT_TRUE(refusals.empty());
    EXPECT_FALSE(ProbeCalls::install(&second));
    // Compares addresses, since both objects answer 42 and could not be told apart by a call.
    EXPECT_EQ(&ProbeCalls::current(), &first);
    EXPECT_EQ(refusals, std::vector<std::string>{"(anonymous namespace)::ProbeCalls"});
    EXPECT_EQ(lines, std::vector<QString>{QStringLiteral(
                         "Upward calls: a second (anonymous namespace)::ProbeCalls was refused; the first stays")});
    // Uninstalled first, the other one goes in.
    EXPECT_TRUE(ProbeCalls::install(nullptr));
    EXPECT_TRUE(ProbeCalls::install(&second));
    EXPECT_EQ(&ProbeCalls::current(), &second);
    // The slot points at a local object and the sink writes to the local `lines`, so both are
    // detached before the test returns.
    ProbeCalls::install(nullptr);
    nk::log::setSink(nullptr);
    nk::callslot::setRefusalHandler(previous);
}
