#pragma once
// The state of one meeting on the relay and its rules: who is present with
// which roles and status bits, the room key/values, lock, publishing and
// recording, tokens, roll call. Every request answers an Outbox that the
// relay sends out; a request that is not carried out answers a "refused"
// to its sender alone and changes nothing.
//
// Main-thread object of the relay; no locking.

#include "MeetingMedia.h"
#include "MeetingRules.h"
#include "MeetingSettings.h"
#include "Outbox.h"
#include "Participant.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QTime>
#include <functional>
#include <map>
#include <set>

namespace nk::relay {

class Meeting {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds

    explicit Meeting(MeetingSettings settings, Clock clock = {});

    const MeetingSettings& settings() const { return m_settings; }
    bool contains(qint64 id) const { return m_participants.count(id) != 0; }
    const Participant* find(qint64 id) const;
    int size() const { return int(m_participants.size()); }
    void forEachParticipant(const std::function<void(qint64)>& visit) const;

    // `name` is the name the launch code was issued for. A host code joins as
    // host, or fails with result 3 while another participant holds the role;
    // a presenter code joins as presenter. A valid `shownName` is the name
    // the others see (a participant back in a meeting the service lost keeps
    // the name it had taken); `name` stays its identity. `former` is the
    // place a ticket of an earlier run of the service vouches for (the relay
    // checked it). A former place comes back once in this run: the first
    // join showing it that succeeds is that place, told to everyone, and its
    // restating window runs from then; a later join showing it (after a
    // leave, on another connection, beside the first) goes on as a first
    // one. A resume of the held place is no return. Such a return into a
    // meeting the service lost does not take the presenter role from
    // whoever holds it by now with a presenter code: after a restart the
    // role is the host's to give back.
    Outbox join(qint64 id, const QString& name, quint32 status, qint32 userType, Standing standing = Standing::Attendee,
                const QString& shownName = QString(), const FormerPlace& former = {});
    // The present participant that was `former` in an earlier run; 0 for none.
    qint64 formerHolder(const FormerPlace& former) const;
    // A former place's return in this run: when (the meeting's clock, and
    // the wall clock's time of day for the log) and as which id.
    struct Return {
        qint64 atMs = 0;
        QTime at;
        qint64 id = 0;
    };
    // Null while the former place has not come back in this run.
    const Return* returnOf(const FormerPlace& former) const;
    Outbox leave(qint64 id, bool terminate);
    // The connection went away: the participant keeps its place for the
    // meeting's reconnect window, unseen by the others, and comes back with it
    // when a hello shows the place's resume secret (placeFor, then join under
    // its id); past the window the others see it leave (expireAway).
    Outbox drop(qint64 id);
    // The place of `identity` whose resume secret is `secret`, present or
    // held; 0 for none. Whatever its display name is now.
    qint64 placeFor(const QString& identity, const QString& secret) const;
    bool isHeld(qint64 id) const;
    // What the meeting's clock ends: held places past the window, and a film
    // played out on it while its owner's place is held.
    Outbox expireAway();
    // Gives a held place up at once (too much waits for it): the others see it leave.
    Outbox giveUp(qint64 id);
    // Held place `id` goes to a connection whose launch code lets it be
    // `standing`: it keeps only the roles that code allows (the host role
    // needs a host code, a role its former code gave needs that code); the
    // others see what it lost.
    Outbox takeWith(qint64 id, Standing standing);
    // Every request of a participant present in the meeting. The request's
    // row of MeetingRules (its form's, for a restatement) is checked first.
    // The first time a participant gains the host or the presenter role it
    // is sent "ticket" alone, which the relay fills in with its new ticket.
    Outbox handle(qint64 id, const QJsonObject& request);
    // Every request name the handlers carry out, the media families'
    // included.
    static QStringList operations();
    // An ejection with "blockIP" keeps the participant's identity (the name its
    // launch code was issued for, whatever it renamed itself to) out for the
    // rest of the meeting.
    bool isBlocked(const QString& identity) const { return m_blockedNames.count(identity) != 0; }
    // Whether a host login for this name happened in the last 60 s (the host
    // claim of a participant that typed the host password); null: never.
    using HostLoginCheck = std::function<bool(const QString& meeting, const QString& name)>;
    void setHostLoginCheck(HostLoginCheck check) { m_hostLoginCheck = std::move(check); }

    // The media and document families.
    const MeetingMedia& media() const { return m_media; }

    // Empty when the state is sound; otherwise what is wrong, for tests.
    QString checkConsistency() const;

    static bool isHostOnlyKey(const QString& key);
    // A resume secret's form: 32 lowercase hex digits.
    static constexpr int kResumeSecretDigits = 32;
    static bool isResumeSecret(const QString& text);

private:
    using Handler = Outbox (Meeting::*)(Participant&, const QJsonObject&);
    static const std::map<QString, Handler>& handlers();
    // Why the rule refuses the request; empty when it may go ahead.
    QString checkRule(const OperationRule& rule, const Participant& writer, const QJsonObject& request) const;
    bool chatSwitchOff(const char* key) const;
    // Room key "mute.all" is set: the attendees' microphones stay closed.
    bool muteAll() const;
    Outbox closeMicrophonesForMuteAll();

    Outbox setData(Participant& writer, const QJsonObject& request);
    Outbox setLock(Participant& writer, const QJsonObject& request);
    Outbox setPublish(Participant& writer, const QJsonObject& request);
    Outbox setRecord(Participant& writer, const QJsonObject& request);
    Outbox userAudio(Participant& writer, const QJsonObject& request);
    Outbox userVideo(Participant& writer, const QJsonObject& request);
    Outbox videoActive(Participant& writer, const QJsonObject& request);
    Outbox videoSync(Participant& writer, const QJsonObject& request);
    Outbox userTop(Participant& writer, const QJsonObject& request);
    Outbox userEject(Participant& writer, const QJsonObject& request);
    Outbox userRename(Participant& writer, const QJsonObject& request);
    Outbox handUp(Participant& writer, const QJsonObject& request);
    Outbox handDown(Participant& writer, const QJsonObject& request);
    Outbox rollcallStart(Participant& writer, const QJsonObject& request);
    Outbox rollcallAck(Participant& writer, const QJsonObject& request);
    Outbox tokenGet(Participant& writer, const QJsonObject& request);
    Outbox tokenRelease(Participant& writer, const QJsonObject& request);
    Outbox hostGrant(Participant& writer, const QJsonObject& request);
    Outbox presenterGrant(Participant& writer, const QJsonObject& request);
    Outbox chatPublic(Participant& writer, const QJsonObject& request);
    Outbox chatPanelist(Participant& writer, const QJsonObject& request);
    Outbox chatPrivate(Participant& writer, const QJsonObject& request);
    Outbox chatEnable(Participant& writer, const QJsonObject& request);
    Outbox lotteryBegin(Participant& writer, const QJsonObject& request);
    Outbox lotteryEnd(Participant& writer, const QJsonObject& request);
    Outbox lotteryCancel(Participant& writer, const QJsonObject& request);
    Outbox notice(Participant& writer, const QJsonObject& request);
    Outbox echo(Participant& writer, const QJsonObject& request);

    // A request on another participant's device, role or name needs the host.
    Participant* targetFor(Participant& writer, const QJsonObject& request, bool othersNeedHost, Outbox* refusal);
    Outbox deviceChange(Participant& writer, const QJsonObject& request, quint32 bit);
    Outbox roleGrant(Participant& writer, const QJsonObject& request, qint32 bit);
    // An "anno.add" that names its "author" as a former id (engine/protocol/
    // Restatement.h): from a participant back from the meeting before (its
    // rule row: one that held the host or the presenter role there), within
    // the window after its return (its first in this run), for an author
    // announced back.
    Outbox restateAnnotation(Participant& writer, const QJsonObject& request);
    // A "doc.page" with "restated": the page a document restated after a
    // restart was last turned to, from its opener (as for annotations)
    // within the same window.
    Outbox restatePage(Participant& writer, const QJsonObject& request);
    // Why `writer` may restate nothing now; empty when it may.
    QString restatingRefusal(const Participant& writer) const;
    bool transferHostAllowed(const Participant& writer, qint64 value) const;
    void remove(qint64 id, Outbox* out);
    void resetIfEmpty();

    static Outbox refuse(qint64 to, const QJsonObject& request, const QString& reason);
    static Outgoing update(const Participant& participant, int flag);
    QJsonObject snapshot(qint64 you) const;
    qint64 publishSeconds() const;

    Outbox audioMute(Participant& writer, const QJsonObject& request);
    Outbox phoneCall(Participant& writer, const QJsonObject& request);
    Outbox phoneCancel(Participant& writer, const QJsonObject& request);
    static QJsonObject phoneStatus(const QString& number, int reason, int status);
    static QJsonObject videoActiveEvent(qint64 id, bool active, qint64 from);
    static QJsonObject handUpEvent(qint64 id, const QString& extra);

    MeetingSettings m_settings;
    MeetingMedia m_media;
    Clock m_clock;
    std::map<qint64, Participant> m_participants;  // ids grow, so this is join order
    QMap<QString, qint64> m_data;
    bool m_locked = false;
    int m_publish = 0;
    qint64 m_publishSinceMs = -1;
    int m_record = 0;
    QMap<qint32, qint64> m_tokens;  // token -> holder
    qint64 m_pinCounter = 0;
    qint64 m_rollcallStarter = 0;
    bool m_lotteryOpen = false;
    struct HostGrant { qint64 granter = 0; qint64 grantee = 0; } m_lastHostGrant;
    std::set<QString> m_blockedNames;
    // Every former place that came back in this run, by its run and id; an
    // empty meeting that starts afresh keeps them.
    std::map<std::pair<QString, qint64>, Return> m_returns;
    HostLoginCheck m_hostLoginCheck;
};

}  // namespace nk::relay
