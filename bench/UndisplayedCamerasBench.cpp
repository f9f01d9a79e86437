// Cameras nobody displays: 16 netkorvel-bot --camera participants (the
// synthetic 640x480 camera, 15 fps) in a meeting of a netkorvel-meetingd
// started for the run, and no participant that displays any of them.
// Reported per window of kWindowMs: the service's CPU time as a fraction of
// one core ("service_core") and the bytes it read per second ("read/s").
//
//   bench_undisplayed_cameras [--benchmark_repetitions=N]
//
// NK_BENCH_MEETINGD and NK_BENCH_BOT name another build's service and bot
// (with LD_LIBRARY_PATH for its engine library) to measure beside this one.

#include "RelayBenchSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kCameras = 16;
constexpr int kWarmUpMs = 4000;
constexpr int kWindowMs = 10000;

QString botPath() {
    const QString chosen = qEnvironmentVariable("NK_BENCH_BOT");
    return chosen.isEmpty() ? QStringLiteral(NK_BOT_PATH) : chosen;
}

// The camera bots, started once for every repetition; they leave with the run.
class Cameras {
public:
    Cameras() {
        bench::Relay& service = bench::relay();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NETKORVEL_AUDIO_BACKEND"), QStringLiteral("synthetic"));
        for (int i = 0; i < kCameras; ++i) {
            const QString name = QStringLiteral("camera%1").arg(i);
            const QString code = nk::proto::LaunchCode{QStringLiteral("127.0.0.1"), service.port(), QStringLiteral("bench"), name,
                                                       service.token(name)}
                                     .encode();
            auto bot = std::make_unique<QProcess>();
            bot->setProcessEnvironment(environment);
            bot->setProcessChannelMode(QProcess::MergedChannels);
            bot->start(botPath(), {QStringLiteral("--launch-code"), code, QStringLiteral("--camera")});
            if (!bot->waitForStarted(10000)) throw std::runtime_error("netkorvel-bot did not start");
            m_bots.push_back(std::move(bot));
        }
        // Each bot prints its join; the cameras open right after it.
        QElapsedTimer clock;
        clock.start();
        std::vector<QByteArray> output(m_bots.size());
        for (size_t i = 0; i < m_bots.size(); ++i) {
            while (!output[i].contains("OnRoomJoin ")) {
                if (clock.elapsed() > 30000) throw std::runtime_error("a camera bot did not join");
                m_bots[i]->waitForReadyRead(100);
                output[i] += m_bots[i]->readAll();
            }
        }
    }
    ~Cameras() {
        for (auto& bot : m_bots) bot->terminate();
        for (auto& bot : m_bots)
            if (!bot->waitForFinished(5000)) bot->kill();
    }
    // Reads (and drops) what the bots printed, so that none blocks on a full pipe.
    void drain() {
        for (auto& bot : m_bots) bot->readAll();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_bots;
};

void waitMs(Cameras& cameras, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QThread::msleep(100);
        cameras.drain();
    }
}

void BM_UndisplayedCameras(benchmark::State& state) {
    static Cameras cameras;
    static bool warm = false;
    if (!warm) waitMs(cameras, kWarmUpMs);
    warm = true;
    const bench::Relay& service = bench::relay();
    double cpu = 0;
    double read = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = service.cpuSeconds();
        const qint64 readBefore = service.bytesRead();
        QElapsedTimer clock;
        clock.start();
        waitMs(cameras, kWindowMs);
        wall += double(clock.elapsed()) / 1000.0;
        cpu += service.cpuSeconds() - cpuBefore;
        read += double(service.bytesRead() - readBefore);
    }
    state.counters["cameras"] = kCameras;
    state.counters["service_core"] = wall > 0 ? cpu / wall : 0;
    state.counters["read/s"] = benchmark::Counter(wall > 0 ? read / wall : 0, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

BENCHMARK(BM_UndisplayedCameras)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
