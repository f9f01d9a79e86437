/*
 * Accepts the engines' connections, ties each to a place in a meeting at its hello, and passes
 * requests and media between that meeting's places. Frames enter at onFrame. Control requests go
 * through request to the Meeting, whose Outbox deliver sends out, numbering some messages and
 * keeping them in a backlog for a place that loses its connection; media goes straight to the
 * receivers. m_byUser maps a place's id to the connection that now holds it, and is read again
 * after a send or a read, since either can close a connection. A regular tick enforces time limits
 * and expires held places.
 */
#include "RelayServer.h"

#include "BacklogBound.h"
#include "PeerConnection.h"
#include "engine/protocol/AudioTrace.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/MessageNumbers.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/StreamWatch.h"
#include "engine/protocol/VideoPacket.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>
#include <memory>
#include <QTcpSocket>
#include <algorithm>
#include <cstring>

namespace nk::relay {
namespace op = nk::proto::op;

namespace {

void log(const QString& line) { nk::log::write(QStringLiteral("[meetingd] ") + line); }

// The streams whose senders are told whether anyone receives them: a
// participant's camera and share, and the playing media item's pictures and
// sound, which its owner's engine sends.
constexpr int kWatchedChannels[] = {op::kChannelVideo, op::kChannelDesktop, op::kChannelLodVideo, op::kChannelLodAudio};

// `fatal` is added only when true. The callers that pass true close the connection right after
// sending; after a refusal without it the connection goes on.
QJsonObject refusal(const QJsonObject& request, const QString& reason, bool fatal) {
    QJsonObject message{{QStringLiteral("op"), QLatin1String(op::kRefused)},
                        {QStringLiteral("request"), request.value(QLatin1String("op"))},
                        {QStringLiteral("reason"), reason}};
    if (fatal) message.insert(QStringLiteral("fatal"), true);
    return message;
}

// A media frame on `channel` of `bytes` with `sender`'s id in front, written
// in one piece; empty past the frame limit.
QByteArray fromSender(std::uint16_t channel, qint64 sender, const QByteArray& bytes) {
    // `body` is set to where the content begins, and stays null when no frame could be made. The
    // content is the sender's id as 8 bytes, highest first, then the payload unchanged: 100 bytes
    // of payload make a body of 108, and user 258 begins it with six zero bytes, 1 and 2.
    char* body = nullptr;
    QByteArray out = nk::proto::FrameWriter::media(channel, 8 + bytes.size(), &body);
    if (!body) return {};
    qToBigEndian<qint64>(sender, body);
    std::memcpy(body + 8, bytes.constData(), size_t(bytes.size()));
    return out;
}

}  // namespace

// m_audio and m_participantLog get lambdas that read m_clock when they are called, not a copy of
// it. So they also work with the default clock, which the body installs only after they have been
// constructed.
RelayServer::RelayServer(MeetingConfig config, QObject* parent, Clock clock)
    : QObject(parent),
      m_clock(std::move(clock)),
      m_config(std::move(config)),
      m_tokens(m_config.secret),
      m_audio([this] { return m_clock(); }, [this](qint64 sender, const QString& line) { logForUser(sender, line); }),
      m_participantLog([this] { return m_clock(); }, log) {
    if (!m_clock) {
        // The lambda owns the timer through a shared pointer, so every copy of the clock function
        // counts from the same start and stays usable for as long as the copy exists.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
    // The meetings' windows (held places, restating) run on the relay's clock.
    for (const MeetingSettings& settings : m_config.meetings)
        m_meetings[settings.id] = std::make_unique<Meeting>(settings, [this] { return m_clock(); });
    // Names this run of the service: 8 random bytes written as 16 hex characters. giveTickets puts
    // it into the tickets, and formerPlace and takeReturn compare a shown ticket's run with it to
    // tell a place of an earlier run from one of this run.
    quint32 words[2];
    QRandomGenerator::system()->fillRange(words);
    m_run = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    m_loopTime.start();
    m_lastTickMs = m_clock();
    m_silenceTimer.setInterval(kTickMs);
    connect(&m_silenceTimer, &QTimer::timeout, this, [this] { tick(); });
    m_silenceTimer.start();
}

// The connections' callbacks and their unfinished-input pointer lead into this object. They are
// cut first, because a connection closing during the teardown would otherwise call back into
// members that may be gone.
RelayServer::~RelayServer() {
    for (auto it = m_connections.keyBegin(); it != m_connections.keyEnd(); ++it) {
        (*it)->onClosed = nullptr;
        (*it)->unfinishedInput = nullptr;
    }
}

// Returns false with the reason in `error`, which must point to a string, since both failures
// write to it. The address has to be a numeric one: QHostAddress does no name lookup, so a host
// name ends as a bad listen address.
bool RelayServer::listen(const QString& address, quint16 port, QString* error) {
    QHostAddress host;
    if (!host.setAddress(address)) {
        *error = QStringLiteral("bad listen address %1").arg(address);
        return false;
    }
    m_server.setMaxPendingConnections(4096);
    if (!m_server.listen(host, port)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

// Gives null for an unknown id. The meeting stays owned by m_meetings; the pointer is only lent.
const Meeting* RelayServer::meeting(const QString& id) const {
    const auto it = m_meetings.find(id);
    return it == m_meetings.end() ? nullptr : it->second.get();
}

// Each meeting's check holds its own share of the logins, so it does not depend on the member
// staying as it is. With null logins the check answers false for everybody. The meetings are made
// in the constructor, so this reaches all of them.
void RelayServer::setHostLogins(std::shared_ptr<HostLogins> logins) {
    m_hostLogins = std::move(logins);
    for (auto& [id, meeting] : m_meetings) {
        meeting->setHostLoginCheck([logins = m_hostLogins](const QString& meetingId, const QString& name) {
            return logins && logins->recent(meetingId, name);
        });
    }
}

void RelayServer::accept() {
    // One signal may stand for several waiting sockets, so the queue is emptied until null comes
    // back.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A bound below the default also caps the socket's own send buffer,
        // so that what waits for a receiver is mostly in the relay's count.
        if (m_videoQueueBytes < kVideoQueueBytes)
            socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, int(std::max<qint64>(m_videoQueueBytes, 4096)));
        // Until a hello gives it a user id, the connection is known by its serial alone. It stays
        // in m_connections from here until onClosed takes it out.
        auto* connection = new PeerConnection(m_nextSerial++, socket, m_clock, this);
        connection->unfinishedInput = &m_unfinished;
        connection->onFrame = [this](PeerConnection* c, const nk::proto::Frame& frame) { onFrame(c, frame); };
        connection->onClosed = [this](PeerConnection* c, const QString& reason) { onClosed(c, reason); };
        connection->wantsMedia = [this](PeerConnection* c, std::uint16_t channel) { return wantsMedia(c, channel); };
        m_connections.insert(connection, connection->serial());
    }
}

// The order of the checks matters. Pings and probes are answered even before a hello. Whatever
// comes after the userId check may rely on connection->meeting, because hello sets the id and the
// meeting together.
void RelayServer::onFrame(PeerConnection* connection, const nk::proto::Frame& frame) {
    if (frame.kind == nk::proto::FrameKind::Media) {
        if (connection->userId == 0) {
            connection->abort(QStringLiteral("media before hello"));
            return;
        }
        media(connection, frame);
        return;
    }
    const QString name = frame.control.value(QLatin1String("op")).toString();
    if (name == QLatin1String(op::kPing)) {
        // An engine's acknowledgement of the numbered messages it handled rides on a ping.
        if (const QJsonValue got = frame.control.value(QLatin1String("got")); got.isDouble()) {
            // The place's engine is in the meeting: it handled what the place was sent.
            m_untouchedReturns.remove(connection->userId);
            // Called for any connection that sends the field; acknowledge itself ignores one that
            // has no place, no longer holds it, or did not say "got" in its hello.
            acknowledge(connection, got.toInteger());
        }
        // A ping with a sequence number measures the round trip; a bare one only keeps the connection.
        if (frame.control.value(QLatin1String("seq")).isDouble()) {
            QJsonObject pong{{QStringLiteral("op"), QLatin1String(op::kPong)}, {QStringLiteral("seq"), frame.control.value(QLatin1String("seq"))}};
            // And how far its place got with its engine's numbered requests.
            if (connection->userId != 0 && m_byUser.value(connection->userId) == connection && connection->meeting->contains(connection->userId))
                pong.insert(QLatin1String(nk::proto::kHandledNumber), m_handledRequests.value(connection->userId));
            connection->send(nk::proto::FrameWriter::control(pong));
        }
        return;
    }
    // Needs neither a hello nor a launch code and gives the caller no place; it only shows which
    // service answers here.
    if (name == QLatin1String(op::kProbe)) {
        connection->send(nk::proto::FrameWriter::control(
            {{QStringLiteral("op"), QLatin1String(op::kProbeOk)}, {QStringLiteral("service"), QStringLiteral("netkorvel-meetingd")}}));
        return;
    }
    if (name == QLatin1String(op::kHello)) {
        hello(connection, frame.control);
        return;
    }
    // A request of its own (its join aside) says the place's engine is in the meeting.
    if (name != QLatin1String(op::kJoin)) m_untouchedReturns.remove(connection->userId);
    if (connection->userId == 0) {
        connection->send(nk::proto::FrameWriter::control(refusal(frame.control, QStringLiteral("hello first"), true)));
        connection->closeAfterSending(QStringLiteral("request before hello"));
        return;
    }
    if (name == QLatin1String(op::kVideoKey)) {
        keyRequest(connection, frame.control);
        return;
    }
    request(connection, frame.control);
}

// Works in three stages: the checks, which refuse and close; the search for a place to resume,
// which may first end the connection still holding it; and the binding of this connection to a
// resumed or a new id. The meeting does not yet count the place as joined or returned afterwards:
// that takes the join, handled in request.
void RelayServer::hello(PeerConnection* connection, const QJsonObject& request) {
    if (connection->userId != 0) {
        connection->send(nk::proto::FrameWriter::control(refusal(request, QStringLiteral("hello already accepted"), false)));
        return;
    }
    const QString meetingId = request.value(QLatin1String("meeting")).toString();
    const QString name = request.value(QLatin1String("name")).toString();
    const QString token = request.value(QLatin1String("token")).toString();
    const auto it = m_meetings.find(meetingId);
    // Filled only by the last check of the chain below, so an empty reason also means that it
    // holds a value for its use further down. The launch code is looked at last, once meeting,
    // name and ejection have passed.
    std::optional<Standing> standing;
    QString reason;
    if (it == m_meetings.end()) reason = QStringLiteral("no such meeting");
    else if (!nk::proto::LaunchCode::isValidName(name)) reason = QStringLiteral("bad name");
    else if (it->second->isBlocked(name)) reason = QStringLiteral("this name was ejected from the meeting");
    else if (!(standing = m_tokens.standingOf(meetingId, name, token))) reason = QStringLiteral("the launch code is not valid for this meeting and name");
    if (!reason.isEmpty()) {
        log(QStringLiteral("connection %1 (%2) refused: %3").arg(connection->serial()).arg(connection->peer(), reason));
        connection->send(nk::proto::FrameWriter::control(refusal(request, reason, true)));
        connection->closeAfterSending(reason);
        return;
    }
    // A place, held or still connected, goes back only to a hello that shows
    // its resume secret; any other hello under that name gets a new place.
    Meeting& meeting = *it->second;
    const qint64 place = meeting.placeFor(name, request.value(QLatin1String("resume")).toString());
    // The last numbered message the engine handled; an engine that does not say acknowledges none.
    const QJsonValue gotValue = request.value(QLatin1String("got"));
    // -1 stands for an engine that gave no "got" and differs from 0: with -1 resumeBacklog takes
    // everything once sent as handled, with 0 it drops only numbers up to 0. A negative number
    // from the engine counts as 0.
    const qint64 got = gotValue.isDouble() ? std::max<qint64>(0, gotValue.toInteger()) : -1;
    // 0 means there is nothing to resume. Otherwise m_byUser is asked again after each step, since
    // reading the old connection's waiting input can itself close it. The backlog is cut down only
    // once the place is held and has no connection.
    if (place != 0) {
        m_untouchedReturns.remove(place);
        // What the old connection still holds was sent before this hello: it counts first.
        if (PeerConnection* stale = m_byUser.value(place)) stale->readWaiting();
        if (PeerConnection* stale = m_byUser.value(place)) stale->abort(QStringLiteral("its place was resumed on another connection"));
        if (meeting.isHeld(place) && !m_byUser.contains(place) && !resumeBacklog(place, got)) {
            log(QStringLiteral("user %1 given up: its engine missed messages beyond what its backlog of %2 messages or %3 bytes holds")
                    .arg(place).arg(kMaxHeldMessages).arg(kMaxHeldBytes));
            forgetBacklog(place);
            deliver(meeting, meeting.giveUp(place));
        }
    }
    connection->acknowledges = got >= 0;
    // Asked once more, because the steps above may have given the place up. The old id is taken
    // only if it is still held and free; in every other case the id is new, and as the counter
    // only goes up, an old id never comes to mean somebody else.
    connection->userId = place != 0 && meeting.isHeld(place) && !m_byUser.contains(place) ? place : m_nextUserId++;
    connection->name = name;
    // The name's first place in this run keeps its log lines whatever its later places write.
    if (const QString key = meetingId + u'\n' + name; !m_firstPlaces.contains(key)) m_firstPlaces.insert(key, connection->userId);
    connection->standing = *standing;
    connection->meeting = it->second.get();
    connection->audioCodec = request.value(QLatin1String("audioCodec")).toString();
    // From here messages for this id go to this connection. A resumed place stays held until its
    // join, so meanwhile deliver lets only answers through to it and keeps the numbered rest
    // waiting.
    m_byUser.insert(connection->userId, connection);
    log(QStringLiteral("connection %1 (%2) is user %3 in %4").arg(connection->serial()).arg(connection->peer()).arg(connection->userId).arg(meetingId));

    QJsonArray centres;
    for (const DataCentre& centre : m_config.dataCentres)
        centres.append(QJsonObject{{QStringLiteral("id"), centre.id}, {QStringLiteral("name"), centre.name}});
    connection->send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kWelcome)},
                                                      {QStringLiteral("you"), connection->userId},
                                                      {QStringLiteral("meeting"), meetingId},
                                                      {QStringLiteral("meetingName"), it->second->settings().name},
                                                      {QStringLiteral("siteId"), m_config.siteId},
                                                      {QStringLiteral("webApiUrl"), m_config.webApiUrl},
                                                      {QStringLiteral("idcs"), centres}}));
}

// The Meeting only works out the messages; this method adds tickets and the handled count to them,
// logs refusals and hands them to deliver. The backlog and the watch notices come last, because
// both depend on how the meeting stands after the request.
void RelayServer::request(PeerConnection* connection, const QJsonObject& request) {
    Meeting& meeting = *connection->meeting;
    // Taken before anything changes, so that noteSize can tell at the end whether the meeting
    // began or ended with this request.
    const int before = meeting.size();
    const QString name = request.value(QLatin1String("op")).toString();
    // Comes before everything that has an effect: a numbered request that was counted before stops
    // here, with a log line and no answer.
    if (!firstTime(*connection, name, request)) return;
    // What the media families keep and pass on whole must fit one frame with
    // the sender added; a larger request would be held but reach nobody. The
    // other requests pass on bounded fields only.
    if (MeetingMedia::handles(name) &&
        QJsonDocument(request).toJson(QJsonDocument::Compact).size() > nk::proto::kMaxBody - kPassOnMargin) {
        const QString reason = QStringLiteral("the request is too large to pass on");
        logFor(*connection, QStringLiteral("refused %1 from user %2: %3").arg(nk::log::field(name, 64)).arg(connection->userId).arg(reason));
        connection->send(nk::proto::FrameWriter::control(MeetingMedia::refusal(request, reason)));
        return;
    }
    Outbox out;
    // A join for a held place is that place coming back, and a join for an id the meeting does not
    // know is a first one. The third case, a join by a place that is present and not held, is
    // refused below.
    bool returning = name == QLatin1String(op::kJoin) && meeting.isHeld(connection->userId);
    if (name == QLatin1String(op::kJoin) && meeting.contains(connection->userId) && !returning) {
        // No engine joins twice on one connection: the connection ends, and
        // its place is held as for any lost connection.
        const QString reason = QStringLiteral("already in the meeting");
        logFor(*connection, QStringLiteral("refused join from user %1: %2; its connection is closed").arg(connection->userId).arg(reason));
        connection->send(nk::proto::FrameWriter::control(refusal(request, reason, true)));
        connection->closeAfterSending(QStringLiteral("a join while in the meeting"));
        return;
    }
    // Has to run before the codec check and the join, because when it succeeds it moves the
    // connection to another user id, and everything below reads that id.
    if (name == QLatin1String(op::kJoin) && !returning) returning = takeReturn(connection, request);
    if (name == QLatin1String(op::kJoin) && AudioChannel::joinResult(connection->audioCodec, meeting.settings().audioCodec) != 0) {
        logFor(*connection, QStringLiteral("join of user %1 refused: its engine speaks %2, the meeting %3")
                .arg(connection->userId)
                .arg(nk::log::field(connection->audioCodec, 64), meeting.settings().audioCodec));
        // A codec the meeting cannot use is answered as a join with a nonzero result, to this
        // engine alone. This branch does not call the meeting and leaves the connection open.
        out = {{Audience::only(connection->userId),
                QJsonObject{{QStringLiteral("op"), QLatin1String(op::kJoined)},
                            {QStringLiteral("result"), AudioChannel::joinResult(connection->audioCodec, meeting.settings().audioCodec)},
                            {QStringLiteral("you"), connection->userId}}}};
    } else if (name == QLatin1String(op::kJoin)) {
        // A place that returns already stands in the meeting, so no ticket is looked at for it;
        // only a first join may bring one from an earlier run.
        const FormerPlace former = returning ? FormerPlace{} : formerPlace(*connection, request);
        out = meeting.join(connection->userId, connection->name, quint32(request.value(QLatin1String("status")).toInteger()),
                           qint32(request.value(QLatin1String("userType")).toInt()), connection->standing,
                           request.value(QLatin1String("name")).toString(), former);
        // Marks a place given back for an earlier run's ticket while its engine has not yet shown
        // that it knows. The mark goes with the engine's next request or with a ping carrying
        // "got"; until then takeReturn may hand the place to another join with the same ticket.
        if (const Participant* p = meeting.find(connection->userId); p && former.known() && p->former == former)
            m_untouchedReturns.insert(connection->userId);
    } else if (name == QLatin1String(op::kLeave)) {
        out = meeting.leave(connection->userId, request.value(QLatin1String("terminate")).toBool());
    } else {
        out = meeting.handle(connection->userId, request);
    }
    // Both additions have to be made before deliver turns the messages into frames. They also need
    // the request carried out: a ticket is made only for somebody the meeting already contains.
    giveTickets(meeting, &out);
    if (name == QLatin1String(op::kJoin)) tellHandled(connection->userId, &out);
    for (const Outgoing& o : out)
        if (o.message.value(QLatin1String("op")).toString() == QLatin1String(op::kRefused))
            logFor(*connection, QStringLiteral("refused %1 from user %2: %3")
                    .arg(nk::log::field(name, 64))
                    .arg(connection->userId)
                    .arg(nk::log::field(o.message.value(QLatin1String("reason")).toString(), 300)));
    deliver(meeting, out, connection->userId, &request);
    // Sent after deliver, so that the join's answer arrives before the messages that waited. A
    // join that did not end the hold leaves the backlog where it is.
    if (returning && meeting.contains(connection->userId) && !meeting.isHeld(connection->userId)) sendBacklog(connection);
    if (changesWatching(name)) tellWatched(meeting);
    noteSize(meeting, before);
}

// An engine's request numbers must rise. With 7 as the last one handled, 5 or 7 is ignored and 8
// becomes the new mark; 10 would be taken as well, and a 9 after it would count as a repeat. A
// request without a number is let through.
bool RelayServer::firstTime(const PeerConnection& connection, const QString& name, const QJsonObject& request) {
    const QJsonValue number = request.value(QLatin1String(nk::proto::kRequestNumber));
    // The join and the leave make and end a place; a request before the join is of no place yet.
    if (number.isUndefined() || name == QLatin1String(op::kJoin) || name == QLatin1String(op::kLeave) ||
        !connection.meeting->contains(connection.userId))
        return true;
    const qint64 n = nk::proto::messageNumber(number);
    if (n == 0) {
        logFor(connection, QStringLiteral("request %1 of user %2 carries a number no engine gives; handled, not counted")
                               .arg(nk::log::field(name, 64)).arg(connection.userId));
        return true;
    }
    // A place without an entry starts at 0, so its first positive number passes. The mark is moved
    // before the request runs, so a request that the meeting then refuses is counted as handled
    // too.
    qint64& handled = m_handledRequests[connection.userId];
    if (n <= handled) {
        logFor(connection, QStringLiteral("request %1 (%2) of user %3 handled already; ignored")
                               .arg(n).arg(nk::log::field(name, 64)).arg(connection.userId));
        return false;
    }
    handled = n;
    return true;
}

// Only the joiner's own successful answer gets the count, which tells its engine how far the relay
// came with its numbered requests. For a place that has sent none, the count is 0.
void RelayServer::tellHandled(qint64 joiner, Outbox* out) const {
    for (Outgoing& o : *out) {
        if (o.to.kind != Audience::Kind::Only || o.to.id != joiner) continue;
        if (o.message.value(QLatin1String("op")).toString() != QLatin1String(op::kJoined) ||
            o.message.value(QLatin1String("result")).toInt(-1) != 0)
            continue;
        o.message.insert(QLatin1String(nk::proto::kHandledNumber), m_handledRequests.value(joiner));
    }
}

// The connection must have a meeting, which logFor and onClosed check first. The last field is
// true if this id is the first one the name had in this meeting during this run.
ParticipantLog::Place RelayServer::logPlace(const PeerConnection& connection) const {
    const QString meeting = connection.meeting->settings().id;
    const auto first = m_firstPlaces.constFind(meeting + u'\n' + connection.name);
    return {meeting, connection.userId, connection.name, first != m_firstPlaces.constEnd() && *first == connection.userId};
}

void RelayServer::logFor(const PeerConnection& connection, const QString& line, ParticipantLog::Kind kind) {
    if (connection.userId == 0 || !connection.meeting) {
        log(line);
        return;
    }
    m_participantLog.write(logPlace(connection), line, kind);
}

void RelayServer::writeAllLeftOut() { m_participantLog.writeAllLeftOut(); }

void RelayServer::logForUser(qint64 id, const QString& line) {
    // Ids above kLodUserId stand for a media item's streams. Taking the offset off gives the
    // participant whose engine sends them: a line about kLodUserId + 12 is logged for user 12.
    const qint64 user = id > op::kLodUserId ? id - op::kLodUserId : id;
    if (const PeerConnection* c = m_byUser.value(user)) logFor(*c, line);
    else log(line);
}

// Checks the form, then the proof for this meeting and name, then the run, then whether the place
// came back before. A failed check does not refuse the join: the reason is logged and the empty
// result lets it go on as that of a newcomer.
FormerPlace RelayServer::formerPlace(const PeerConnection& connection, const QJsonObject& join) {
    const QJsonValue former = join.value(QLatin1String("former"));
    if (former.isUndefined()) return {};
    const QString meeting = connection.meeting->settings().id;
    FormerFault fault = FormerFault::None;
    const auto place = m_tokens.formerPlaceOf(former, meeting, connection.name, &fault);
    const QString without = QStringLiteral("user %1 joins without a former place: ").arg(connection.userId);
    if (fault == FormerFault::Malformed) {
        logFor(connection, without + QStringLiteral("its \"former\" is malformed (not a run, an id and a ticket of their forms)"));
        return {};
    }
    if (!place) {
        logFor(connection, without + QStringLiteral("its ticket does not verify for meeting %1 and its name (another name, id, meeting or "
                                     "secret: one MAC cannot tell which)")
                          .arg(nk::log::field(meeting, 64)));
        return {};
    }
    // A ticket of this run names a place of this run: no meeting before.
    if (place->run == m_run) {
        logFor(connection, without + QStringLiteral("its ticket is one of this run, not of a run before it"));
        return {};
    }
    // Once in a run: a later join showing the place (after a leave, on
    // another connection, beside the one that came back) is nobody's return.
    if (const Meeting::Return* back = connection.meeting->returnOf(*place)) {
        const bool present = connection.meeting->formerHolder(*place) != 0;
        logFor(connection, without + QStringLiteral("its former place %1 of run %2 came back at %3 as user %4%5")
                                         .arg(place->id)
                                         .arg(nk::log::field(place->run, 64), back->at.toString(QStringLiteral("HH:mm:ss")))
                                         .arg(back->id)
                                         .arg(present ? QStringLiteral(", who is here") : QStringLiteral(", since gone")));
        return {};
    }
    return *place;
}

// Covers an engine whose join with an earlier run's ticket was carried out, but which never showed
// that it got the answer. When a second join shows the same ticket, this connection takes over the
// id of that first return, so the person does not appear twice. False means no takeover, and
// request goes on with an ordinary join.
bool RelayServer::takeReturn(PeerConnection* connection, const QJsonObject& join) {
    const QJsonValue former = join.value(QLatin1String("former"));
    if (former.isUndefined()) return false;
    Meeting& meeting = *connection->meeting;
    const auto place = m_tokens.formerPlaceOf(former, meeting.settings().id, connection->name);
    if (!place || place->run == m_run) return false;
    const Meeting::Return* back = meeting.returnOf(*place);
    if (!back || !meeting.contains(back->id)) return false;
    // Copied out, since the calls below can change the meeting and with it what `back` points to.
    const qint64 id = back->id;
    // What the old connection still holds was sent before this join: it counts first.
    if (PeerConnection* stale = m_byUser.value(id); stale && m_untouchedReturns.contains(id)) stale->readWaiting();
    // Asked after the read, because the old connection's waiting input may hold a request or an
    // acknowledging ping. That shows its engine is in the meeting after all, and the place is then
    // left to it.
    if (!m_untouchedReturns.contains(id)) return false;
    if (PeerConnection* stale = m_byUser.value(id)) stale->abort(QStringLiteral("its place was taken by a join showing its ticket"));
    // The takeover needs the place held and without a connection, which closing the old one brings
    // about through onClosed. If it did not come to that, this connection keeps its own id.
    if (!meeting.isHeld(id) || m_byUser.contains(id)) return false;
    m_untouchedReturns.remove(id);
    // The engine's hello counted the meeting before: all that went to the place is new to it.
    if (!resumeBacklog(id, 0)) {
        log(QStringLiteral("user %1 given up: more went to it than its backlog of %2 messages or %3 bytes holds")
                .arg(id).arg(kMaxHeldMessages).arg(kMaxHeldBytes));
        forgetBacklog(id);
        deliver(meeting, meeting.giveUp(id));
        return false;
    }
    logFor(*connection, QStringLiteral("user %1 takes its former place's return %2, whose engine never had its join's answer")
                            .arg(connection->userId).arg(id));
    // The id that hello gave this connection leaves the map, and the connection is filed under the
    // returned place's id instead. This has to be done before deliver, which looks receivers up in
    // m_byUser.
    m_byUser.remove(connection->userId);
    connection->userId = id;
    m_byUser.insert(id, connection);
    deliver(meeting, meeting.takeWith(id, connection->standing));
    return true;
}

// A ticket belongs to one person, so only messages addressed to a single participant are
// considered. A failed join gets none, and neither does an id that the meeting no longer contains.
void RelayServer::giveTickets(const Meeting& meeting, Outbox* out) const {
    for (Outgoing& o : *out) {
        if (o.to.kind != Audience::Kind::Only) continue;
        const QString name = o.message.value(QLatin1String("op")).toString();
        // A missing result reads as -1 and so counts as a failed join, not as the 0 of success.
        const bool joined = name == QLatin1String(op::kJoined) && o.message.value(QLatin1String("result")).toInt(-1) == 0;
        if (!joined && name != QLatin1String(op::kTicket)) continue;
        const Participant* p = meeting.find(o.to.id);
        if (!p) continue;
        o.message.insert(QStringLiteral("run"), m_run);
        o.message.insert(QStringLiteral("ticket"),
                         m_tokens.formerTicket(m_run, meeting.settings().id, p->id, p->identity, p->ticketVouchesForRole()));
    }
}

// Requests after which a stream may gain or lose receivers. Another one that changes the viewers,
// the sharer or the playing item has to be added here, or request will not tell the engines that
// somebody now receives their stream or nobody does any more.
bool RelayServer::changesWatching(const QString& name) {
    static const QSet<QString> ops{QLatin1String(op::kJoin),      QLatin1String(op::kLeave),     QLatin1String(op::kVideoDisplay),
                                   QLatin1String(op::kAsBegin),   QLatin1String(op::kAsEnd),     QLatin1String(op::kUserEject),
                                   QLatin1String(op::kLodStart),  QLatin1String(op::kLodPause),  QLatin1String(op::kLodStop),
                                   QLatin1String(op::kLodRemove), QLatin1String(op::kLodFail)};
    return ops.contains(name);
}

// Counts only receivers that have a connection. If user 4 shares and the only other place is held
// with its connection gone, the share is unwatched until that user comes back. Channels that are
// not tracked here count as watched.
bool RelayServer::watched(const Meeting& meeting, qint64 sender, int channel) const {
    auto connected = [&](qint64 id) { return id != sender && m_byUser.contains(id) && meeting.contains(id); };
    if (channel == op::kChannelVideo) {
        const QList<qint64> viewers = meeting.media().videoViewers(sender);
        return std::any_of(viewers.begin(), viewers.end(), connected);
    }
    // The share and the playing media item's streams go to everyone else.
    if (channel == op::kChannelDesktop) {
        if (meeting.media().sharer() != sender) return false;
    } else if (channel == op::kChannelLodVideo || channel == op::kChannelLodAudio) {
        if (meeting.media().mediaPlayer() != sender) return false;
    } else {
        return true;
    }
    bool any = false;
    meeting.forEachParticipant([&](qint64 id) { any = any || connected(id); });
    return any;
}

// Tells a connection whether a media frame is worth reading at all; one that nobody would get is
// skipped and counted. It is asked for each frame, so for sound and the share it settles for the
// number of places instead of walking through them.
bool RelayServer::wantsMedia(const PeerConnection* connection, std::uint16_t channel) {
    const Meeting* meeting = connection->meeting;
    // Before the hello there is no meeting to ask. The frame is let through so that onFrame sees
    // it and ends the connection.
    if (!meeting) return true;
    const qint64 sender = connection->userId;
    bool wanted = true;
    // Sound and the share go to everyone else; the count of places is enough to know there is nobody.
    if (!meeting->contains(sender)) wanted = false;
    else if (channel == op::kChannelVideo) wanted = watched(*meeting, sender, channel);
    else if (channel == op::kChannelDesktop) wanted = meeting->media().sharer() == sender && meeting->size() > 1;
    else if (channel == op::kChannelAudio) wanted = meeting->size() > 1;
    else if (channel == op::kChannelLodVideo || channel == op::kChannelLodAudio)
        wanted = meeting->media().mediaPlayer() == sender && meeting->size() > 1;
    if (wanted) return true;
    ++m_mediaSkipped;
    // An engine told that nobody receives the stream sends nothing; one that
    // sends all the same (an older one) is named once a minute.
    const qint64 key = sender * 8 + channel;
    if (m_toldUnwatched.contains(key)) {
        const qint64 now = m_clock();
        const auto logged = m_unwatchedLoggedMs.constFind(key);
        if (logged == m_unwatchedLoggedMs.constEnd() || now - *logged >= 60000) {
            m_unwatchedLoggedMs.insert(key, now);
            logFor(*connection, QStringLiteral("user %1 sends on channel %2, which nobody receives, though told so; skipped unread").arg(sender).arg(channel));
        }
    }
    return false;
}

// Compares how things stand with what each engine was last told and sends only the differences. A
// stream that is not in m_toldUnwatched counts as told to be watched, which is also the state an
// engine begins with.
void RelayServer::tellWatched(const Meeting& meeting) {
    meeting.forEachParticipant([&](qint64 id) {
        PeerConnection* c = m_byUser.value(id);
        if (!c || meeting.isHeld(id)) return;
        for (const int channel : kWatchedChannels) {
            // Packs user and channel into one number: user 5 on channel 3 is 43. Pairs stay apart
            // as long as channel numbers are below 8. wantsMedia and onClosed build the same key,
            // so the three must change together.
            const qint64 key = id * 8 + channel;
            const bool now = watched(meeting, id, channel);
            // Skips a stream whose state is already known to its engine: watched and not in the
            // set, or unwatched and in it. A stream watched again while its key is still in the
            // set passes on, leaves the set and is announced.
            if (now != m_toldUnwatched.contains(key)) continue;
            if (now) m_toldUnwatched.remove(key);
            else m_toldUnwatched.insert(key);
            c->send(nk::proto::FrameWriter::control(nk::proto::StreamWatch{std::uint16_t(channel), now}.message()));
        }
    });
}

// `sent` says whether the frame has gone to a connection or still waits for the place's return.
// Numbers must be added in rising order, since acknowledging works from the front. False means
// that the backlog cannot be brought within its bounds without losing a waiting message; the entry
// is in it all the same, and the caller has to give the place up.
bool RelayServer::keep(qint64 id, qint64 number, const QByteArray& frame, bool sent) {
    Backlog& backlog = m_backlog[id];
    const qint64 now = m_loopTime.elapsed();
    backlog.entries.push_back({number, frame, sent, now});
    backlog.bytes += frame.size();
    if (backlog.unackedSinceMs < 0) backlog.unackedSinceMs = now;
    // Places that get the same message share its frame, so the total counts it once: 200 bytes
    // kept for 3 places add 200 to each place's own bytes, but 200 and not 600 to
    // m_heldBytesInAll.
    if (++m_heldNumbers[number] == 1) m_heldBytesInAll += frame.size();
    while (!backlog.entries.empty() &&
           (backlog.entries.size() > size_t(kMaxHeldMessages) || backlog.bytes > kMaxHeldBytes)) {
        // What waits for a held place never makes way: the place is given up instead.
        if (!backlog.entries.front().sent) return false;
        popOldest(backlog, true);
    }
    return true;
}

// The backlog must not be empty. `madeWay` marks a message dropped without being acknowledged; its
// number is remembered so that resumeBacklog can later tell that the engine may have missed it.
void RelayServer::popOldest(Backlog& backlog, bool madeWay) {
    const Backlog::Entry& oldest = backlog.entries.front();
    if (madeWay) backlog.madeWayUpTo = oldest.number;
    backlog.bytes -= oldest.frame.size();
    const auto held = m_heldNumbers.find(oldest.number);
    // The total goes down only when the last place that keeps this number lets go of it, the
    // counterpart of the count made in keep.
    if (held != m_heldNumbers.end() && --*held == 0) {
        m_heldBytesInAll -= oldest.frame.size();
        m_heldNumbers.erase(held);
    }
    // Stays last, because `oldest` refers to the entry that is removed here.
    backlog.entries.pop_front();
}

// Takes the entries out one at a time instead of just erasing the map's entry, so that the shared
// counts and the service's total go down with them.
void RelayServer::forgetBacklog(qint64 id) {
    const auto it = m_backlog.find(id);
    if (it == m_backlog.end()) return;
    while (!it->entries.empty()) popOldest(*it, false);
    m_backlog.erase(it);
}

// Brings the total back to the service's bound. A held place loses its whole backlog and is
// returned, and the caller must give it up in its meeting. A connected place loses only its oldest
// messages, which it misses only if its connection ends before it has acknowledged them.
QList<qint64> RelayServer::trimToServiceBound() {
    QList<qint64> givenUp;
    if (m_heldBytesInAll <= m_maxHeldBytesInAll) return givenUp;
    // What places no longer in any meeting left behind goes first, as nobody can miss it; that
    // alone may be enough, and the loop below then stops at once.
    forgetBacklogOfAbsent();
    std::vector<BacklogView> places;
    QSet<qint64> held;
    for (const auto& entry : m_meetings) {
        // A named pointer: a lambda may not capture a structured binding (C++17).
        const Meeting* meeting = entry.second.get();
        meeting->forEachParticipant([&](qint64 id) {
            const auto it = m_backlog.constFind(id);
            if (it == m_backlog.cend() || it->entries.empty()) return;
            const Participant* p = meeting->find(id);
            places.push_back({id, it->bytes, p->away(), it->unackedSinceMs});
            if (p->away()) held.insert(id);
        });
    }
    for (const qint64 id : backlogsToTrim(std::move(places))) {
        // Looked at before each place, so that no more of them are touched than the bound calls
        // for.
        if (m_heldBytesInAll <= m_maxHeldBytesInAll) break;
        if (held.contains(id)) {
            forgetBacklog(id);
            givenUp.append(id);
            ++m_trims.givenUp;
            continue;
        }
        Backlog& backlog = m_backlog[id];
        m_trims.places.insert(id);
        // Dropping a message frees bytes only if no other place keeps it. One backlog may
        // therefore run empty without the total moving, and the next place is then trimmed.
        while (!backlog.entries.empty() && m_heldBytesInAll > m_maxHeldBytesInAll) {
            popOldest(backlog, true);
            ++m_trims.madeWay;
        }
    }
    m_trims.mostHeldAfter = std::max(m_trims.mostHeldAfter, m_heldBytesInAll);
    return givenUp;
}

// Sums up all trims since its last line and writes one line per kTrimLogMs at most, so a service
// that stays at its bound does not fill the log.
void RelayServer::logTrims() {
    const qint64 now = m_clock();
    if ((m_trims.places.isEmpty() && m_trims.givenUp == 0) || now - m_trims.lastLineMs < kTrimLogMs) return;
    const QString held = m_trims.givenUp == 0 ? QString() : QStringLiteral(" and %1 held places were given up").arg(m_trims.givenUp);
    log(QStringLiteral("the service's backlogs passed their bound of %1 bytes: %2 unacknowledged messages of %3 connected places "
                       "made way%4, the longest without acknowledging first; at most %5 bytes held after each trim")
            .arg(m_maxHeldBytesInAll).arg(m_trims.madeWay).arg(m_trims.places.size()).arg(held).arg(m_trims.mostHeldAfter));
    // Clears the counts for the next line. The time is set again right after, because it is part
    // of what is cleared and the limit above needs it.
    m_trims = Trims{};
    m_trims.lastLineMs = now;
}

// An acknowledgement covers everything up to its number: with 10, 11 and 14 kept, 12 drops 10 and
// 11. An entry that was not sent yet stops the loop whatever the number. Only the connection that
// now holds the place counts, so a late ping on a replaced one changes nothing.
void RelayServer::acknowledge(PeerConnection* connection, qint64 got) {
    if (connection->userId == 0 || !connection->acknowledges || m_byUser.value(connection->userId) != connection) return;
    const auto it = m_backlog.find(connection->userId);
    if (it == m_backlog.end()) return;
    Backlog& backlog = *it;
    while (!backlog.entries.empty() && backlog.entries.front().sent && backlog.entries.front().number <= got) popOldest(backlog, false);
    backlog.acknowledged(got);
}

// Sets the time since which the place has been behind, used to choose whom to trim. Say 5 and 6
// made way and 7 is kept: got 4 leaves the time alone, since 5 is still open, while got 6 moves it
// to when 7 was kept. With nothing left it becomes -1.
void RelayServer::Backlog::acknowledged(qint64 got) {
    // A message after `got` that made way is still unacknowledged: the place counts from where it did.
    if (got >= 0 && madeWayUpTo > got) return;
    unackedSinceMs = entries.empty() ? -1 : entries.front().keptMs;
}

// Cuts the backlog down to what the returning engine lacks. False means that a message after `got`
// has already made way, so the gap cannot be filled: with madeWayUpTo at 20, got 18 fails and got
// 20 goes on. Without any backlog nothing was missed. The check comes before the dropping, so a
// failure leaves the entries for the caller to forget.
bool RelayServer::resumeBacklog(qint64 id, qint64 got) {
    const auto it = m_backlog.find(id);
    if (it == m_backlog.end()) return true;
    Backlog& backlog = *it;
    // What went to a connection (the front of the backlog) and what the
    // engine had; nothing else can have been handled, whatever `got` says.
    auto had = [&](const Backlog::Entry& entry) { return entry.sent && (got < 0 || entry.number <= got); };
    if (got >= 0 && backlog.madeWayUpTo > got) return false;
    while (!backlog.entries.empty() && had(backlog.entries.front())) popOldest(backlog, false);
    backlog.acknowledged(got);
    return true;
}

// Sends the entries in their order and only marks them, without taking them out. If the connection
// ends halfway, both the sent and the waiting part are still there for the next return.
void RelayServer::sendBacklog(PeerConnection* connection) {
    const qint64 id = connection->userId;
    const auto it = m_backlog.find(id);
    if (it == m_backlog.end()) return;
    int waited = 0;
    int undelivered = 0;
    for (Backlog::Entry& entry : it->entries) {
        // A send may drop a peer that reads too slowly: the rest waits for its next return.
        if (m_byUser.value(id) != connection) break;
        connection->send(entry.frame);
        // The flag still has its old value here: set, the frame went to an earlier connection that
        // did not get it acknowledged; unset, it had waited since the place lost its connection.
        ++(entry.sent ? undelivered : waited);
        entry.sent = true;
    }
    if (waited + undelivered > 0)
        log(QStringLiteral("user %1 is back: %2 messages that waited for it, %3 that its old connection had not delivered")
                .arg(id).arg(waited).arg(undelivered));
    // Kept until acknowledged, for an engine that acknowledges.
    if (!connection->acknowledges && m_byUser.value(id) == connection) forgetBacklog(id);
}

bool RelayServer::present(qint64 id) const {
    for (const auto& [meetingId, meeting] : m_meetings)
        if (meeting->contains(id)) return true;
    return false;
}

// A place can leave its meeting while its backlog and request count remain, so both are cleared
// from time to time. The ids are collected first, because forgetBacklog erases from the map that
// is being walked.
void RelayServer::forgetBacklogOfAbsent() {
    QList<qint64> absent;
    for (auto it = m_backlog.cbegin(); it != m_backlog.cend(); ++it)
        if (!present(it.key())) absent.append(it.key());
    for (const qint64 id : absent) forgetBacklog(id);
    // A place's count goes with the place (ids are never given twice).
    for (auto it = m_handledRequests.begin(); it != m_handledRequests.end();)
        it = present(it.key()) ? std::next(it) : m_handledRequests.erase(it);
}

// Chooses the receivers by channel and stops early when there are none. Pictures and the share go
// on to video, which deals with key frames and slow receivers; sound is sent from here. A frame on
// any other channel is dropped without a word.
void RelayServer::media(PeerConnection* connection, const nk::proto::Frame& frame) {
    const Meeting& meeting = *connection->meeting;
    const qint64 sender = connection->userId;
    if (!meeting.contains(sender)) return;
    QList<qint64> to;
    if (frame.channel == op::kChannelVideo) {
        to = meeting.media().videoViewers(sender);
    } else if (frame.channel == op::kChannelAudio) {
        // The sound gate judges the packet by the sender's present state in the meeting. The
        // contains check above makes sure that there is a participant to look up.
        if (!m_audio.pass(*meeting.find(sender), frame.media)) return;
        if (std::uint32_t sequence = 0; nk::proto::AudioTrace::enabled() && nk::proto::AudioTrace::sequenceOf(frame.media, false, &sequence))
            nk::proto::AudioTrace::stamp("service", sequence);
        meeting.forEachParticipant([&](qint64 id) {
            if (id != sender) to << id;
        });
    } else if (frame.channel == op::kChannelLodVideo || frame.channel == op::kChannelLodAudio) {
        mediaItemStreams(connection, frame);
        return;
    } else if (frame.channel == op::kChannelDesktop) {
        // Only the live share reaches the others.
        if (meeting.media().sharer() != sender) return;
        meeting.forEachParticipant([&](qint64 id) {
            if (id != sender) to << id;
        });
    } else {
        return;
    }
    if (to.isEmpty()) return;
    if (frame.channel != op::kChannelAudio) {
        video(connection, frame, to);
        return;
    }
    // Only sound gets this far. The frame is built once and then given to every receiver, rather
    // than built again for each.
    const QByteArray out = fromSender(frame.channel, sender, frame.media);
    if (out.isEmpty()) return;
    const bool audio = frame.channel == op::kChannelAudio;
    for (qint64 id : to)
        if (PeerConnection* c = m_byUser.value(id); c && c != connection) c->sendMedia(out, audio);
}

// The item's streams arrive on channels of their own but leave on the ordinary picture and sound
// channels, under the id that mediaStream gives for the owner. Receivers can so take them like the
// streams of one more participant.
void RelayServer::mediaItemStreams(PeerConnection* connection, const nk::proto::Frame& frame) {
    const Meeting& meeting = *connection->meeting;
    const qint64 owner = connection->userId;
    // Only the item that plays is heard and seen; a paused or stopped one's late frames go nowhere.
    if (meeting.media().mediaPlayer() != owner) return;
    const qint64 stream = MeetingMedia::mediaStream(owner);
    QList<qint64> to;
    meeting.forEachParticipant([&](qint64 id) {
        if (id != owner) to << id;
    });
    if (to.isEmpty()) return;
    nk::proto::Frame out = frame;
    if (frame.channel == op::kChannelLodVideo) {
        out.channel = op::kChannelVideo;
        video(connection, out, to, stream);
        return;
    }
    // The item is no participant of the meeting, so one is made up for the sound gate, with the
    // stream's id and an open microphone. The owner's own microphone therefore has no say in
    // whether the item is heard.
    Participant pseudo;
    pseudo.id = stream;
    pseudo.status = kStatusMicOpen;
    if (!m_audio.pass(pseudo, frame.media)) return;
    const QByteArray bytes = fromSender(op::kChannelAudio, stream, frame.media);
    if (bytes.isEmpty()) return;
    for (qint64 id : to)
        if (PeerConnection* c = m_byUser.value(id); c && c != connection) c->sendMedia(bytes, true);
}

// `source` is 0 for a participant's own pictures and the stream's id for a media item. Receivers
// see that id and the forwarding state is kept under it, while notices about congestion go to the
// connection the packet came from.
void RelayServer::video(PeerConnection* connection, const nk::proto::Frame& frame, const QList<qint64>& to, qint64 source) {
    const qint64 sender = source != 0 ? source : connection->userId;
    QString error;
    const std::optional<nk::proto::VideoPacket> packet = nk::proto::VideoPacket::read(frame.media, &error);
    if (!packet) {
        // Refused before anyone tries to decode it; one line a second per sender.
        const qint64 now = m_clock();
        const auto logged = m_badVideoLoggedMs.constFind(sender);
        if (logged == m_badVideoLoggedMs.constEnd() || now - *logged >= 1000) {
            m_badVideoLoggedMs.insert(sender, now);
            logFor(*connection, QStringLiteral("video packet of user %1 on channel %2 dropped: %3").arg(sender).arg(frame.channel).arg(error));
        }
        return;
    }
    const VideoForwarding::Route route = m_video.route(sender, frame.channel, packet->key, to, m_clock());
    if (route.askKey) askForKey(sender, frame.channel);
    if (route.forward.isEmpty()) return;
    const QByteArray out = fromSender(frame.channel, sender, frame.media);
    if (out.isEmpty()) return;
    bool congested = false;
    for (qint64 id : route.forward) {
        PeerConnection* c = m_byUser.value(id);
        if (!c || c == connection || c->sendVideo(out, m_videoQueueBytes)) continue;
        // Behind by more than its bound: the stream waits for a key frame
        // rather than growing the queue, and the sender slows down. A receiver
        // that still cannot take the key frame that ends its wait goes on
        // waiting; it is no new sign of congestion.
        const bool wasInSync = m_video.inSync(id, sender, frame.channel);
        if (m_video.resync(id, sender, frame.channel, m_clock())) askForKey(sender, frame.channel);
        if (!wasInSync) continue;
        congested = true;
        // A line about the receiver that the sender's stream causes: bounded apart from the receiver's own.
        logFor(*c, QStringLiteral("connection %1 (user %2) falls behind with %3 bytes queued: user %4's pictures on channel %5 held until a key frame")
                .arg(c->serial()).arg(id).arg(c->queuedBytes()).arg(sender).arg(frame.channel), ParticipantLog::Kind::Caused);
    }
    // One notice for each packet, however many receivers fell behind. A media item's frame was
    // moved to the ordinary picture channel before it came here, so its owner is told the channel
    // it really sends on.
    if (congested)
        connection->send(nk::proto::FrameWriter::control(
            {{QStringLiteral("op"), QLatin1String(op::kVideoCongestion)},
             {QStringLiteral("channel"), source != 0 ? op::kChannelLodVideo : int(frame.channel)}}));
}

// Turns a media item's stream back into its source: kLodUserId + 12 on the picture channel becomes
// user 12 on kChannelLodVideo. If the sender has no connection at the moment, nothing is sent.
void RelayServer::askForKey(qint64 sender, int channel) {
    // The media pseudo-participant's pictures come from its owner's engine, on a channel of their own.
    if (sender > op::kLodUserId && channel == op::kChannelVideo) {
        sender -= op::kLodUserId;
        channel = op::kChannelLodVideo;
    }
    if (PeerConnection* c = m_byUser.value(sender))
        c->send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kVideoKey)}, {QStringLiteral("channel"), channel}}));
}

// Takes a request for a key frame only from a receiver that the stream goes to, by the same
// conditions under which media passes it on. Even then the sender is asked only if resync says so.
void RelayServer::keyRequest(PeerConnection* connection, const QJsonObject& request) {
    const Meeting& meeting = *connection->meeting;
    const qint64 receiver = connection->userId;
    const qint64 sender = request.value(QLatin1String("id")).toInteger();
    const int channel = request.value(QLatin1String("channel")).toInt();
    QString reason;
    if (sender > op::kLodUserId && channel == op::kChannelVideo && meeting.contains(receiver)) {
        // The playing media item's pictures, which everyone but its owner receives.
        const qint64 owner = meeting.media().mediaPlayer();
        // An owner of 0 means that nothing plays. The id must also be that of the item playing
        // now, so a late request for an earlier one is refused, and so is one by the owner, who
        // does not receive its own item.
        if (owner == 0 || MeetingMedia::mediaStream(owner) != sender || owner == receiver) {
            connection->send(nk::proto::FrameWriter::control(refusal(request, QStringLiteral("no media item plays"), false)));
            return;
        }
        if (m_video.resync(receiver, sender, channel, m_clock())) askForKey(sender, channel);
        return;
    }
    if (!meeting.contains(receiver)) reason = QStringLiteral("not in the meeting");
    else if (channel != op::kChannelVideo && channel != op::kChannelDesktop) reason = QStringLiteral("not a video channel");
    else if (sender == receiver || !meeting.contains(sender)) reason = QStringLiteral("no such sender");
    else if (channel == op::kChannelVideo && !meeting.media().videoViewers(sender).contains(receiver))
        reason = QStringLiteral("this video is not displayed");
    else if (channel == op::kChannelDesktop && meeting.media().sharer() != sender) reason = QStringLiteral("no share of this sender");
    if (!reason.isEmpty()) {
        logFor(*connection, QStringLiteral("refused %1 from user %2: %3").arg(QLatin1String(op::kVideoKey)).arg(receiver).arg(reason));
        connection->send(nk::proto::FrameWriter::control(refusal(request, reason, false)));
        return;
    }
    if (m_video.resync(receiver, sender, channel, m_clock())) askForKey(sender, channel);
}

// Sends the messages in order and works out the receivers afresh for each, since sending one may
// change who is there. `writer` and `request` name what caused them and are needed only when a
// message outgrows a frame. Places that cannot be kept are given up after the loop, because that
// calls deliver again.
void RelayServer::deliver(Meeting& meeting, const Outbox& out, qint64 writer, const QJsonObject* request) {
    QList<qint64> givenUp;
    for (const Outgoing& o : out) {
        const QString name = o.message.value(QLatin1String("op")).toString();
        // A place that has not rejoined yet gets the answers to its own
        // requests (its join's among them) at once; the rest waits, in order,
        // until its join's answer has gone.
        const bool answer = name == QLatin1String(op::kJoined) || name == QLatin1String(op::kRefused);
        // Recipients first: a send may drop a slow peer, which changes the meeting.
        // A dropped peer is deleted later, from the event loop, so the pointers hold.
        std::vector<PeerConnection*> recipients;
        std::vector<qint64> held;
        auto add = [&](qint64 id) {
            PeerConnection* c = m_byUser.value(id);
            if (meeting.isHeld(id) && !(answer && c)) held.push_back(id);
            else if (c) recipients.push_back(c);
        };
        switch (o.to.kind) {
        case Audience::Kind::Everyone:
            meeting.forEachParticipant(add);
            break;
        case Audience::Kind::EveryoneBut:
            meeting.forEachParticipant([&](qint64 id) {
                if (id != o.to.id) add(id);
            });
            break;
        case Audience::Kind::Only:
            add(o.to.id);
            break;
        case Audience::Kind::Some:
            for (qint64 id : o.to.ids) add(id);
            break;
        }
        // One number for all its receivers, so that the frame is shared.
        const bool isNumbered = numbered(name);
        // The count runs across all meetings, so a single place sees gaps in its numbers. That
        // does no harm, as acknowledging and resuming compare numbers only by order. A number is
        // used up even if its message then turns out too large to send.
        const qint64 number = isNumbered ? ++m_lastNumber : 0;
        QByteArray frame;
        if (isNumbered) {
            QJsonObject message = o.message;
            message.insert(QStringLiteral("n"), number);
            frame = nk::proto::FrameWriter::control(message);
        } else {
            frame = nk::proto::FrameWriter::control(o.message);
        }
        if (frame.isEmpty()) {
            logForUser(writer, QStringLiteral("message \"%1\" of user %2's request exceeds the frame limit; not sent").arg(nk::log::field(name, 64)).arg(writer));
            if (name == QLatin1String(op::kJoined)) {
                // The newcomer learns that its join failed instead of waiting for ever.
                frame = nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kJoined)},
                                                         {QStringLiteral("result"), 1},
                                                         {QStringLiteral("you"), o.message.value(QLatin1String("you"))}});
            } else {
                // The sender of the request learns that its answer could not be sent. For messages
                // that no request caused there is nobody to tell, and the log line above is all
                // that remains of them.
                if (request && writer != 0)
                    if (PeerConnection* c = m_byUser.value(writer))
                        c->send(nk::proto::FrameWriter::control(
                            refusal(*request, QStringLiteral("the answer to this request exceeds the frame limit"), false)));
                continue;
            }
        }
        for (PeerConnection* c : recipients) {
            const qint64 id = c->userId;
            // Taken before the send, because a send that drops the peer makes its place held.
            // Comparing the two tells a peer lost just now, whose message has to be kept, from one
            // that has not rejoined and only got an answer.
            const bool wasHeld = meeting.isHeld(id);
            c->send(frame);
            if (o.closeAfter) c->closeAfterSending(QStringLiteral("ejected from the meeting"));
            if (!isNumbered || wasHeld || !meeting.contains(id)) continue;
            // A peer dropped by this send (it read too slowly) did not get it: it waits for its return.
            if (meeting.isHeld(id)) held.push_back(id);
            else if (c->acknowledges) keep(id, number, frame, true);
        }
        // What the returning place's join restates (the roster, the room's
        // state, documents and media) does not wait; the rest does, in order.
        if (isNumbered)
            for (qint64 id : held)
                if (!keep(id, number, frame, false) && !givenUp.contains(id)) givenUp.append(id);
    }
    // The backlog goes first, so that nothing is kept for an id that does not come back. What
    // giveUp returns is for those who remain and goes out through a nested call.
    for (qint64 id : givenUp) {
        log(QStringLiteral("user %1 given up: more than %2 messages or %3 bytes waited for it")
                .arg(id).arg(kMaxHeldMessages).arg(kMaxHeldBytes));
        forgetBacklog(id);
        deliver(meeting, meeting.giveUp(id));
    }
    // This bound is for the whole service, so a place returned here may be in another meeting than
    // the one being served; that is why all meetings are searched. Its backlog is already gone.
    for (qint64 id : trimToServiceBound()) {
        log(QStringLiteral("user %1 given up: the service's backlogs held more than %2 bytes in all, and of what was left its "
                           "held place's had gone unacknowledged longest")
                .arg(id).arg(m_maxHeldBytesInAll));
        for (auto& [meetingId, other] : m_meetings)
            if (other->contains(id)) deliver(*other, other->giveUp(id));
    }
}

bool RelayServer::numbered(const QString& name) { return nk::proto::relayNumbers(name); }

// Logs only the step from or to zero: 0 to 1 starts the meeting and 1 to 0 ends it, while 2 to 1
// says nothing.
void RelayServer::noteSize(const Meeting& meeting, int before) {
    if (before == 0 && meeting.size() > 0) log(QStringLiteral("==== meeting %1 started ====").arg(meeting.settings().id));
    if (before > 0 && meeting.size() == 0) log(QStringLiteral("==== meeting %1 ended ====").arg(meeting.settings().id));
}

// The one way out for a connection, whoever ended it. What belongs to the connection is cleared
// here; whether its place is held or ends is left to the meeting's drop.
void RelayServer::onClosed(PeerConnection* connection, const QString& reason) {
    // At the latest at a connection's close, what its participant's bound left out is counted.
    const QString leftOut = connection->userId == 0 || !connection->meeting
                                ? QString()
                                : m_participantLog.takeLeftOut(logPlace(*connection));
    log(QStringLiteral("connection %1 (%2) closed: %3%4")
            .arg(connection->serial())
            .arg(connection->peer(), reason, leftOut.isEmpty() ? QString() : QStringLiteral("; ") + leftOut));
    m_connections.remove(connection);
    // A connection whose hello was never accepted has no id and no place, so nothing below
    // concerns it.
    if (connection->userId == 0) return;
    // Done before drop, so that deliver no longer picks the closed connection and the place counts
    // as free for a resume. Another connection may be filed under this id only after this has run,
    // or its entry would be the one removed.
    m_byUser.remove(connection->userId);
    m_audio.forget(connection->userId);
    m_video.forget(connection->userId);
    m_badVideoLoggedMs.remove(connection->userId);
    // Its next connection's engine begins with every stream watched.
    for (const int channel : kWatchedChannels) {
        m_toldUnwatched.remove(connection->userId * 8 + channel);
        m_unwatchedLoggedMs.remove(connection->userId * 8 + channel);
    }
    Meeting& meeting = *connection->meeting;
    const int before = meeting.size();
    deliver(meeting, meeting.drop(connection->userId));
    // With one receiver less, some senders may now have nobody left and are told so.
    tellWatched(meeting);
    noteSize(meeting, before);
}

// If the whole relay stood still, every peer would look silent for that time. The connections are
// therefore excused before the limits are enforced, and not after.
void RelayServer::tick() {
    const qint64 loopNow = m_loopTime.elapsed();
    const qint64 now = m_clock();
    const qint64 gap = loopNow - m_lastTickLoopMs;
    // On the limits' clock no more than passed on it (the same clock but in tests).
    const qint64 excused = std::min(gap, now - m_lastTickMs);
    m_lastTickLoopMs = loopNow;
    m_lastTickMs = now;
    // `gap` includes the usual interval, so only what goes beyond it counts as a stall. If 9000 ms
    // passed in the loop while the limits' clock moved by 2000, no more than 2000 is excused.
    if (gap - kTickMs > kStallMarginMs) {
        log(QStringLiteral("the relay stood still for %1 ms; its peers' time limits start from now").arg(gap));
        for (auto it = m_connections.keyBegin(); it != m_connections.keyEnd(); ++it) (*it)->excuse(excused);
    }
    enforceTimeLimits();
}

// Input that has already arrived is read first, so that a peer is judged by what it sent and not
// by how late the relay came to read it. Peers over a limit are collected and aborted afterwards,
// because closing one takes it out of the table being walked.
void RelayServer::enforceTimeLimits() {
    // Reading may close connections, which changes the table: take it first.
    const QList<PeerConnection*> open = m_connections.keys();
    for (PeerConnection* c : open)
        if (m_connections.contains(c)) c->readWaiting();
    QList<QPair<PeerConnection*, QString>> late;
    for (auto it = m_connections.keyBegin(); it != m_connections.keyEnd(); ++it) {
        PeerConnection* c = *it;
        // The first limit that is passed gives the reason. A connection still within its hello
        // deadline falls under the silence and frame limits as well.
        if (!c->helloAccepted() && c->ageMs() > kHelloDeadlineMs)
            late.append({c, QStringLiteral("no hello within %1 s").arg(kHelloDeadlineMs / 1000)});
        else if (c->silentMs() > kSilenceLimitMs)
            late.append({c, QStringLiteral("silent for %1 s").arg(kSilenceLimitMs / 1000)});
        else if (c->unfinishedFrameMs() > PeerConnection::kFrameDeadlineMs)
            late.append({c, QStringLiteral("a frame unfinished for %1 s").arg(PeerConnection::kFrameDeadlineMs / 1000)});
    }
    for (const auto& [c, reason] : late) c->abort(reason);
    // Ends the held places whose time is up and tells the others. The size is compared here too,
    // since a meeting may end when its last held place expires.
    for (auto& [id, meeting] : m_meetings) {
        const int before = meeting->size();
        deliver(*meeting, meeting->expireAway());
        noteSize(*meeting, before);
    }
    // Comes after the expiry, so that places ended just now lose their backlog and request count
    // in this same tick.
    forgetBacklogOfAbsent();
    logTrims();
    m_participantLog.flush();
}

}  // namespace nk::relay
