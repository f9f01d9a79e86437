// What one participant makes the meeting service write to its log, in four
// floods of 10,000 on loopback against a service of its own whose standard
// error goes to a file: refused requests on one connection, joins on one
// joined connection, fresh connections of one launch code each joining with
// a ticket that does not verify, and resumes of the held place each followed
// by a second join. Counters: the bytes and lines the log grew by
// ("log_bytes", "log_lines") and the flood's time ("seconds"), until the
// service has answered it all. NK_BENCH_MEETINGD names another build's
// service to measure beside this one.

#include "RelayBenchSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nk::proto::FrameWriter;

constexpr int kFlood = 10000;

struct LogFile {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/meetingd.log");
    qint64 bytes() const { return QFileInfo(path).size(); }
    qint64 lines() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return file.readAll().count('\n');
    }
};

QByteArray join(const QJsonObject& extra = {}) {
    QJsonObject message{{"op", "join"}, {"status", 3}, {"userType", 0}};
    for (auto it = extra.begin(); it != extra.end(); ++it) message.insert(it.key(), it.value());
    return FrameWriter::control(message);
}

// Reads until a message of `op` came `count` times, or the relay closed.
int readUntil(bench::Peer& peer, const QString& op, int count) {
    int seen = 0;
    try {
        while (seen < count)
            if (bench::nextMessage(peer).value("op").toString() == op) ++seen;
    } catch (const std::runtime_error&) {
    }
    return seen;
}

void close(bench::Peer& peer) {
    ::close(peer.fd);
    peer.fd = -1;
}

// Measures `flood` against a fresh service; its log's growth and the time.
template <typename Flood>
void measure(benchmark::State& state, Flood flood) {
    for (auto _ : state) {
        LogFile log;
        bench::Relay relay(log.path);
        auto host = bench::joinAs(relay, QStringLiteral("host"));
        relay.waitUntilIdle();
        const qint64 bytesBefore = log.bytes();
        const qint64 linesBefore = log.lines();
        QElapsedTimer clock;
        clock.start();
        flood(relay, *host);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        relay.waitUntilIdle();
        state.counters["log_bytes"] = double(log.bytes() - bytesBefore);
        state.counters["log_lines"] = double(log.lines() - linesBefore);
        state.counters["seconds"] = seconds;
        state.SetIterationTime(seconds);
    }
}

void RefusedRequestsOnOneConnection(benchmark::State& state) {
    measure(state, [](bench::Relay& relay, bench::Peer&) {
        auto peer = bench::joinAs(relay, QStringLiteral("flooder"));
        const QByteArray refused = FrameWriter::control({{"op", "lock.set"}, {"locked", true}});
        QByteArray all;
        for (int i = 0; i < kFlood; ++i) all += refused;
        bench::writeAll(peer->fd, all);
        if (readUntil(*peer, QStringLiteral("refused"), kFlood) != kFlood) throw std::runtime_error("a refusal went unanswered");
    });
}

// A join's "former" that vouches for nothing, as a flooder would send it.
QJsonObject badFormer() {
    return {{"former", QJsonObject{{"run", "0123456789abcdef"}, {"id", 10001}, {"ticket", QString(32, u'0')}}}};
}

void JoinsOnOneConnection(benchmark::State& state) {
    measure(state, [](bench::Relay& relay, bench::Peer&) {
        auto peer = bench::joinAs(relay, QStringLiteral("flooder"));
        QByteArray all;
        for (int i = 0; i < kFlood; ++i) all += join(badFormer());
        ::send(peer->fd, all.constData(), size_t(all.size()), MSG_NOSIGNAL);
        // Answered until the relay closes the connection (at once, now) or has refused each.
        readUntil(*peer, QStringLiteral("refused"), kFlood);
    });
}

void FreshConnectionsWithBadTickets(benchmark::State& state) {
    measure(state, [](bench::Relay& relay, bench::Peer&) {
        const QByteArray bad = join(badFormer());
        for (int i = 0; i < kFlood; ++i) {
            auto peer = bench::helloAs(relay, QStringLiteral("flooder"));
            bench::writeAll(peer->fd, bad);
            if (readUntil(*peer, QStringLiteral("joined"), 1) != 1) throw std::runtime_error("no join answer");
            close(*peer);
        }
    });
}

void ResumesEachWithASecondJoin(benchmark::State& state) {
    measure(state, [](bench::Relay& relay, bench::Peer&) {
        auto first = bench::helloAs(relay, QStringLiteral("flooder"));
        bench::writeAll(first->fd, join());
        QString secret;
        for (QJsonObject m; secret.isEmpty();)
            if ((m = bench::nextMessage(*first)).value("op").toString() == "joined") secret = m.value("resume").toString();
        close(*first);
        for (int i = 0; i < kFlood; ++i) {
            // The hello may come before the relay has seen the last close: it takes the place over all the same.
            auto peer = bench::helloAs(relay, QStringLiteral("flooder"), secret);
            bench::writeAll(peer->fd, join() + join());
            if (readUntil(*peer, QStringLiteral("joined"), 1) != 1) throw std::runtime_error("no resume");
            readUntil(*peer, QStringLiteral("refused"), 1);
            close(*peer);
        }
    });
}

}  // namespace

BENCHMARK(RefusedRequestsOnOneConnection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(JoinsOnOneConnection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FreshConnectionsWithBadTickets)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ResumesEachWithASecondJoin)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
