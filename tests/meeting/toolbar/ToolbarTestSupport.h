#pragma once
// The toolbar tests' fixture: a fresh state center (the meeting server
// reachable) and item table before each test, drained and reset after it.

#include "../window/WindowTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/QNLeftToolBarView.h"

#include <gtest/gtest.h>

class ToolbarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QNMeetingCenter::resetForTests();
        QNMeetingCenter::sharedInstance()->setIsMeetingReach(true);
        QNLeftToolBarInfo::sharedInstance().resetForTests();
    }
    void TearDown() override {
        drainEvents();
        QNLeftToolBarInfo::sharedInstance().resetForTests();
        QNMeetingCenter::resetForTests();
    }
};
