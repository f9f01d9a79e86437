#pragma once
// A fixture for tests of the manager singleton on the recording engine: each
// test starts from the program's first state (a fresh manager, fresh
// defaults) and no engine object, and leaves the linked engine library in
// place again.

#include "FakeRoutine.h"
#include "FirstState.h"
#include "Journal.h"
#include "bridge/QNMeetingManager.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

class FakeEngineTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        FakeEngine::reset();
        FakeEngine::install();
        manager = QNMeetingManager::sharedInstance();
    }
    void TearDown() override {
        // The manager lets go of its engine object before the engine goes.
        nk::resetAllForTests();
        FakeEngine::uninstall();
        FakeEngine::reset();
    }

    QNMeetingManager* manager = nullptr;
    Journal journal;
};
