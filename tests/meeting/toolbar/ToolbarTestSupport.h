#pragma once
// The toolbar tests' fixture: the program's first state (a fresh state
// center, the meeting server reachable, and item table) before each test,
// drained and reset after it.

#include "../window/WindowTestSupport.h"
#include "FirstState.h"
#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

#include <gtest/gtest.h>
#include <memory>

// A participant the state center holds, with its record's role, status
// bits, client type and pin order.
inline std::shared_ptr<QNUserSession> toolbarTestUser(qint64 id, qint64 role, quint32 status = 0, qint64 type = 0,
                                                      qint64 order = 0) {
    auto session = QNMeetingCenter::sharedInstance()->insertUserSessionByID(id);
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(id);
    info->setRole(role);
    info->setStatus(status);
    info->setUserType(type);
    info->setOrder(order);
    session->setUserInfo(info);
    return session;
}

class ToolbarFixture : public nk::test::FirstStateTest {
protected:
    void SetUp() override { QNMeetingCenter::sharedInstance()->setIsMeetingReach(true); }
    void TearDown() override { drainEvents(); }
};
