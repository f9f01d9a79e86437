#pragma once
// The conference relay: accepts engine connections, checks each hello
// against its launch token, hands requests to the meeting model and fans the
// answers out. A malformed frame, no complete hello within 5 s, more than
// 64 KiB before the hello, or 5 s of silence closes that one connection; a
// closed connection leaves its meeting for the others. So does a join on a
// connection whose participant is in the meeting (joined, not left): its
// place is held as for any lost connection. A message too large
// for a frame is not sent: it is logged, and the writer of the request is
// answered with a refusal (a newcomer with a failed join). A hello gets a
// held place back only with that place's resume secret.
//
// After a restart: each "joined" gives the joiner, besides its resume secret,
// this run and a ticket (LaunchTokens) that vouches, to a later run with the
// same secret, for the id it has now and whether it held the host or the
// presenter role in this run (or came back as a former place whose ticket
// said so: Participant::ticketVouchesForRole); the first time it gains either role, a
// "ticket" gives it the ticket that says so. A join that shows a valid
// ticket of any earlier run ("former") is announced as that former place
// (the "user" object's "former"), so that every engine knows who is who
// again: once in this run, at the place's first return (Meeting::join).
//
// What a participant makes the relay log (its refusals, bad joins, the
// lines its streams cause) goes through a ParticipantLog, bounded per
// place (its user id, which a resume keeps), with its name's places
// sharing a bound too, and a bound apart for a receiver's lines that a
// sender's stream causes; the service's own lines and each participant's
// hello and close do not. A stop writes what the bounds still count.
//
// What a returning place gets: every message the relay passes on that a
// returning join does not restate (chat, notices, refusals, ...; not the
// roster, room keys, documents or media) carries "n", a number that grows
// over the relay's life, the same for all its receivers. A place keeps a
// backlog by number: what waits while the place is held (no connection, or
// a new connection that has not joined yet), and, for an engine that said
// in its hello which number it last handled ("got"), what went to its
// connection that it has not acknowledged yet (a ping's "got"). The
// returning join of that place gets the backlog after the number its hello
// names, in order, so that messages written to an old connection the engine
// had already given up on (the relay stood still, or the network broke) are
// not lost, and none comes twice. The backlog holds at most
// kMaxHeldMessages or kMaxHeldBytes: past either, unacknowledged messages
// of a connected place make way, oldest first; messages waiting for a held
// place give the place up, and so does a return whose engine missed a
// message that made way. All backlogs of the service together (its many
// meetings) hold at most kMaxHeldBytesInAll, each message counted once
// however many places keep it: past it, the place that has gone longest
// without acknowledging gives way first (BacklogBound.h), until the rest
// fits: a connected place loses its oldest messages, a held place is given
// up. So engines that never acknowledge lose first and hold no more than
// that, and a place that acknowledges holds little and keeps all, also
// through a stall of its engine that others' backlogs can make way for.
//
// Each place counts its engine's numbered requests ("req", 1, 2, ... in
// that place): the highest it handled, refused or not, is named in the
// place's pongs and in a returning join's "joined" ("handled"), and a
// request at or below it (sent again by an engine that never heard it was
// handled) is ignored with a line in its writer's log. A request without
// a number is handled as it comes.
//
// Streams nobody receives: each joined sender is told, with "video.watched"
// (engine/protocol/StreamWatch.h), whether anyone receives its camera (a
// connected participant displays it) and its desktop share (another
// connected participant is there), at its join and whenever that changes,
// and a media frame that would reach nobody is skipped unread.
//
// Lives on the thread that runs its event loop (the main thread of
// netkorvel-meetingd); no locking.

#include "AudioChannel.h"
#include "HostLogins.h"
#include "LaunchTokens.h"
#include "Meeting.h"
#include "UnfinishedInput.h"
#include "MeetingConfig.h"
#include "ParticipantLog.h"
#include "VideoForwarding.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace nk::proto {
struct Frame;
}

namespace nk::relay {

class PeerConnection;

class RelayServer : public QObject {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds; tests pass their own

    explicit RelayServer(MeetingConfig config, QObject* parent = nullptr, Clock clock = {});
    ~RelayServer() override;

    bool listen(const QString& address, quint16 port, QString* error);
    quint16 port() const { return m_server.serverPort(); }
    const Meeting* meeting(const QString& id) const;
    // The quick login's host logins, which let a participant claim the host role.
    void setHostLogins(std::shared_ptr<HostLogins> logins);

    static constexpr int kSilenceLimitMs = 5000;
    static constexpr int kHelloDeadlineMs = 5000;
    // Room a passed-on request needs in its frame beyond its own bytes ("from").
    static constexpr int kPassOnMargin = 1024;
    // A place's backlog at most (see above).
    static constexpr int kMaxHeldMessages = 1000;
    static constexpr qint64 kMaxHeldBytes = 1024 * 1024;
    static constexpr qint64 kMaxHeldBytesInAll = 32LL * 1024 * 1024;
    // Tests lower the service-wide bound.
    void setMaxHeldBytesInAll(qint64 bytes) { m_maxHeldBytesInAll = bytes; }
    // What the backlogs hold together, each message once.
    qint64 heldBytesInAll() const { return m_heldBytesInAll; }

    // Closes the connections past a time limit, each judged after what waits
    // in its socket is read. The relay's timer calls it twice a second; where
    // two ticks lie further apart than a tick and kStallMarginMs on the
    // relay's own monotonic time (its loop stood still, e.g. stopped), that
    // gap counts against no peer.
    void enforceTimeLimits();
    static constexpr int kTickMs = 500;
    static constexpr int kStallMarginMs = 500;
    int connectionCount() const { return int(m_connections.size()); }
    // Test hook: every n-th audio frame of each sender is lost on the way.
    void setAudioDropEvery(int n) { m_audio.setDropEvery(n); }
    // The coded video that may wait for one receiver; past it the receiver's
    // streams are held until their next key frame (VideoForwarding). A
    // smaller bound also caps each new connection's socket send buffer.
    static constexpr qint64 kVideoQueueBytes = 1024 * 1024;
    void setVideoQueueBytes(qint64 bytes) { m_videoQueueBytes = bytes; }
    const VideoForwarding& videoForwarding() const { return m_video; }
    // The input all connections may hold unfinished together (UnfinishedInput).
    void setUnfinishedInputCap(qint64 bytes) { m_unfinished.setCap(bytes); }
    // The media frames skipped unread because they would have reached nobody.
    qint64 mediaFramesSkipped() const { return m_mediaSkipped; }
    // Writes every count of participants' lines left out that is still
    // pending, of minutes still running too: for a stop of the service.
    void writeAllLeftOut();

private:
    void accept();
    void tick();
    void onFrame(PeerConnection* connection, const nk::proto::Frame& frame);
    void onClosed(PeerConnection* connection, const QString& reason);
    void hello(PeerConnection* connection, const QJsonObject& request);
    void request(PeerConnection* connection, const QJsonObject& request);
    // A media frame of a participant, to its receivers with the sender id in front.
    void media(PeerConnection* connection, const nk::proto::Frame& frame);
    // A coded picture of the video or desktop channel; `to` are its receivers.
    // `source`: the stream's id when it is not the connection's user's (the media pseudo-participant's).
    void video(PeerConnection* connection, const nk::proto::Frame& frame, const QList<qint64>& to, qint64 source = 0);
    // The playing media item's streams from its owner, out as the pseudo-participant's.
    void mediaItemStreams(PeerConnection* connection, const nk::proto::Frame& frame);
    // A receiver asks for a key frame of a stream it lost pictures of.
    void keyRequest(PeerConnection* connection, const QJsonObject& request);
    void askForKey(qint64 sender, int channel);
    // `request` is the writer's request the messages answer, null for none.
    void deliver(Meeting& meeting, const Outbox& out, qint64 writer = 0, const QJsonObject* request = nullptr);
    // Whether a message of `op` is numbered and kept for a returning place
    // (engine/protocol/MessageNumbers.h).
    static bool numbered(const QString& op);
    void noteSize(const Meeting& meeting, int before);
    // Keeps message `number` in the backlog of place `id`, `sent` to its
    // connection or waiting; false when the place must be given up.
    bool keep(qint64 id, qint64 number, const QByteArray& frame, bool sent);
    // A backlog's entries come and go through these alone, which keep the
    // service-wide count.
    struct Backlog;
    // `madeWay`: it leaves unacknowledged (a return that missed it cannot be made whole).
    void popOldest(Backlog& backlog, bool madeWay);
    void forgetBacklog(qint64 id);
    // Past kMaxHeldBytesInAll, backlogs give way in the order of
    // backlogsToTrim; the held places to give up (their backlogs already
    // forgotten).
    QList<qint64> trimToServiceBound();
    // One log line at most every kTrimLogMs for what the bound trimmed.
    void logTrims();
    static constexpr qint64 kTrimLogMs = 5000;
    // An engine handled every message up to `got`: they leave its backlog.
    void acknowledge(PeerConnection* connection, qint64 got);
    // A hello resumed place `id`, whose engine last handled `got` (or, an
    // engine that does not say, -1): false when the backlog lacks some of
    // what that engine missed.
    bool resumeBacklog(qint64 id, qint64 got);
    // Sends the backlog to a returning place, in order.
    void sendBacklog(PeerConnection* connection);
    void forgetBacklogOfAbsent();
    // Whether user `id` has a place in a meeting (held or not).
    bool present(qint64 id) const;
    // False for a numbered request its place handled already; counts a new one.
    bool firstTime(const PeerConnection& connection, const QString& name, const QJsonObject& request);
    // The joiner's "joined" in `out` names how far its place got ("handled").
    void tellHandled(qint64 joiner, Outbox* out) const;
    // Whether a frame of `sender` on `channel` may reach anyone now; true for
    // a channel it does not judge, whose frames media() then judges whole.
    bool wantsMedia(const PeerConnection* connection, std::uint16_t channel);
    // Whether a connected participant receives `sender`'s stream on `channel`.
    bool watched(const Meeting& meeting, qint64 sender, int channel) const;
    // Tells each connected sender of `meeting` whose streams' watched state
    // differs from what it was last told (at first: watched).
    void tellWatched(const Meeting& meeting);
    // The requests after which who receives whose stream may differ.
    static bool changesWatching(const QString& op);
    // The former place a join names with a ticket of an earlier run that
    // has not come back in this run; none otherwise, with a log line
    // that says why.
    FormerPlace formerPlace(const PeerConnection& connection, const QJsonObject& join);
    // A join showing a former place whose return in this run is held and
    // untouched (its engine never had the return's answer) takes that place
    // as a resume does: true when `connection` is that place now.
    bool takeReturn(PeerConnection* connection, const QJsonObject& join);
    // A line that the participant of `connection` (after its hello) made the
    // service write (Kind::Caused: that another's doing made it write about
    // that participant), within its bound; any other connection's goes out as it is.
    void logFor(const PeerConnection& connection, const QString& line, ParticipantLog::Kind kind = ParticipantLog::Kind::Own);
    // The place whose bounds a line of `connection`'s participant counts against.
    ParticipantLog::Place logPlace(const PeerConnection& connection) const;
    // The same for the participant of user id `id` (a media item's stream
    // counts as its owner's), while it has a connection.
    void logForUser(qint64 id, const QString& line);
    // Adds this run and the receiver's ticket for a later run to each
    // "joined" of a join that succeeded and each "ticket" in `out`.
    void giveTickets(const Meeting& meeting, Outbox* out) const;

    Clock m_clock;
    MeetingConfig m_config;
    LaunchTokens m_tokens;
    QTcpServer m_server;
    QTimer m_silenceTimer;
    QElapsedTimer m_loopTime;  // the relay's own monotonic time, whatever clock the limits use
    qint64 m_lastTickLoopMs = 0;
    qint64 m_lastTickMs = 0;
    std::map<QString, std::unique_ptr<Meeting>> m_meetings;
    QHash<qint64, PeerConnection*> m_byUser;
    QHash<PeerConnection*, qint64> m_connections;
    qint64 m_nextSerial = 1;
    qint64 m_nextUserId = 10001;
    // The places of former places' returns from which the service has
    // handled no request and no acknowledgement since their join: whether
    // their engines had the join's answer is unknown.
    QSet<qint64> m_untouchedReturns;
    // This run of the service (16 hex digits, new at each start): the ids it
    // gives are its own, and a ticket names the run whose id it vouches for.
    QString m_run;
    AudioChannel m_audio;
    VideoForwarding m_video;
    qint64 m_videoQueueBytes = kVideoQueueBytes;
    UnfinishedInput m_unfinished;
    QHash<qint64, qint64> m_badVideoLoggedMs;  // by sender: the last log line of a refused packet
    ParticipantLog m_participantLog;
    // By meeting and name: the user id of the name's first place in this run.
    QHash<QString, qint64> m_firstPlaces;
    std::shared_ptr<HostLogins> m_hostLogins;
    qint64 m_lastNumber = 0;  // of the last numbered message
    struct Backlog {
        struct Entry {
            qint64 number = 0;
            QByteArray frame;
            bool sent = false;  // written to a connection (else: waiting for the place)
            qint64 keptMs = 0;  // on the relay's own monotonic time
        };
        std::deque<Entry> entries;  // by number
        qint64 bytes = 0;
        qint64 madeWayUpTo = 0;  // the last unacknowledged message that made way for newer ones
        // When the oldest message kept for the place that its engine has not
        // acknowledged was kept, also after it made way; -1 for none.
        qint64 unackedSinceMs = -1;
        // Its engine handled every message up to `got` (-1: every one that
        // went to a connection), which have left the entries.
        void acknowledged(qint64 got);
    };
    QHash<qint64, Backlog> m_backlog;  // by user id
    QHash<qint64, qint64> m_handledRequests;  // by user id: the highest request number its place handled
    QHash<qint64, int> m_heldNumbers;  // by message number: the backlogs that hold it (its frame is shared)
    qint64 m_heldBytesInAll = 0;
    qint64 m_maxHeldBytesInAll = kMaxHeldBytesInAll;
    struct Trims {
        qint64 madeWay = 0;          // messages of connected places
        QSet<qint64> places;         // whose messages made way
        int givenUp = 0;             // held places
        qint64 mostHeldAfter = 0;    // what the backlogs held after a trim, at most
        qint64 lastLineMs = -kTrimLogMs;
    } m_trims;
    QSet<qint64> m_toldUnwatched;  // user id * 8 + channel: told that nobody receives that stream
    QHash<qint64, qint64> m_unwatchedLoggedMs;  // same key: the last log line of frames sent all the same
    qint64 m_mediaSkipped = 0;
};

}  // namespace nk::relay
