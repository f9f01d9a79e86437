// A person's step that cannot be done fails the test that asked for it
// (tests/support/XPerson.h), on an X server of the test's own: a pointer sent
// off the screen, and a step that waits for what never comes. A lost press
// must never pass as one the window ignored.

#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"

#include <QPoint>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

TEST(PersonSteps, AStepThatCannotBeDoneFailsTheTest) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.APersonsStepThatCannotBeDoneFails";
    ASSERT_TRUE(person::available());

    person::moveTo(QPoint(100, 120));
    EXPECT_EQ(person::pointer(), QPoint(100, 120));
    EXPECT_NONFATAL_FAILURE(person::moveTo(QPoint(5000, 120)), "the pointer went to");

    bool ran = false;
    EXPECT_NONFATAL_FAILURE(
        {
            person::onceReady([] { return false; }, [&] { ran = true; }, 200);
            person::settle(600);
        },
        "could not be done");
    EXPECT_FALSE(ran);

    // A step whose wait is met runs once, and fails nothing.
    int runs = 0;
    person::onceReady([] { return true; }, [&] { ++runs; }, 200);
    EXPECT_TRUE(nk::test::waitFor([&] { return runs == 1; }, 5000));
    person::settle(100);
    EXPECT_EQ(runs, 1);
}

TEST(OwnScreen, APersonsStepThatCannotBeDoneFails) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("PersonSteps.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
