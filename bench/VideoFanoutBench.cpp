// Video fan-out through the relay: one participant sends a 640x480 camera
// stream on the video channel, N others display it and receive every frame.
// Each picture is a key frame of the coded-video format (the relay forwards
// key frames to every receiver at once) whose payload is either the size of
// the raw packed 4:2:2 picture that crossed the relay before coding (614400
// bytes) or of a coded one (5000 bytes, above what the VP8 camera averages),
// so the two runs compare the relay's cost per forwarded stream. Participants speak the wire protocol directly, over
// loopback to a netkorvel-meetingd started for the run, with a few frames in
// flight. Reported: frames and bytes per second received by each receiver
// and in total, and the relay's CPU time per picture forwarded to one receiver.

#include "RelayBenchSupport.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"

#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace {

using namespace bench;
using nk::proto::Frame;
using nk::proto::FrameWriter;

void countMedia(Peer& peer, const Frame& frame) {
    if (frame.kind != nk::proto::FrameKind::Media) return;
    ++peer.frames;
    peer.bytes += frame.media.size();
}

QByteArray cameraFrame(int payloadBytes) {
    const QByteArray payload(payloadBytes, '\x80');
    return FrameWriter::media(nk::proto::op::kChannelVideo,
                              nk::proto::VideoPacket::make(640, 480, nk::proto::VideoPacket::kCodecVp8, 0, true, payload.constData(),
                                                           payload.size()));
}

void BM_VideoFanout(benchmark::State& state) {
    const int receivers = int(state.range(0));
    constexpr int kFramesPerRound = 30;
    constexpr long kInFlight = 4;
    std::vector<std::unique_ptr<Peer>> peers;
    KeepAlive keepAlive;
    peers.push_back(joinAs(relay(), QStringLiteral("camera")));
    const qint64 sender = peers[0]->id;
    for (int i = 0; i < receivers; ++i) {
        peers.push_back(joinAs(relay(), QStringLiteral("v%1").arg(i)));
        writeAll(peers.back()->fd, FrameWriter::control({{"op", "video.display"}, {"id", sender}, {"on", true}}));
        keepAlive.maybePing(peers);
    }
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    for (size_t i = 1; i < peers.size(); ++i) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peers[i]->fd, &event);
    }
    std::vector<epoll_event> events(peers.size());
    // Let the join announcements settle; drain the sender too.
    for (;;) {
        keepAlive.maybePing(peers);
        drain(*peers[0], countMedia);
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 200);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) drain(*peers[events[size_t(i)].data.u64], countMedia);
    }

    const QByteArray frame = cameraFrame(int(state.range(1)));
    long long frames = 0, bytes = 0;
    const double cpuBefore = relay().cpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        keepAlive.maybePing(peers);
        for (auto& peer : peers) peer->frames = peer->bytes = 0;
        state.ResumeTiming();
        long sent = 0;
        bool failed = false;
        auto slowest = [&] {
            long least = kFramesPerRound;
            for (size_t i = 1; i < peers.size(); ++i) least = std::min(least, peers[i]->frames);
            return least;
        };
        while (!failed && slowest() < kFramesPerRound) {
            if (sent < kFramesPerRound && sent - slowest() < kInFlight) {
                writeAll(peers[0]->fd, frame);
                ++sent;
                continue;
            }
            const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 10000);
            if (n <= 0) {
                state.SkipWithError("the relay stopped delivering");
                failed = true;
                break;
            }
            for (int i = 0; i < n; ++i)
                if (!drain(*peers[events[size_t(i)].data.u64], countMedia)) {
                    state.SkipWithError("a receiver was dropped");
                    failed = true;
                }
        }
        drain(*peers[0], countMedia);
        for (size_t i = 1; i < peers.size(); ++i) {
            frames += peers[i]->frames;
            bytes += peers[i]->bytes;
        }
        if (failed) break;
    }
    const double relayCpu = relay().cpuSeconds() - cpuBefore;
    state.counters["receivers"] = double(receivers);
    // The relay's CPU time for each picture it forwarded to one receiver.
    state.counters["relay_us/forwarded"] = frames > 0 ? relayCpu * 1e6 / double(frames) : 0;
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames/s/receiver"] = benchmark::Counter(double(frames) / receivers, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    ::close(epoll);
    for (auto& peer : peers) ::close(peer->fd);
    ::usleep(300 * 1000);
}

BENCHMARK(BM_VideoFanout)
    ->ArgsProduct({{1, 4, 16}, {640 * 480 * 2, 5000}})
    ->ArgNames({"receivers", "payload"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
