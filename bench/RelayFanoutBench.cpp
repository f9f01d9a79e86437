// Fan-out through the relay: one writer sets room data, N other participants
// and the writer receive every write. Participants speak the wire protocol
// directly (the engine library holds one engine per process), over loopback
// to a netkorvel-meetingd started for the run. Reported: room-data events
// delivered per second, summed over all receivers.

#include "RelayBenchSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <unistd.h>

namespace {

using namespace bench;
using nk::proto::Frame;
using nk::proto::FrameWriter;

void countData(Peer& peer, const Frame& frame) {
    if (frame.control.value(QLatin1String("op")).toString() == QLatin1String("data")) ++peer.dataEvents;
}

void BM_RelayFanout(benchmark::State& state) {
    const int listeners = int(state.range(0));
    constexpr int kWritesPerRound = 50;
    std::vector<std::unique_ptr<Peer>> peers;
    KeepAlive keepAlive;
    peers.push_back(joinAs(relay(), QStringLiteral("writer")));
    for (int i = 0; i < listeners; ++i) {
        peers.push_back(joinAs(relay(), QStringLiteral("p%1").arg(i)));
        keepAlive.maybePing(peers);
    }

    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    for (size_t i = 0; i < peers.size(); ++i) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peers[i]->fd, &event);
    }
    // Let the join announcements settle before measuring.
    std::vector<epoll_event> events(peers.size());
    for (;;) {
        keepAlive.maybePing(peers);
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 200);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i)
            if (!drain(*peers[events[size_t(i)].data.u64], countData)) throw std::runtime_error("a participant was dropped while joining");
    }

    QByteArray round;
    for (int i = 0; i < kWritesPerRound; ++i) round += FrameWriter::control({{"op", "data.set"}, {"key", "bench.counter"}, {"value", i}});
    long expected = 0;
    long delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepAlive.maybePing(peers);
        state.ResumeTiming();
        for (auto& peer : peers) peer->dataEvents = 0;
        writeAll(peers[0]->fd, round);
        expected = long(kWritesPerRound) * long(peers.size());
        long received = 0;
        bool failed = false;
        while (received < expected && !failed) {
            const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 10000);
            if (n <= 0) {
                state.SkipWithError("the relay stopped delivering");
                failed = true;
                break;
            }
            for (int i = 0; i < n; ++i) {
                Peer& peer = *peers[events[size_t(i)].data.u64];
                const long before = peer.dataEvents;
                if (!drain(peer, countData)) {
                    state.SkipWithError("a participant was dropped");
                    failed = true;
                    break;
                }
                received += peer.dataEvents - before;
            }
        }
        delivered += received;
        if (failed) break;
    }
    state.SetItemsProcessed(delivered);
    state.counters["receivers"] = double(peers.size());
    state.counters["events/s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    state.counters["writes/s"] = benchmark::Counter(double(delivered) / double(peers.size()), benchmark::Counter::kIsRate);

    ::close(epoll);
    for (auto& peer : peers) ::close(peer->fd);
    ::usleep(300 * 1000);  // let the relay see them leave before the next size
}

BENCHMARK(BM_RelayFanout)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
