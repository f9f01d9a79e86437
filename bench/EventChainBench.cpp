// One engine event from the room sink to the notification that the windows
// observe: the bridge's sink and handler, the event dispatch, its delegate
// queue, the state center and the notification, in a meeting of 100
// participants with me among them. Each iteration times one bare
// QCoreApplication::postEvent round trip (post, then deliver) and one event
// through the chain (sink call, then deliver until the observer ran), side
// by side, so that a loaded machine slows both alike:
//   BM_RoomDataChain  a room key/value ("didReceiveBroadcastInfoKeyValue")
//   BM_HandUpChain    a raised hand ("handUpUserExtraData")
// "x_post_event" is the chain's time divided by the bare round trip's.

#include "OffscreenRun.h"
#include "StandInMeetingWindow.h"
#include "bridge/IRoomEventOSX.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/VLUserInfo.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 kMe = 1;
constexpr int kParticipants = 100;

// The bare round trip's receiver.
class Receiver : public QObject {
public:
    int delivered = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++delivered;
        return true;
    }
};

struct Meeting {
    QNMeetingManager* manager = QNMeetingManager::sharedMeetingManager();
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    IRoomEventOSX sink{manager};
    QObject observerContext;
    int observed = 0;

    Meeting() {
        MeetingDispatchCalls::install(dispatch);
        MeetingCenterQueries::install(center);
        StandInMeetingWindow::registerWindow();
        dispatch->installBroadcastManagerEventDelegate(dispatch);
        center->setMyUserID(kMe);
        for (qint64 id = kMe; id < kMe + kParticipants; ++id) {
            auto info = std::make_shared<VLUserInfo>();
            info->setUserID(id);
            info->setUserName(QStringLiteral("参会者%1").arg(id));
            info->setRole(id == kMe + 1 ? qint64(VLUserInfo::kRoleOrganizer) : 0);
            center->insertOrUpdateUserSessionByInfo(info);
            center->activeUserList().insert(QString::number(id), QString::number(id));
        }
        for (const char* name : {QNNotificationName::didReceiveBroadcastInfoKeyValue,
                                 QNNotificationName::handUpUserExtraData})
            nk::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(name), &observerContext,
                                                                [this](const nk::Notification&) { ++observed; });
    }
};

Meeting& meeting() {
    static Meeting* m = new Meeting;
    return *m;
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <typename Event>
void measure(benchmark::State& state, Event event) {
    Meeting& m = meeting();
    Receiver receiver;
    double bare = 0, chain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents();
        bare += seconds(start);

        const int before = m.observed;
        start = Clock::now();
        event(m);
        while (m.observed == before) QCoreApplication::sendPostedEvents();
        chain += seconds(start);
    }
    if (bare > 0) state.counters["x_post_event"] = chain / bare;
    state.counters["bare_ns"] = benchmark::Counter(bare * 1e9 / double(state.iterations()));
}

void BM_RoomDataChain(benchmark::State& state) {
    int64_t value = 0;
    const std::string key = "room.bench.value";
    measure(state, [&](Meeting& m) { m.sink.OnRoomData(key, ++value); });
}

void BM_HandUpChain(benchmark::State& state) {
    const std::string data = "{}";
    int64_t next = 0;
    measure(state, [&](Meeting& m) { m.sink.OnRoomHandup(kMe + 2 + (next++ % (kParticipants - 2)), data); });
}

BENCHMARK(BM_RoomDataChain)->MinTime(0.5);
BENCHMARK(BM_HandUpChain)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    nk::test::OffscreenRun run;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
