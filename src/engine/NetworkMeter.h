#pragma once
// The link's quality and rates as the engine reports them in a meeting: a
// probe to the relay every report period, whose answer gives the round trip
// and whose missing answer counts as a loss, folded into one quality level on
// the toolbar's scale; and the bits the link really moved, per second.
//
// Heartbeat-thread object: tick() and onPong() run inside VlHeartBeat and
// are the only places that call sinks.

#include "EventSinks.h"
#include "RelayLink.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <deque>

namespace nk::engine {

class NetworkMeter {
public:
    static constexpr int kReportPeriodMs = 2000;
    static constexpr int kRatePeriodMs = 1000;
    // The probes a level is made of: the last ten seconds.
    static constexpr size_t kProbeWindow = 5;

    NetworkMeter(const EventSinks& sinks, RelayLink& link) : m_sinks(sinks), m_link(link) {}

    void start();
    void stop();
    void onPong(const QJsonObject& m);
    void tick();

    // The quality level (0..100; 90 and above reads as full, below 10 as
    // none) of a mean round trip and the share of the window's probes that
    // got no answer.
    static uint8_t level(qint64 roundTripMs, double loss);

private:
    struct Probe {
        qint64 seq = 0;
        qint64 sentMs = 0;
        qint64 roundTripMs = -1;  // -1: no answer (yet)
    };

    void sendProbe(qint64 nowMs);
    void report();

    const EventSinks& m_sinks;
    RelayLink& m_link;
    QElapsedTimer m_clock;
    std::deque<Probe> m_probes;
    qint64 m_nextSeq = 1;
    qint64 m_lastProbeMs = 0;
    qint64 m_lastRateMs = 0;
    uint64_t m_lastSent = 0;
    uint64_t m_lastReceived = 0;
};

}  // namespace nk::engine
