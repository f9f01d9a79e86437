#pragma once
// The engine's side of one relay connection: the connect/hello/join/leave
// life cycle, the mirror of the meeting that the lookups answer from, and the
// translation of every relay message into the client's events.
//
// A link lost in the meeting is tried again, 0.5 s after the loss and then
// at doubling intervals up to 8 s, within the reconnect window (60 s; the
// environment's NK_RECONNECT_WINDOW_MS may shorten it): OnRoomReconnecting
// first, OnInit(1) once the relay takes me again, and the client's Join then
// gets OnRoomJoin(0, id, failover) with the whole join burst: failover 1
// when the relay kept my place, 2 when it lost the meeting (a restart) and
// this is a new one, whatever my id in it. Past the
// window the meeting ends with OnRoomLeave(2). A meeting ended by the host,
// an ejection or my own leave is never tried again.
//
// The relay numbers the messages a returning join does not restate ("n").
// Every hello names the last one I handled ("got"), which lets the relay
// pass a place resumed on a new connection what went to its old one after
// that; in the meeting I acknowledge them about once a second (a ping's
// "got"), and a number I handled already is not handled again. Only the
// messages the relay numbers count (engine/protocol/MessageNumbers.h).
//
// My requests are numbered and kept until the relay says it handled them
// (OwnRequests): a place resumed gets again, right after the rejoin's join,
// what the relay had not handled; a new place gets only what a person wrote
// (chat) while my place was being resumed, which waits unsent meanwhile. A
// meeting left or refused before the rejoin drops what waited.
//
// Heartbeat-thread object: onInbound() runs inside VlHeartBeat and is the
// only place that calls sinks; no locking.

#include "EventSinks.h"
#include "NetworkMeter.h"
#include "OwnRequests.h"
#include "ParticipantTable.h"
#include "RelayLink.h"
#include "engine/protocol/LaunchCode.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace nk::engine {

class BoardSession;
class FamilySession;

class RoomSession {
public:
    enum class Phase { Idle, Connecting, Welcomed, Joining, Joined, Leaving, Reconnecting };

    RoomSession(const EventSinks& sinks, RelayLink& link, OwnRequests& requests);

    // The media and document families: the messages and frames that are
    // theirs go to them.
    void setFamilies(FamilySession* families, BoardSession* board) {
        m_families = families;
        m_board = board;
    }

    void begin(const nk::proto::LaunchCode& code);
    void reset();
    void onInbound(RelayLink::Inbound& inbound);
    // Periodic work of a heartbeat: the network reports and the reconnection.
    void tick();
    // Between a lost link and the join that takes me back (or the end of the window).
    bool resuming() const { return m_resumeClock.isValid(); }
    // The client leaves while the link is being tried again: no more tries.
    void abandonReconnect();
    // True when request `name` waits for the rejoin instead of being sent:
    // what a person wrote, while my place is being resumed.
    bool waitsForRejoin(const char* name) const;

    Phase phase() const { return m_phase; }
    bool inMeeting() const { return m_phase == Phase::Joined; }
    // Join and Leave were sent.
    void markJoining() { m_phase = Phase::Joining; }
    void markLeaving() { m_phase = Phase::Leaving; }

    int64_t myId() const { return m_myId; }
    const ParticipantTable& participants() const { return m_participants; }
    const std::vector<IDCInfo>& dataCentres() const { return m_dataCentres; }
    const std::string& currentDataCentre() const { return m_currentDataCentre; }
    bool setCurrentDataCentre(const std::string& id);
    int64_t tokenHolder(int32_t token) const;
    int32_t tokenHeldByMe() const;
    uint32_t publishSeconds() const;
    // The client's capture devices, counted when the relay welcomed me.
    int32_t cameras() const { return m_cameras; }
    // My id in the meeting I last joined (0 before a join).
    int64_t joinedId() const { return m_joinedId; }
    // What a rejoin shows of my place in the meeting I last joined, so that a
    // relay that lost the meeting (restarted) can tell the others who I was:
    // the join's "former" {run, id, ticket}; empty before a first join.
    QJsonObject formerClaim() const;
    // The relay run of the meeting I last joined (its "joined" said it).
    const QString& run() const { return m_run; }
    // The client chose a presenter: the one of the meeting before is not given back.
    void forgetPresenterToRestore() { m_presenterToRestore = {}; }
    // My hand as I last raised or lowered it, or the meeting did (a host's
    // lowering, a refusal): what a rejoin into a meeting the relay lost says,
    // whether or not the relay before it ever confirmed it.
    void noteHand(bool raised) { m_handRaised = raised; }
    bool handRaised() const { return m_handRaised; }

private:
    using Handler = void (RoomSession::*)(const QJsonObject&);
    static const std::map<QString, Handler>& handlers();

    void connected();
    void closed(const QString& reason);
    void onWelcome(const QJsonObject& m);
    // The access points a welcome names, in place of those before.
    void readDataCentres(const QJsonArray& idcs);
    void onRefused(const QJsonObject& m);
    void onJoined(const QJsonObject& m);
    void onTicket(const QJsonObject& m);
    void onLeft(const QJsonObject& m);
    void onUserJoin(const QJsonObject& m);
    void onUserUpdate(const QJsonObject& m);
    void onUserLeave(const QJsonObject& m);
    void onData(const QJsonObject& m);
    void onLock(const QJsonObject& m);
    void onPublish(const QJsonObject& m);
    void onRecord(const QJsonObject& m);
    void onHandUp(const QJsonObject& m);
    void onHandDown(const QJsonObject& m);
    void onRollcall(const QJsonObject& m);
    void onRollcallAcked(const QJsonObject& m);
    void onToken(const QJsonObject& m);
    void onChat(const QJsonObject& m);
    void onChatSelf(const QJsonObject& m);
    void onLottery(const QJsonObject& m);
    void onNotice(const QJsonObject& m);
    void onPhoneStatus(const QJsonObject& m);
    void onWebLayout(const QJsonObject& m);
    void onWebPushQuantity(const QJsonObject& m);
    void onWebPushList(const QJsonObject& m);
    void onPong(const QJsonObject& m);

    void confirmModules();
    void startReconnect(const QString& reason);
    void retryLater(const QString& reason);
    void giveUp(LeaveReason reason);
    static qint64 reconnectWindowMs();
    void setPublishState(int state, int64_t seconds);
    // Reports the recording state when it differs from the one last reported.
    void tellRecord(int state);
    std::string querySetting(const char* key, const char* fallback);
    void leftMeeting(LeaveReason reason);
    // At a rejoin: the participants held that the new join does not list leave.
    void leaveTheMeetingBefore(const QJsonObject& joined, int64_t previousId, bool placeKept);
    // After a rejoin into a meeting the relay started anew, as its host: the
    // presenter of the meeting before gets the role back once the relay
    // announces it as who it was (and I hold the host role).
    void restorePresenter();
    // What of my kept requests goes into a new place: into a new meeting (a
    // restart) my chats, public ones once whether or not the relay before
    // had them, each private one to its receiver under the id it has there,
    // once the relay announces it back as who it was (within the reconnect
    // window, or never); into a new place of the same meeting what waited
    // unsent, a private chat only to a receiver still there. Nothing else
    // that went out goes again: it names ids of before, or is restated from
    // my engine's own record (hand, mute, devices, documents).
    OwnRequests::Fate fateInNewPlace(QJsonObject& fields, bool sent, bool newMeeting, const QString& previousRun,
                                     const ParticipantTable& arrived);
    // The private chats whose receivers `table` shows back now go to them.
    void sendForFormer(const ParticipantTable& table);
    // Past the reconnect window after the rejoin, those still waiting are
    // dropped, and the client hears of each (OnChatWithPersionFailed).
    void expireForFormer();
    // False for a numbered message handled already; counts a new one.
    bool firstTime(const QJsonObject& m);
    void acknowledge();

    const EventSinks& m_sinks;
    RelayLink& m_link;
    OwnRequests& m_requests;
    Phase m_phase = Phase::Idle;
    nk::proto::LaunchCode m_code;
    int64_t m_myId = 0;
    // My id in the meeting I last joined (m_myId changes at a welcome already).
    int64_t m_joinedId = 0;
    // The relay's proof that my place is mine, from my join; a hello after a
    // lost link shows it to get the place back. A secret: never logged.
    QString m_resumeSecret;
    // The relay's run of the meeting I last joined and its ticket that vouches
    // for my id there to a later run (a secret too: never logged).
    QString m_run;
    QString m_ticket;
    bool m_handRaised = false;
    // The presenter to give back: its place in the meeting before (id 0: none).
    ParticipantTable::Former m_presenterToRestore;
    ParticipantTable m_participants;
    std::vector<IDCInfo> m_dataCentres;
    std::string m_currentDataCentre;
    std::map<int32_t, int64_t> m_tokens;
    int m_publish = 0;
    // The lock and recording states last reported to the client; a rejoin
    // after a lost link keeps them.
    bool m_toldLocked = false;
    int m_toldRecord = 0;
    QElapsedTimer m_publishClock;
    int64_t m_publishBaseSeconds = 0;
    int32_t m_cameras = 0;
    FamilySession* m_families = nullptr;
    BoardSession* m_board = nullptr;
    NetworkMeter m_network;
    QElapsedTimer m_resumeClock;
    qint64 m_nextAttemptMs = 0;
    qint64 m_backoffMs = 0;
    qint64 m_windowMs = 0;
    // The last numbered message of my place that I handled, and the last acknowledged.
    qint64 m_lastNumber = 0;
    qint64 m_ackedNumber = 0;
    QElapsedTimer m_ackClock;
    static constexpr qint64 kAckPeriodMs = 1000;
    // Private chats kept over a restart, for the receiver that was `formerId` in run `run`.
    struct ForFormer {
        QString run;
        int64_t formerId = 0;
        QJsonObject fields;
    };
    std::deque<ForFormer> m_forFormer;
    QElapsedTimer m_forFormerClock;
    qint64 m_forFormerWindowMs = 0;
};

}  // namespace nk::engine
