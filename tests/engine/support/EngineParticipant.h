#pragma once
// The test process's own participant on libLqRoutine: the engine object,
// sinks that record every event as a line, and the 10 ms heartbeat on the
// main loop (as the client runs it), so waiting spins the engine.

#include "EventLines.h"

#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace nk::test {

class EngineParticipant {
public:
    EngineParticipant();
    ~EngineParticipant();

    IRoutine* routine() const { return m_routine; }
    // Init with the code, then Join; true once OnRoomJoin reported success.
    bool connectAndJoin(const QString& launchCode);
    // connectAndJoin() as alice of meeting "demo" through a relay the test
    // plays at `port`; after that the client joins again whenever the engine
    // has the relay back (onLine is taken for it).
    bool joinRejoining(quint16 port);
    qint64 me() const { return m_me; }
    EventLines& sinks() { return m_sinks; }
    // Stops the heartbeat (the engine reads, sends and reports nothing, as a
    // client that stands still) or lets it go on.
    void hold(bool held);

    const QStringList& lines() const { return m_lines; }
    // Called with each event line as it happens, inside the heartbeat.
    std::function<void(const QString& line)> onLine;
    // Lines from index `from` on count; earlier ones are of an earlier step.
    bool waitFor(const QString& event, const QJsonObject& subset = {}, int timeoutMs = 10000, int from = 0);
    int count(const QString& event, const QJsonObject& subset = {}) const;
    int indexOf(const QString& event, const QJsonObject& subset = {}) const;

private:
    IRoutine* m_routine = nullptr;
    EventLines m_sinks;
    QStringList m_lines;
    QTimer m_heartBeat;
    qint64 m_me = 0;
};

}  // namespace nk::test
