// One slot per upward interface: a stand-in until installed, one registry of
// names for the start-up log, one test reset that uninstalls every slot.
#include "platform/CallSlot.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ProbeCalls : public nk::CallSlot<ProbeCalls> {
public:
    virtual ~ProbeCalls() = default;
    virtual int answer() { return 0; }
};

class FortyTwo final : public ProbeCalls {
public:
    int answer() override { return 42; }
};

bool onStandIn(const std::string& name) {
    const auto names = nk::callslot::namesOnStandIn();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(CallSlot, AnswersTheStandInUntilInstalledAndNamesItUntilThen) {
    ASSERT_FALSE(ProbeCalls::isInstalled());
    EXPECT_EQ(ProbeCalls::current().answer(), 0);
    EXPECT_TRUE(onStandIn("(anonymous namespace)::ProbeCalls"));

    FortyTwo calls;
    ProbeCalls::install(&calls);
    EXPECT_TRUE(ProbeCalls::isInstalled());
    EXPECT_EQ(ProbeCalls::current().answer(), 42);
    EXPECT_FALSE(onStandIn("(anonymous namespace)::ProbeCalls"));

    ProbeCalls::install(nullptr);
    EXPECT_EQ(ProbeCalls::current().answer(), 0);
}

TEST(CallSlot, TheTestResetUninstallsEverySlot) {
    static FortyTwo calls;
    ProbeCalls::install(&calls);
    nk::resetAllForTests();
    EXPECT_FALSE(ProbeCalls::isInstalled());
    for (const auto& entry : nk::callslot::entries()) EXPECT_FALSE(entry.isInstalled()) << entry.name;
}

TEST(CallSlot, TheTestResetRunsServicesThenSingletonsNewestFirstAndSlotsLast) {
    // The resets stay entered for the rest of the binary.
    static std::string order;
    order.clear();
    nk::addTestReset("test.slotLike", nk::TestResetKind::Slot, [&] { order += "s"; });
    nk::addTestReset("test.first", nk::TestResetKind::Singleton, [&] { order += "1"; });
    nk::addTestReset("test.second", nk::TestResetKind::Singleton, [&] { order += "2"; });
    nk::addTestReset("test.service", nk::TestResetKind::Service, [&] { order += "v"; });
    nk::resetAllForTests();
    EXPECT_EQ(order, "v21s");
}

TEST(CallSlot, TheTestResetPutsEverySingletonBackInItsFirstState) {
    nk::UserDefaults::standard().setString("test.reset.key", "kept?");
    QObject context;
    int heard = 0;
    nk::NotificationCenter::defaultCenter().addObserver("test.reset.note", &context, [&](const nk::Notification&) { ++heard; });
    nk::resetAllForTests();
    EXPECT_FALSE(nk::UserDefaults::standard().contains("test.reset.key"));
    nk::NotificationCenter::defaultCenter().post(nk::Notification{"test.reset.note", std::nullopt, std::nullopt});
    EXPECT_EQ(heard, 0);
}
