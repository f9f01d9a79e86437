#pragma once
// A fixture for tests of the manager singleton on the recording engine: each
// test starts from the program's first state (nk::resetAllForTests: a fresh
// manager, fresh defaults, no engine object), and leaves the linked engine
// library in place again.

#include "FakeRoutine.h"
#include "Journal.h"
#include "bridge/QNMeetingManager.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        nk::resetAllForTests();
        FakeEngine::reset();
        FakeEngine::install();
        manager = QNMeetingManager::sharedInstance();
    }
    // The singletons go back while the recording engine is still in place,
    // so the manager releases its engine object through it.
    void TearDown() override {
        nk::resetAllForTests();
        FakeEngine::uninstall();
        FakeEngine::reset();
    }

    QNMeetingManager* manager = nullptr;
    Journal journal;
};
