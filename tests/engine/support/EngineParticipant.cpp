/*
 * Drives the engine inside the test process: a timer calls VlHeartBeat(), the sinks turn what the
 * engine reports into lines, and the waits search those lines while the main loop spins. Nothing
 * arrives while the heartbeat is held, so a wait then sees only what was recorded before.
 */
#include "EngineParticipant.h"

#include "EventRecord.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <memory>

namespace nk::test {

EngineParticipant::EngineParticipant()
    : m_sinks([this](const QString& line) {
          // Stored before the callback runs, so onLine already finds the line in lines().
          m_lines << line;
          if (onLine) onLine(line);
      }) {
    m_routine = RoutineInstance(0);
    set_allow_lod_with_mic();
    const ExtraInitParam extra{};
    m_routine->SetExtraInitParam(&extra);
    m_sinks.installOn(m_routine);
    m_heartBeat.setInterval(10);
    QObject::connect(&m_heartBeat, &QTimer::timeout, [] { VlHeartBeat(); });
    m_heartBeat.start();
}

EngineParticipant::~EngineParticipant() {
    // The heartbeat ends and the sinks come off before the release, so no event reaches this
    // object while it goes away.
    m_heartBeat.stop();
    EventLines::removeFrom(m_routine);
    RoutineRelease();
}

void EngineParticipant::hold(bool held) {
    if (held) m_heartBeat.stop();
    else m_heartBeat.start();
}

bool EngineParticipant::connectAndJoin(const QString& launchCode) {
    if (!m_routine->Init(launchCode.toStdString()) || !waitFor(QStringLiteral("OnInit"), {{"connected", 1}})) return false;
    // The search starts at the lines recorded from here on, so the answer to an earlier join is
    // not taken for this one.
    const int from = m_lines.size();
    if (!m_routine->Join()) return false;
    // Any result ends the wait, so a refused join returns false at once instead of using up the 10
    // seconds.
    if (!nk::test::waitFor([&] { return EventRecord::indexOf(m_lines, QStringLiteral("OnRoomJoin"), {}, from) >= 0; }, 10000))
        return false;
    const EventRecord joined = EventRecord::parse(m_lines[EventRecord::indexOf(m_lines, QStringLiteral("OnRoomJoin"), {}, from)]);
    m_me = joined.args.value(QStringLiteral("me")).toInteger();
    return joined.args.value(QStringLiteral("result")).toInt() == 0;
}

bool EngineParticipant::joinRejoining(quint16 port) {
    // False during the first connect, when connectAndJoin() calls Join() itself; without it the
    // handler would join a second time on the same OnInit. It is shared because the handler
    // outlives this call.
    auto joined = std::make_shared<bool>(false);
    onLine = [this, joined](const QString& line) {
        if (*joined && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) m_routine->Join();
    };
    nk::proto::LaunchCode code;
    code.host = QStringLiteral("127.0.0.1");
    code.port = port;
    code.meeting = QStringLiteral("demo");
    code.name = QStringLiteral("alice");
    code.token = QStringLiteral("00112233445566778899aabbccddeeff");
    *joined = connectAndJoin(code.encode());
    return *joined;
}

bool EngineParticipant::waitFor(const QString& event, const QJsonObject& subset, int timeoutMs, int from) {
    return nk::test::waitFor([&] { return EventRecord::indexOf(m_lines, event, subset, from) >= 0; }, timeoutMs);
}

int EngineParticipant::count(const QString& event, const QJsonObject& subset) const {
    return EventRecord::count(m_lines, event, subset);
}

int EngineParticipant::indexOf(const QString& event, const QJsonObject& subset) const {
    return EventRecord::indexOf(m_lines, event, subset);
}

}  // namespace nk::test
