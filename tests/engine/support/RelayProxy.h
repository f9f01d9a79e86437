#pragma once
// A TCP proxy of the test's between engines and a relay, on a thread of its
// own so that it forwards while the test holds its main loop. Each
// connection it accepts on port() it forwards to the relay's port, whole
// frames both ways, in order.
//
// A network that fails, on every connection open now (later ones forward
// as before):
// - dark(): nothing more is forwarded either way and nothing read; both
//   sockets stay open. What was written into it never arrives.
// - cut(): both sockets are closed at once; what was read and not yet
//   forwarded is lost.
// And on the one connection that next forwards a control frame of `op` to
// the relay: after(op, Fault, delayMs), right after that frame reached the
// relay's socket (and `delayMs` later, forwarding on meanwhile).
// refuse(true) closes each new connection as it is accepted (the relay out
// of reach), until refuse(false).
//
// A proxy whose port the relay must know when it starts (its launch codes
// name it) is made first without the relay's port and told it with
// forwardTo(); a connection accepted before that is closed.

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace nk::test {

class RelayProxy {
public:
    enum class Fault { Dark, Cut };

    explicit RelayProxy(quint16 relayPort = 0);
    ~RelayProxy();
    RelayProxy(const RelayProxy&) = delete;
    RelayProxy& operator=(const RelayProxy&) = delete;

    quint16 port() const { return m_port; }
    void forwardTo(quint16 relayPort) { m_relayPort = relayPort; }
    void dark() { fault(Fault::Dark); }
    void cut() { fault(Fault::Cut); }
    void after(const QString& op, Fault fault, int delayMs = 0);
    void refuse(bool refused) { m_refusing = refused; }
    // Connections accepted so far (refused ones too).
    int connections() const { return m_accepted.load(); }
    // The ops of the control frames forwarded to the relay on connection
    // `index` (0: the first accepted), in order.
    QStringList upOps(int index) const;
    // Whether the fault after() armed has struck.
    bool struck() const { return m_struck.load(); }

private:
    struct Pair;
    void fault(Fault fault);
    void run();
    void wake();

    std::atomic<quint16> m_relayPort{0};
    quint16 m_port = 0;
    int m_listen = -1;
    int m_wakeFds[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_struck{false};
    mutable std::mutex m_mutex;
    std::vector<Pair*> m_pairs;  // every connection accepted, in order; the thread's
    std::vector<Fault> m_faults;  // for every connection open now, at the next turn
    QString m_afterOp;
    Fault m_afterFault = Fault::Cut;
    int m_afterDelayMs = 0;
    std::vector<QStringList> m_upOps;
    std::thread m_thread;
};

}  // namespace nk::test
