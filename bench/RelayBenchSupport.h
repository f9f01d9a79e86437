#pragma once
// What the relay benchmarks share: a netkorvel-meetingd started for the run,
// participants that speak the wire protocol directly over loopback, and the
// keep-alive that idle listeners need (the relay drops a connection that
// stays silent for 5 s).

#include "engine/protocol/FrameReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// The service the benchmarks start: netkorvel-meetingd of this build, or the
// one NK_BENCH_MEETINGD names (to measure another build's beside this one).
QString meetingdPath();

class Relay {
public:
    // With `logFile`, the service's standard error (its log) goes to that file.
    explicit Relay(const QString& logFile = {});
    ~Relay();
    quint16 port() const { return m_port; }
    QString token(const QString& name) const;
    // The service's CPU time so far (user and system), in seconds.
    double cpuSeconds() const;
    // The bytes the service has read so far (sockets and files), from /proc.
    qint64 bytesRead() const;
    qint64 processId() const { return m_process.processId(); }
    // Waits (10 s at most) until the service spends less than 2 % of a core.
    void waitUntilIdle() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_secret;
    quint16 m_port = 0;
};

// The relay of the run, started on first use with one meeting, "bench".
Relay& relay();

struct Peer {
    int fd = -1;
    qint64 id = 0;
    nk::proto::FrameReader reader;
    long dataEvents = 0;
    long frames = 0;
    long long bytes = 0;
};

void writeAll(int fd, const QByteArray& bytes);

// A non-blocking socket listening on a free loopback port (in *port), for
// the benchmarks' own baseline servers; throws when it cannot listen.
int listenOnLoopback(quint16* port, int backlog);
// A blocking socket connected to the loopback `port`, with TCP_NODELAY.
int connectToLoopback(quint16 port);

// Reads what is there without blocking and hands each frame to `onFrame`;
// answers false when the relay closed the connection.
bool drain(Peer& peer, const std::function<void(Peer&, const nk::proto::Frame&)>& onFrame);

// Connects, says hello and joins the meeting "bench" as `name`.
std::unique_ptr<Peer> joinAs(const Relay& relay, const QString& name);
// Connects and says hello as `name` (with `resume`, a held place's secret).
std::unique_ptr<Peer> helloAs(const Relay& relay, const QString& name, const QString& resume = {});
// The next control message, waiting for it; throws when the relay closes.
QJsonObject nextMessage(Peer& peer);

class KeepAlive {
public:
    void maybePing(const std::vector<std::unique_ptr<Peer>>& peers);

private:
    QElapsedTimer m_clock;
};

// Raises the open-file limit (a thousand participants need a thousand
// sockets) and runs the registered benchmarks.
int runBenchmarks(int argc, char** argv);

}  // namespace bench
