#include "NetworkMeter.h"

#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <algorithm>
#include <limits>

namespace nk::engine {
namespace op = nk::proto::op;

namespace {

// A round trip up to this reads as full quality; each 10 ms over it costs one
// step, so a second reads as none.
constexpr qint64 kGoodRoundTripMs = 100;
constexpr qint64 kMsPerStep = 10;

uint32_t bitsOf(uint64_t bytes) {
    return uint32_t(std::min<uint64_t>(bytes * 8, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

uint8_t NetworkMeter::level(qint64 roundTripMs, double loss) {
    const qint64 fromRoundTrip = 100 - std::max<qint64>(0, roundTripMs - kGoodRoundTripMs) / kMsPerStep;
    // One lost probe in the window (a fifth) costs 40 steps; three cost everything.
    const qint64 fromLoss = qint64(loss * 200.0 + 0.5);
    return uint8_t(std::clamp<qint64>(fromRoundTrip - fromLoss, 0, 100));
}

void NetworkMeter::start() {
    m_clock.start();
    m_probes.clear();
    m_lastSent = m_link.bytesSent();
    m_lastReceived = m_link.bytesReceived();
    m_lastRateMs = 0;
    sendProbe(0);
}

void NetworkMeter::stop() {
    m_clock.invalidate();
    m_probes.clear();
}

void NetworkMeter::sendProbe(qint64 nowMs) {
    m_lastProbeMs = nowMs;
    m_probes.push_back({m_nextSeq, nowMs, -1});
    while (m_probes.size() > kProbeWindow) m_probes.pop_front();
    m_link.send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kPing)},
                                                 {QStringLiteral("seq"), m_nextSeq++}}));
}

void NetworkMeter::onPong(const QJsonObject& m) {
    if (!m_clock.isValid()) return;
    const qint64 seq = m.value(QLatin1String("seq")).toInteger();
    for (Probe& probe : m_probes)
        if (probe.seq == seq && probe.roundTripMs < 0) probe.roundTripMs = m_clock.elapsed() - probe.sentMs;
}

void NetworkMeter::report() {
    qint64 total = 0;
    int answered = 0;
    for (const Probe& probe : m_probes) {
        if (probe.roundTripMs < 0) continue;
        total += probe.roundTripMs;
        ++answered;
    }
    // A share of the whole window, so that a young link's first loss weighs no more than a later one.
    const double loss = double(m_probes.size() - size_t(answered)) / double(kProbeWindow);
    const uint8_t quality = answered == 0 ? 0 : level(total / answered, loss);
    if (m_sinks.room) m_sinks.room->OnNetworkReport(quality);
}

void NetworkMeter::tick() {
    if (!m_clock.isValid()) return;
    const qint64 now = m_clock.elapsed();
    if (now - m_lastRateMs >= kRatePeriodMs) {
        m_lastRateMs = now;
        const uint64_t sent = m_link.bytesSent();
        const uint64_t received = m_link.bytesReceived();
        const uint32_t sendRate = bitsOf(sent - m_lastSent);
        const uint32_t receiveRate = bitsOf(received - m_lastReceived);
        m_lastSent = sent;
        m_lastReceived = received;
        if (m_sinks.room) m_sinks.room->OnNetworkBandwidth(sendRate, receiveRate);
    }
    // The probe of the period that ends now had its chance to come back.
    if (m_clock.isValid() && now - m_lastProbeMs >= kReportPeriodMs) {
        report();
        if (m_clock.isValid()) sendProbe(now);
    }
}

}  // namespace nk::engine
