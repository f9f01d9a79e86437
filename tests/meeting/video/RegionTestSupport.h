#pragma once
// A video region on the recording engine and a fake clock: participants
// with roles known to the state center and the engine, me in the meeting,
// the server reachable, and the window state the region reads set by the
// test.

#include "FakeEngineTest.h"
#include "../window/WindowTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/QNVideoWindowState.h"
#include "platform/Clock.h"
#include "platform/TestReset.h"
#include "records/MeetingCenterQueries.h"
#include "records/VLUserInfo.h"

#include <memory>

class RegionTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        connect();
        QNVideoWindowState::setReaderForTests([this] { return window; });
        window.hasWindow = true;
        window.canDisplayVideo = true;
    }
    void TearDown() override {
        region.reset();
        QNVideoWindowState::setReaderForTests(nullptr);
        QNVideoItemView::setPointerTestForTests(nullptr);
        nk::resetAllForTests();
        drainEvents();
        FakeEngineTest::TearDown();
    }
    // The program's first state again, on a connected engine: a state
    // center of its own, the server reachable.
    void freshCenter() {
        region.reset();
        nk::resetAllForTests();
        FakeEngine::reset();
        manager = QNMeetingManager::sharedInstance();
        connect();
    }
    void connect() {
        ASSERT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
        center = QNMeetingCenter::sharedInstance();
        MeetingCenterQueries::install(center);
        center->setBroadcastManager(manager);
        center->setIsMeetingReach(true);
    }
    // A participant the center and the engine know.
    void participant(qint64 id, qint64 role = 0, const QString& name = QString()) {
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(id);
        info->setRole(role);
        info->setUserName(name.isEmpty() ? QStringLiteral("u%1").arg(id) : name);
        center->broadcastManagerDidReceiveOtherUser(info);
        if (FakeRoutine* routine = FakeEngine::current()) {
            routine->users[id] = UserInfo{};
            routine->users[id].userID = id;
        }
    }
    void joinAs(qint64 me, qint64 role = 0) {
        participant(me, role);
        center->setMyUserID(me);
    }
    QNVideoRegionView* makeRegion(const QRectF& frame = QRectF(0, 0, 300, 338)) {
        region = std::make_unique<QNVideoRegionView>(frame);
        region->setLeftSpace(4.0);
        region->setLineSpace(4.0);
        return region.get();
    }
    // The users of the pool's tiles in slot order (0 for an empty tile).
    QList<qint64> tileUsers() const {
        QList<qint64> out;
        for (QNVideoItemView* tile : region->videoSubviews()) out << tile->userID();
        return out;
    }
    QStringList engineCalls(const char* prefix) {
        QStringList out;
        if (FakeRoutine* routine = FakeEngine::current())
            for (const std::string& call : routine->texts(prefix)) out << QString::fromStdString(call);
        return out;
    }

    nk::ManualClock clock;
    QNMeetingCenter* center = nullptr;
    QNVideoWindowState window;
    std::unique_ptr<QNVideoRegionView> region;
};
