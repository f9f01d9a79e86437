#pragma once
// A fixture for the event dispatch on the bridge's recording engine: a fresh
// bridge, center and registry, the dispatch installed behind the center, and
// a recorder of every notification posted.

#include "FakeEngineTest.h"
#include "StandInMeetingWindow.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class DispatchTest : public FakeEngineTest {
protected:
    struct Post {
        QString name;
        std::optional<QVariantMap> object;
        std::optional<QVariantMap> userInfo;
    };

    void SetUp() override {
        FakeEngineTest::SetUp();
        center = QNMeetingCenter::sharedInstance();
        MeetingCenterQueries::install(center);
        dispatch = QNMeetingDelegate::sharedInstance();
        StandInMeetingWindow::registerWindow();
        MeetingDispatchCalls::install(dispatch);
    }
    void TearDown() override {
        nk::NotificationCenter::defaultCenter().removeObserver(&observerContext);
        dispatch->installBroadcastManagerEventDelegate(nullptr);
        drain();
        FakeEngineTest::TearDown();
    }

    // Records every post of `name`.
    void record(const QString& name) {
        nk::NotificationCenter::defaultCenter().addObserver(name, &observerContext, [this](const nk::Notification& n) {
            posts.push_back({n.name, n.object, n.userInfo});
        });
    }
    // Runs the queued closures and the deferred deletes.
    static void drain() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QNMeetingCenter* center = nullptr;
    QNMeetingDelegate* dispatch = nullptr;
    QObject observerContext;
    std::vector<Post> posts;
};
