#pragma once
// A fixture for tests of the manager singleton on the recording engine: each
// test starts from a fresh manager, fresh defaults and no engine object, and
// leaves the linked engine library in place again.

#include "FakeRoutine.h"
#include "Journal.h"
#include "bridge/QNMeetingManager.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeEngine::reset();
        FakeEngine::install();
        QNMeetingManager::resetForTests();
        nk::UserDefaults::standard().resetForTests();
        manager = QNMeetingManager::sharedInstance();
    }
    void TearDown() override {
        QNMeetingManager::resetForTests();
        FakeEngine::uninstall();
        FakeEngine::reset();
    }

    QNMeetingManager* manager = nullptr;
    Journal journal;
};
