/*
 * Numbers each request, sends it to the relay and keeps its encoded frame until the relay reports
 * that number as handled. take() appends to the queue, handled() releases from its front, and
 * resumed() sends what is left again under the old numbers. newPlace() instead starts the
 * numbering over and passes on only the requests its fate rule selects, while clear() forgets
 * everything. The queue stays in number order, which lets the release loops look at the front
 * alone.
 */
#include "OwnRequests.h"

#include "EngineLog.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/MessageNumbers.h"
#include "engine/protocol/ProtocolOps.h"

namespace nk::engine {

// The environment can only lower the bound: unset, unparsable, zero, negative or larger values all
// give kMaxKeptRequests.
std::size_t OwnRequests::maxKeptRequests() {
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("NK_KEPT_REQUESTS_MAX", &ok);
    return ok && configured > 0 && std::size_t(configured) < kMaxKeptRequests ? std::size_t(configured) : kMaxKeptRequests;
}

// The byte bound is inclusive: a frame that brings the total to exactly kMaxKeptBytes still fits.
bool OwnRequests::full(qsizetype bytes) const {
    return m_kept.size() >= m_maxKept || m_bytes + bytes > kMaxKeptBytes;
}

// NetworkMeter numbers its probes from 1, so the answer to sequence 0 matches none of them and
// leaves the measured round trips alone.
void OwnRequests::askHandled() {
    // Answered after what went before it: its pong says how far the relay got.
    m_link.send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(nk::proto::op::kPing)}, {QStringLiteral("seq"), 0}}));
}

OwnRequests::Taken OwnRequests::refuse(const QString& why) {
    // Once while the bound holds: the line, and the relay asked for its word.
    if (!std::exchange(m_toldFull, true)) {
        EngineLog::write(EngineLog::Warning, why);
        if (m_counted) askHandled();
    }
    return Taken::Full;
}

OwnRequests::Taken OwnRequests::take(QJsonObject fields, bool wait) {
    const QString op = fields.value(QLatin1String("op")).toString();
    if (full())
        return refuse(QStringLiteral("%1 requests (%2 bytes) wait for the relay to say it handled them: no more are taken until it does")
                          .arg(m_kept.size()).arg(m_bytes));
    // The number is only borrowed here; m_next moves on once the frame has passed both checks, so
    // a refused request leaves no gap in the sequence.
    fields.insert(QLatin1String(nk::proto::kRequestNumber), m_next);
    const QByteArray frame = nk::proto::FrameWriter::control(fields);
    if (frame.isEmpty()) return Taken::TooLarge;
    if (full(frame.size()))
        return refuse(QStringLiteral("%1 (%2 bytes) not taken: %3 bytes of requests wait for the relay to say it handled them")
                          .arg(op.left(64)).arg(frame.size()).arg(m_bytes));
    const qint64 number = m_next++;
    if (!wait) m_link.send(frame);
    // A relay that does not count would never release a sent frame, so only a waiting one is kept
    // then.
    if (wait || m_counted) {
        m_bytes += frame.size();
        m_kept.push_back({number, op, frame, !wait});
    }
    // Beside the relay's pongs in the trace, whose "handled" it is counted against.
    EngineLog::write(EngineLog::Trace, QStringLiteral("-> %1 (request %2)%3")
                                           .arg(op.left(64))
                                           .arg(number)
                                           .arg(wait ? QStringLiteral(" when I am back in the meeting") : QString()));
    return wait ? Taken::Waiting : Taken::Sent;
}

void OwnRequests::popFront() {
    m_bytes -= m_kept.front().frame.size();
    m_kept.pop_front();
    // Room again re-arms the warning, so the next time the bound is hit it is logged once more.
    if (!full()) m_toldFull = false;
}

void OwnRequests::handled(qint64 number) {
    while (!m_kept.empty() && m_kept.front().sent && m_kept.front().number <= number) popFront();
}

// Example: with 6, 7 and 8 sent, 9 unsent and `handled` 7, the first two go, then 8 and 9 are sent
// in that order.
void OwnRequests::resumed(qint64 handled, bool counted) {
    m_counted = counted;
    // Nothing unsent can have been handled, whatever the number says.
    while (!m_kept.empty() && m_kept.front().sent && m_kept.front().number <= handled) popFront();
    if (!m_kept.empty())
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 requests of my place that the relay had not handled (it handled up to %2) sent again")
                                              .arg(m_kept.size()).arg(handled));
    for (Kept& kept : m_kept) {
        m_link.send(kept.frame);
        kept.sent = true;
    }
    if (m_counted && !m_kept.empty()) askHandled();
    // Without a count no later answer could release these, so they go as soon as they are sent.
    if (!m_counted)
        while (!m_kept.empty()) popFront();
}

// Without a `fate` function, requests already sent are dropped and unsent ones carried over. A
// fate other than Drop or Send removes the request without logging it.
void OwnRequests::newPlace(bool counted, const QString& why, const FateOf& fate) {
    std::map<QString, int> dropped;
    std::deque<QJsonObject> waiting;
    for (Kept& kept : m_kept) {
        // The old number is inside the encoded frame, so the fields are read back and take()
        // overwrites it with a new one.
        nk::proto::FrameReader reader;
        reader.append(kept.frame);
        nk::proto::Frame read;
        if (reader.next(&read) != nk::proto::FrameReader::Result::Ready) continue;
        const Fate told = fate ? fate(read.control, kept.sent) : (kept.sent ? Fate::Drop : Fate::Send);
        if (told == Fate::Drop) ++dropped[kept.op];
        else if (told == Fate::Send) waiting.push_back(std::move(read.control));
    }
    if (!dropped.empty())
        EngineLog::write(EngineLog::Warning, QStringLiteral("requests my place had sent and the relay had not said it handled, "
                                                            "not sent into my new place (%1): %2")
                                                 .arg(why, byKind(dropped)));
    m_kept.clear();
    m_bytes = 0;
    m_toldFull = false;
    m_next = 1;
    // Set before the take() calls below, which consult it to decide whether to keep what they
    // send.
    m_counted = counted;
    m_maxKept = maxKeptRequests();
    if (!waiting.empty())
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 chat messages written while reconnecting sent").arg(waiting.size()));
    for (QJsonObject& fields : waiting) take(std::move(fields));
    if (m_counted && !m_kept.empty()) askHandled();
}

// Only unsent requests are named in the log; sent ones still awaiting the relay's word are
// forgotten silently.
void OwnRequests::clear(const QString& why) {
    std::map<QString, int> waiting;
    for (const Kept& kept : m_kept)
        if (!kept.sent) ++waiting[kept.op];
    if (!waiting.empty())
        EngineLog::write(EngineLog::Warning, QStringLiteral("requests written while reconnecting not sent (%1): %2").arg(why, byKind(waiting)));
    m_kept.clear();
    m_bytes = 0;
    m_toldFull = false;
    m_next = 1;
    m_counted = false;
}

// Counts of 2 for "a" and 1 for "b" give "2 a, 1 b", in the map's key order.
QString OwnRequests::byKind(const std::map<QString, int>& counts) {
    QStringList parts;
    for (const auto& [op, count] : counts) parts << QStringLiteral("%1 %2").arg(count).arg(op.left(64));
    return parts.join(QStringLiteral(", "));
}

}  // namespace nk::engine
