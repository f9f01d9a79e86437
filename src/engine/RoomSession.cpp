#include "RoomSession.h"

#include "BoardSession.h"
#include "EngineLog.h"
#include "FamilySession.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/MessageNumbers.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/EngineSettingsKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <set>
#include <utility>

namespace nk::engine {
namespace op = nk::proto::op;

namespace {

constexpr qint64 kDefaultReconnectWindowMs = 60000;
constexpr qint64 kFirstRetryMs = 500;
constexpr qint64 kLongestRetryMs = 8000;

// The requests that carry what a person wrote.
bool isTyped(QLatin1String name) {
    return name == QLatin1String(op::kChatPublic) || name == QLatin1String(op::kChatPrivate) ||
           name == QLatin1String(op::kChatPanelist);
}

int64_t integer(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toInteger(); }
std::string text(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toString().toStdString(); }
int8_t flag(const QJsonObject& m, const char* field) {
    const QJsonValue v = m.value(QLatin1String(field));
    return v.isBool() ? int8_t(v.toBool()) : int8_t(v.toInteger() != 0);
}

// A control message as the trace shows it: what participants wrote and the
// telephone numbers they called masked, also a telephone participant's name
// and user id, which are its number.
QString traced(QJsonObject m) {
    for (const char* field : {"text", "rich", "extra", "number", "names", "resume", "ticket"})
        if (m.value(QLatin1String(field)).isString())
            m.insert(QLatin1String(field), EngineLog::mask(m.value(QLatin1String(field)).toString()));
    auto maskUser = [](QJsonObject user) {
        if (user.value(QLatin1String("userType")).toInt() == 12) {
            user.insert(QStringLiteral("name"), EngineLog::mask(user.value(QLatin1String("name")).toString()));
            user.insert(QStringLiteral("id"), EngineLog::mask(QString::number(user.value(QLatin1String("id")).toInteger())));
        }
        return user;
    };
    if (m.value(QLatin1String("user")).isObject()) m.insert(QStringLiteral("user"), maskUser(m.value(QLatin1String("user")).toObject()));
    if (m.value(QLatin1String("users")).isArray()) {
        QJsonArray users;
        for (const QJsonValue& v : m.value(QLatin1String("users")).toArray()) users.append(maskUser(v.toObject()));
        m.insert(QStringLiteral("users"), users);
    }
    return QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
}

STATE stateOf(int value) {
    STATE state;
    state.value = uint8_t(value);
    return state;
}

}  // namespace

RoomSession::RoomSession(const EventSinks& sinks, RelayLink& link, OwnRequests& requests)
    : m_sinks(sinks), m_link(link), m_requests(requests), m_network(sinks, link) {}

void RoomSession::begin(const nk::proto::LaunchCode& code) {
    reset();
    m_code = code;
    m_resumeSecret.clear();
    m_run.clear();
    m_ticket.clear();
    m_presenterToRestore = {};
    m_phase = Phase::Connecting;
    EngineLog::write(EngineLog::Info, QStringLiteral("connecting to the relay %1:%2 for meeting %3 as \"%4\"")
                                          .arg(code.host).arg(code.port).arg(code.meeting, code.name));
}

void RoomSession::reset() {
    m_requests.clear(QStringLiteral("the meeting was left"));
    m_phase = Phase::Idle;
    m_network.stop();
    m_resumeClock.invalidate();
    if (m_families) m_families->reset(false);
    if (m_board) m_board->reset();
    m_myId = 0;
    m_participants.clear();
    m_dataCentres.clear();
    m_currentDataCentre.clear();
    m_tokens.clear();
    m_publish = 0;
    m_publishBaseSeconds = 0;
    m_publishClock.invalidate();
    m_toldLocked = false;
    m_toldRecord = STATE::INITIAL;
    m_joinedId = 0;
    m_handRaised = false;
    m_forFormer.clear();
    m_forFormerClock.invalidate();
    m_lastNumber = 0;
    m_ackedNumber = 0;
    m_ackClock.invalidate();
}

void RoomSession::readDataCentres(const QJsonArray& idcs) {
    // Every welcome, a resume's and a restart's too, names the whole list:
    // it replaces the one before, each access point once, and the one chosen
    // stays chosen while it is listed.
    m_dataCentres.clear();
    for (const QJsonValue& v : idcs) {
        IDCInfo centre{text(v.toObject(), "id"), text(v.toObject(), "name")};
        const bool listed = std::any_of(m_dataCentres.begin(), m_dataCentres.end(),
                                        [&](const IDCInfo& known) { return known.strID == centre.strID; });
        if (!centre.strID.empty() && !listed) m_dataCentres.push_back(std::move(centre));
    }
    const bool kept = std::any_of(m_dataCentres.begin(), m_dataCentres.end(),
                                  [&](const IDCInfo& centre) { return centre.strID == m_currentDataCentre; });
    if (!kept) m_currentDataCentre = m_dataCentres.empty() ? std::string() : m_dataCentres.front().strID;
}

bool RoomSession::setCurrentDataCentre(const std::string& id) {
    for (const IDCInfo& centre : m_dataCentres) {
        if (centre.strID != id) continue;
        m_currentDataCentre = id;
        EngineLog::write(EngineLog::Info, QStringLiteral("data centre %1 chosen").arg(QString::fromStdString(id)));
        return true;
    }
    return false;
}

QJsonObject RoomSession::formerClaim() const {
    if (m_joinedId == 0 || m_ticket.isEmpty()) return {};
    return {{QStringLiteral("run"), m_run}, {QStringLiteral("id"), qint64(m_joinedId)}, {QStringLiteral("ticket"), m_ticket}};
}

int64_t RoomSession::tokenHolder(int32_t token) const {
    const auto it = m_tokens.find(token);
    return it == m_tokens.end() ? 0 : it->second;
}

int32_t RoomSession::tokenHeldByMe() const {
    for (const auto& [token, holder] : m_tokens)
        if (holder == m_myId && m_myId != 0) return token;
    return 0;
}

uint32_t RoomSession::publishSeconds() const {
    if (m_publish != STATE::RUNNING || !m_publishClock.isValid()) return 0;
    return uint32_t(m_publishBaseSeconds + m_publishClock.elapsed() / 1000);
}

void RoomSession::onInbound(RelayLink::Inbound& inbound) {
    switch (inbound.kind) {
    case RelayLink::Inbound::Kind::Connected:
        connected();
        return;
    case RelayLink::Inbound::Kind::Failed:
    case RelayLink::Inbound::Kind::Closed:
        closed(inbound.reason);
        return;
    case RelayLink::Inbound::Kind::Frame:
        break;
    }
    if (inbound.frame.kind != nk::proto::FrameKind::Control) {
        if (m_families && inMeeting()) m_families->onMedia(inbound.frame);
        return;
    }
    const QJsonObject& m = inbound.frame.control;
    const QString name = m.value(QLatin1String("op")).toString();
    if (EngineLog::enabled(EngineLog::Trace))
        EngineLog::write(EngineLog::Trace, QStringLiteral("<- %1").arg(traced(m)));
    if (!firstTime(m)) return;
    const auto handler = handlers().find(name);
    if (handler == handlers().end()) {
        if (inMeeting() || m_phase == Phase::Leaving) {
            if (m_families && m_families->onMessage(name, m)) return;
            if (m_board && m_board->onMessage(name, m)) return;
        }
        EngineLog::write(EngineLog::Warning, QStringLiteral("unknown message \"%1\" from the relay ignored").arg(name));
        return;
    }
    (this->*(handler->second))(m);
}

const std::map<QString, RoomSession::Handler>& RoomSession::handlers() {
    static const std::map<QString, Handler> table{
        {QLatin1String(op::kWelcome), &RoomSession::onWelcome},
        {QLatin1String(op::kRefused), &RoomSession::onRefused},
        {QLatin1String(op::kJoined), &RoomSession::onJoined},
        {QLatin1String(op::kTicket), &RoomSession::onTicket},
        {QLatin1String(op::kLeft), &RoomSession::onLeft},
        {QLatin1String(op::kUserJoin), &RoomSession::onUserJoin},
        {QLatin1String(op::kUserUpdate), &RoomSession::onUserUpdate},
        {QLatin1String(op::kUserLeave), &RoomSession::onUserLeave},
        {QLatin1String(op::kData), &RoomSession::onData},
        {QLatin1String(op::kLock), &RoomSession::onLock},
        {QLatin1String(op::kPublish), &RoomSession::onPublish},
        {QLatin1String(op::kRecord), &RoomSession::onRecord},
        {QLatin1String(op::kHandUpEvent), &RoomSession::onHandUp},
        {QLatin1String(op::kHandDownEvent), &RoomSession::onHandDown},
        {QLatin1String(op::kRollcall), &RoomSession::onRollcall},
        {QLatin1String(op::kRollcallAcked), &RoomSession::onRollcallAcked},
        {QLatin1String(op::kToken), &RoomSession::onToken},
        {QLatin1String(op::kChat), &RoomSession::onChat},
        {QLatin1String(op::kChatSelf), &RoomSession::onChatSelf},
        {QLatin1String(op::kLottery), &RoomSession::onLottery},
        {QLatin1String(op::kNotice), &RoomSession::onNotice},
        {QLatin1String(op::kPhoneStatus), &RoomSession::onPhoneStatus},
        {QLatin1String(op::kWebLayout), &RoomSession::onWebLayout},
        {QLatin1String(op::kWebPushQuantity), &RoomSession::onWebPushQuantity},
        {QLatin1String(op::kWebPushList), &RoomSession::onWebPushList},
        {QLatin1String(op::kPong), &RoomSession::onPong},
    };
    return table;
}

std::string RoomSession::querySetting(const char* key, const char* fallback) {
    std::string value = fallback;
    if (m_sinks.room) m_sinks.room->OnSettingQuery(key, value);
    return value;
}

void RoomSession::connected() {
    if (m_phase != Phase::Connecting) return;
    // The client's version and platform travel with the hello, as the engine's own identity.
    const std::string version = querySetting(nk::enginekeys::kAppVersion, "");
    const std::string platform = querySetting(nk::enginekeys::kAppPlatform, "");
    QJsonObject hello{{QStringLiteral("op"), QLatin1String(op::kHello)},
                      {QStringLiteral("meeting"), m_code.meeting},
                      {QStringLiteral("name"), m_code.name},
                      {QStringLiteral("token"), m_code.token},
                      {QStringLiteral("appVersion"), QString::fromStdString(version)},
                      {QStringLiteral("appPlatform"), QString::fromStdString(platform)},
                      {QStringLiteral("audioCodec"), QLatin1String(op::kAudioCodec)}};
    // Back after a lost link: the secret of my held place, and what of it I had.
    if (resuming() && !m_resumeSecret.isEmpty()) hello.insert(QStringLiteral("resume"), m_resumeSecret);
    hello.insert(QStringLiteral("got"), m_lastNumber);
    // Ahead of whatever my microphone, camera, share or film sent meanwhile.
    m_link.greet(nk::proto::FrameWriter::control(hello));
}

qint64 RoomSession::reconnectWindowMs() {
    bool ok = false;
    const qint64 configured = qEnvironmentVariable("NK_RECONNECT_WINDOW_MS").toLongLong(&ok);
    return ok && configured > 0 && configured < kDefaultReconnectWindowMs ? configured : kDefaultReconnectWindowMs;
}

void RoomSession::startReconnect(const QString& reason) {
    EngineLog::write(EngineLog::Warning, QStringLiteral("connection to the relay lost in the meeting: %1; trying again").arg(reason));
    m_phase = Phase::Reconnecting;
    m_network.stop();
    // The I/O thread has ended with the Closed it reported; what it had not
    // written goes with it: my requests are kept until handled.
    m_link.stop();
    m_windowMs = reconnectWindowMs();
    m_resumeClock.start();
    m_backoffMs = kFirstRetryMs;
    m_nextAttemptMs = kFirstRetryMs;
    if (m_sinks.room) m_sinks.room->OnRoomReconnecting();
}

void RoomSession::retryLater(const QString& reason) {
    EngineLog::write(EngineLog::Info, QStringLiteral("reconnection attempt failed: %1").arg(reason));
    m_phase = Phase::Reconnecting;
    m_backoffMs = std::min<qint64>(m_backoffMs * 2, kLongestRetryMs);
    m_nextAttemptMs = m_resumeClock.elapsed() + m_backoffMs;
}

void RoomSession::giveUp(LeaveReason reason) {
    EngineLog::write(EngineLog::Error, QStringLiteral("==== no connection to the relay within %1 s: left meeting %2 ====")
                                           .arg(m_windowMs / 1000.0).arg(m_code.meeting));
    m_link.stop();
    if (m_families) m_families->reset(true);
    reset();
    if (m_sinks.room) m_sinks.room->OnRoomLeave(reason);
}

void RoomSession::abandonReconnect() {
    EngineLog::write(EngineLog::Info, QStringLiteral("reconnection to meeting %1 given up: I left").arg(m_code.meeting));
    m_link.stop();
    reset();
}

bool RoomSession::waitsForRejoin(const char* name) const {
    return resuming() && !inMeeting() && isTyped(QLatin1String(name));
}

void RoomSession::onPong(const QJsonObject& m) {
    // The relay's word on my requests counts in my place only.
    if (const QJsonValue handled = m.value(QLatin1String(nk::proto::kHandledNumber)); inMeeting() && handled.isDouble())
        m_requests.handled(nk::proto::messageNumber(handled));
    m_network.onPong(m);
}

bool RoomSession::firstTime(const QJsonObject& m) {
    const QJsonValue number = m.value(QLatin1String("n"));
    // Numbers count in my place only: a message before my join is not of it.
    if (number.isUndefined() || (!inMeeting() && m_phase != Phase::Leaving)) return true;
    // Only the relay's numbers count: an "n" on a message it does not number
    // is its writer's, and a number no relay gives is nobody's to count by.
    const QString name = m.value(QLatin1String("op")).toString();
    if (!nk::proto::relayNumbers(name)) return true;
    const qint64 n = nk::proto::messageNumber(number);
    if (n == 0) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("message \"%1\" from the relay with a number no relay gives; handled, not counted")
                                                 .arg(name.left(64)));
        return true;
    }
    if (n <= m_lastNumber) {
        EngineLog::write(EngineLog::Info, QStringLiteral("message %1 (\"%2\") from the relay handled already; ignored")
                                              .arg(n).arg(name.left(64)));
        return false;
    }
    m_lastNumber = n;
    return true;
}

void RoomSession::acknowledge() {
    if (!inMeeting() || m_lastNumber == m_ackedNumber) return;
    if (m_ackClock.isValid() && m_ackClock.elapsed() < kAckPeriodMs) return;
    // A bare ping: answered by nothing, and a relay that does not number its messages ignores "got".
    m_link.send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kPing)}, {QStringLiteral("got"), m_lastNumber}}));
    m_ackedNumber = m_lastNumber;
    m_ackClock.start();
}

void RoomSession::tick() {
    m_network.tick();
    acknowledge();
    expireForFormer();
    if (!resuming()) return;
    if (m_resumeClock.elapsed() >= m_windowMs) {
        giveUp(LEAVE_TIMEOUT);
        return;
    }
    if (m_phase == Phase::Reconnecting && m_resumeClock.elapsed() >= m_nextAttemptMs) {
        m_phase = Phase::Connecting;
        m_link.start(m_code.host, m_code.port);
    }
}

void RoomSession::closed(const QString& reason) {
    const Phase phase = m_phase;
    // The link again: a lost meeting is tried again, and so is a failed try.
    if (phase == Phase::Joined) {
        startReconnect(reason);
        return;
    }
    if (resuming() && (phase == Phase::Connecting || phase == Phase::Welcomed || phase == Phase::Joining)) {
        retryLater(reason);
        return;
    }
    if (m_families) m_families->reset(true);
    reset();
    switch (phase) {
    case Phase::Idle:
        return;
    case Phase::Connecting:
        EngineLog::write(EngineLog::Error, QStringLiteral("no connection to the relay: %1").arg(reason));
        if (m_sinks.room) m_sinks.room->OnInit(0);
        return;
    case Phase::Welcomed:
        EngineLog::write(EngineLog::Error, QStringLiteral("connection to the relay lost: %1").arg(reason));
        return;
    case Phase::Joining:
        EngineLog::write(EngineLog::Error, QStringLiteral("connection to the relay lost while joining: %1").arg(reason));
        if (m_sinks.room) m_sinks.room->OnRoomJoin(JOIN_FAILED, 0, 0);
        return;
    case Phase::Joined:
        EngineLog::write(EngineLog::Error, QStringLiteral("connection to the relay lost in the meeting: %1").arg(reason));
        if (m_sinks.room) m_sinks.room->OnRoomLeave(LEAVE_TIMEOUT);
        return;
    case Phase::Leaving:
        EngineLog::write(EngineLog::Info, QStringLiteral("connection to the relay closed while leaving: %1").arg(reason));
        if (m_sinks.room) m_sinks.room->OnRoomLeave(LEAVE_BY_SELF);
        return;
    case Phase::Reconnecting:
        return;
    }
}

void RoomSession::onWelcome(const QJsonObject& m) {
    if (m_phase != Phase::Connecting) return;
    m_phase = Phase::Welcomed;
    m_link.openMedia();
    m_myId = integer(m, "you");
    readDataCentres(m.value(QLatin1String("idcs")).toArray());
    m_cameras = m_sinks.video ? m_sinks.video->OnVideoNumberOfCaptureDevices() : 0;
    EngineLog::write(EngineLog::Info, QStringLiteral("relay accepted me as user %1 of meeting %2").arg(m_myId).arg(m_code.meeting));
    if (m_sinks.room) {
        m_sinks.room->OnSettingSet("training.user.my.id", int32_t(m_myId));
        m_sinks.room->OnSettingSet("site.id", int32_t(integer(m, "siteId")));
        m_sinks.room->OnSettingSet("web.api.url", text(m, "webApiUrl"));
        m_sinks.room->OnSettingSet("training.class.id", text(m, "meeting"));
    }
    if (m_sinks.room) m_sinks.room->OnInit(1);
}

void RoomSession::onRefused(const QJsonObject& m) {
    // The event interfaces have no error event: a refusal is the engine's own business.
    EngineLog::write(EngineLog::Warning, QStringLiteral("the relay refused %1: %2")
                                             .arg(m.value(QLatin1String("request")).toString(), m.value(QLatin1String("reason")).toString()));
    // The relay will not take me back (a name ejected meanwhile, a code that has expired).
    if (resuming() && m.value(QLatin1String("fatal")).toBool()) {
        giveUp(LEAVE_TIMEOUT);
        return;
    }
    if (m.value(QLatin1String("request")).toString() == QLatin1String(op::kHandUp)) m_handRaised = false;
    if (m.value(QLatin1String("request")).toString() == QLatin1String(op::kJoin) && m_phase == Phase::Joining) {
        m_phase = Phase::Welcomed;
        if (m_sinks.room) m_sinks.room->OnRoomJoin(JOIN_FAILED, m_myId, 0);
    }
    if (m_families && inMeeting()) m_families->onRefused(m);
}

void RoomSession::confirmModules() {
    if (m_sinks.audio) m_sinks.audio->OnAudioJoinConfirm(1);
    if (m_sinks.video) m_sinks.video->OnVideoJoinConfirm(1);
    if (m_sinks.doc) m_sinks.doc->OnDocJoinConfirm(1);
    if (m_sinks.chat) m_sinks.chat->OnChatJoinConfirm(1);
    if (m_sinks.lod) m_sinks.lod->OnLodJoinConfirm(1);
    if (m_sinks.as) m_sinks.as->OnAsJoinConfirm(1);
    if (m_sinks.qa) m_sinks.qa->OnQaJoinConfirm(1);
    if (m_sinks.vote) m_sinks.vote->OnVoteJoinConfirm(1);
}

void RoomSession::onJoined(const QJsonObject& m) {
    if (m_phase != Phase::Joining) return;
    const int8_t failover = resuming() ? 1 : 0;
    m_resumeClock.invalidate();
    const auto result = JoinResult(integer(m, "result"));
    if (result != JOIN_OK) {
        m_phase = Phase::Welcomed;
        EngineLog::write(EngineLog::Warning, QStringLiteral("join refused by the relay with result %1").arg(int(result)));
        m_requests.clear(QStringLiteral("the rejoin was refused"));
        if (m_sinks.room) m_sinks.room->OnRoomJoin(result, m_myId, failover);
        return;
    }
    m_phase = Phase::Joined;
    const int64_t previousId = m_joinedId;
    const QString previousSecret = m_resumeSecret;
    const QString previousRun = m_run;
    m_myId = integer(m, "you");
    m_joinedId = m_myId;
    m_resumeSecret = m.value(QLatin1String("resume")).toString();
    m_run = m.value(QLatin1String("run")).toString();
    m_ticket = m.value(QLatin1String("ticket")).toString();
    // My place kept (same id, same secret): the meeting went on while I was
    // away. A new place: the relay lost the meeting, and its ids are new.
    const bool placeKept = m_myId == previousId && m_resumeSecret == previousSecret;
    // My requests, before the join burst, so that nothing the client sends
    // in answer to it comes first. A relay that counts them names how far
    // it got in my place; one that lost or gave up my place numbers afresh.
    const QJsonValue handled = m.value(QLatin1String(nk::proto::kHandledNumber));
    if (failover && placeKept)
        m_requests.resumed(nk::proto::messageNumber(handled), handled.isDouble());
    else if (!failover)
        m_requests.newPlace(handled.isDouble(), QStringLiteral("a first join"));
    else {
        ParticipantTable arrived;
        for (const QJsonValue& v : m.value(QLatin1String("users")).toArray()) arrived.apply(v.toObject());
        const bool newMeeting = m_run != previousRun;
        m_requests.newPlace(handled.isDouble(), newMeeting ? QStringLiteral("the relay lost the meeting") : QStringLiteral("the relay gave my place up"),
                            [&](QJsonObject& fields, bool sent) { return fateInNewPlace(fields, sent, newMeeting, previousRun, arrived); });
        if (!m_forFormer.empty()) {
            m_forFormerClock.start();
            m_forFormerWindowMs = reconnectWindowMs();
        }
        sendForFormer(arrived);
    }
    // A new place (a relay that lost the meeting numbers afresh) counts from the start.
    if (!placeKept) {
        m_lastNumber = 0;
        m_ackedNumber = 0;
    }
    if (!failover) m_presenterToRestore = {};
    if (failover && !placeKept) {
        // The host of the meeting before gives its presenter back; anyone else leaves roles to the relay.
        m_presenterToRestore = {};
        const UserInfo* meBefore = m_participants.find(previousId);
        if (meBefore && meBefore->IsHost())
            m_participants.forEach([&](const UserInfo& user) {
                if (user.role & LQ_ROLE_PRESENTER) m_presenterToRestore = {previousRun, user.userID};
            });
    }
    if (failover) {
        leaveTheMeetingBefore(m, previousId, placeKept);
        if (m_families) m_families->rejoined(m.value(QLatin1String("media")).toObject(), placeKept);
    }
    m_participants.clear();
    std::vector<int64_t> order;
    for (const QJsonValue& v : m.value(QLatin1String("users")).toArray())
        if (const UserInfo* user = m_participants.apply(v.toObject())) order.push_back(user->userID);
    m_tokens.clear();
    for (const QJsonValue& v : m.value(QLatin1String("tokens")).toArray())
        m_tokens[int32_t(integer(v.toObject(), "token"))] = integer(v.toObject(), "holder");
    setPublishState(int(integer(m, "publish")), integer(m, "publishSeconds"));
    EngineLog::write(EngineLog::Info, QStringLiteral("==== joined meeting %1 as user %2 with %3 participants ====")
                                          .arg(m_code.meeting).arg(m_myId).arg(order.size()));

    m_network.start();
    // The join burst, in the order the client expects it; each step looks the sink up
    // again because the client may remove one from inside an event.
    // A rejoin says whether my place was kept (1) or the meeting is new (2).
    if (m_sinks.room) m_sinks.room->OnRoomJoin(JOIN_OK, m_myId, failover && !placeKept ? 2 : failover);
    confirmModules();
    for (int64_t id : order)
        if (const UserInfo* user = m_participants.find(id); user && m_sinks.room) m_sinks.room->OnRoomUserJoin(user);
    for (const QJsonValue& v : m.value(QLatin1String("data")).toArray())
        if (m_sinks.room) m_sinks.room->OnRoomData(text(v.toObject(), "key"), integer(v.toObject(), "value"));
    // The client takes every lock and recording event for a change the host
    // made: the join reports them only where they differ from what the client
    // was told before (nothing, at a first join: unlocked, not recording).
    if (const bool locked = flag(m, "locked") != 0; locked != m_toldLocked) {
        m_toldLocked = locked;
        if (m_sinks.room) m_sinks.room->OnRoomLock(locked ? 1 : 0);
    }
    if (m_sinks.room) m_sinks.room->OnRoomPublish(stateOf(m_publish));
    tellRecord(int(integer(m, "record")));
    if (m_sinks.audio) m_sinks.audio->OnAudioMicAvailable(m_families && !m_families->micAvailable() ? 0 : 1);
    if (m_sinks.audio) m_sinks.audio->OnAudioSpeakerAvailable(m_families && !m_families->speakerAvailable() ? 0 : 1);
    if (m_sinks.video) m_sinks.video->OnVideoCameraAvailiable(m_cameras > 0 ? 1 : 0);
    if (m_sinks.room) m_sinks.room->OnRoomPhoneServiceStatus(flag(m, "phoneService"));
    if (m_families && inMeeting()) {
        QJsonObject media = m.value(QLatin1String("media")).toObject();
        QJsonArray cameras;
        for (int64_t id : order)
            if (const UserInfo* user = m_participants.find(id); user && id != m_myId && (user->status & LQ_STATUS_VIDEO_OPEN))
                cameras.append(qint64(id));
        media.insert(QStringLiteral("cameras"), cameras);
        m_families->onJoined(media);
        // A new meeting knows nothing of my open devices: they are mine to report.
        if (failover && !placeKept && m_families && inMeeting()) m_families->reportOpenDevices();
        // Nor of my documents, which the relay lets me restate once it vouched for who I was.
        const ParticipantTable::Former me = m_participants.formerOf(m_myId);
        if (failover && !placeKept && m_families && inMeeting() && me.id == previousId && me.run == previousRun)
            m_families->restateDocuments(previousId, previousRun);
    }
    restorePresenter();
}

OwnRequests::Fate RoomSession::fateInNewPlace(QJsonObject& fields, bool sent, bool newMeeting, const QString& previousRun,
                                              const ParticipantTable& arrived) {
    const QString name = fields.value(QLatin1String("op")).toString();
    if (name == QLatin1String(op::kChatPrivate)) {
        const int64_t to = integer(fields, "to");
        if (newMeeting) {
            m_forFormer.push_back({previousRun, to, fields});
            return OwnRequests::Fate::Later;
        }
        // The same meeting numbers nobody anew: the receiver is here under its id, or gone.
        if (!sent && arrived.find(to)) return OwnRequests::Fate::Send;
        return OwnRequests::Fate::Drop;
    }
    if (isTyped(QLatin1String(name.toLatin1()))) return !sent || newMeeting ? OwnRequests::Fate::Send : OwnRequests::Fate::Drop;
    return sent ? OwnRequests::Fate::Drop : OwnRequests::Fate::Send;
}

void RoomSession::sendForFormer(const ParticipantTable& table) {
    for (auto it = m_forFormer.begin(); it != m_forFormer.end();) {
        const int64_t holder = table.holderOf(it->run, it->formerId);
        if (holder == 0 || holder == m_myId) {
            ++it;
            continue;
        }
        QJsonObject fields = it->fields;
        fields.insert(QStringLiteral("to"), qint64(holder));
        EngineLog::write(EngineLog::Info, QStringLiteral("a private chat written before the restart goes to its receiver, back as user %1").arg(holder));
        m_requests.take(std::move(fields));
        it = m_forFormer.erase(it);
    }
    if (m_forFormer.empty()) m_forFormerClock.invalidate();
}

void RoomSession::expireForFormer() {
    if (!m_forFormerClock.isValid() || m_forFormerClock.elapsed() < m_forFormerWindowMs) return;
    EngineLog::write(EngineLog::Warning, QStringLiteral("%1 private chats written before the restart not sent: their receivers did not come back")
                                             .arg(m_forFormer.size()));
    // Taken first: the client may act on the chat sink from inside the event.
    const std::deque<ForFormer> unsent = std::exchange(m_forFormer, {});
    m_forFormerClock.invalidate();
    for (const ForFormer& chat : unsent)
        if (m_sinks.chat) m_sinks.chat->OnChatWithPersionFailed(text(chat.fields, "text"), text(chat.fields, "rich"));
}

void RoomSession::restorePresenter() {
    if (m_presenterToRestore.id == 0 || !inMeeting()) return;
    const UserInfo* me = m_participants.find(m_myId);
    if (!me || !me->IsHost()) return;
    const int64_t holder = m_participants.holderOf(m_presenterToRestore.run, m_presenterToRestore.id);
    const UserInfo* presenter = m_participants.find(holder);
    if (!presenter) return;
    m_presenterToRestore = {};
    if (presenter->role & LQ_ROLE_PRESENTER) return;
    EngineLog::write(EngineLog::Info, QStringLiteral("the presenter of the meeting before the restart, back as user %1, gets the role back").arg(holder));
    m_requests.take({{QStringLiteral("op"), QLatin1String(op::kPresenterGrant)}, {QStringLiteral("id"), qint64(holder)}});
}

void RoomSession::leaveTheMeetingBefore(const QJsonObject& m, int64_t previousId, bool placeKept) {
    // The join burst reports who is here; the client still holds who was.
    // Those not here any more leave first, all of them when the meeting
    // itself is new (its ids may be the old ones for other people).
    std::set<int64_t> present;
    if (placeKept)
        for (const QJsonValue& v : m.value(QLatin1String("users")).toArray()) present.insert(integer(v.toObject(), "id"));
    std::vector<int64_t> gone;
    m_participants.forEach([&](const UserInfo& user) {
        if (user.userID != previousId && !present.count(user.userID)) gone.push_back(user.userID);
    });
    if (!gone.empty())
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 participants of the meeting before the rejoin are gone").arg(gone.size()));
    // Each record stays readable during its event.
    for (int64_t id : gone)
        if (m_sinks.room) m_sinks.room->OnRoomUserLeave(id);
    // I do not leave, but under a new place my video of the meeting before
    // goes with the id it had: that id may be someone else's now. My camera
    // comes back under my new id once the new meeting hears of it.
    if (placeKept) return;
    const UserInfo* meBefore = m_participants.find(previousId);
    if (meBefore && (meBefore->status & LQ_STATUS_VIDEO_OPEN) && m_sinks.video) m_sinks.video->OnVideoLeave(previousId);
}

void RoomSession::leftMeeting(LeaveReason reason) {
    m_phase = Phase::Welcomed;
    m_network.stop();
    if (m_families) m_families->reset(true);
    m_participants.clear();
    m_tokens.clear();
    setPublishState(0, 0);
    m_toldLocked = false;
    m_toldRecord = STATE::INITIAL;
    EngineLog::write(EngineLog::Info, QStringLiteral("==== left meeting %1 (reason %2) ====").arg(m_code.meeting).arg(int(reason)));
    if (m_sinks.room) m_sinks.room->OnRoomLeave(reason);
}

void RoomSession::onTicket(const QJsonObject& m) {
    // My place's ticket anew (I gained the host or the presenter role): what
    // a rejoin after a restart shows from now on.
    const QString run = m.value(QLatin1String("run")).toString();
    const QString ticket = m.value(QLatin1String("ticket")).toString();
    if (!inMeeting() || run.isEmpty() || run != m_run || ticket.isEmpty()) return;
    m_ticket = ticket;
}

void RoomSession::onLeft(const QJsonObject& m) {
    if (m_phase != Phase::Joined && m_phase != Phase::Leaving) return;
    leftMeeting(LeaveReason(integer(m, "reason")));
}

void RoomSession::onUserJoin(const QJsonObject& m) {
    if (!inMeeting() && m_phase != Phase::Leaving) return;
    if (const UserInfo* user = m_participants.apply(m.value(QLatin1String("user")).toObject()); user && m_sinks.room)
        m_sinks.room->OnRoomUserJoin(user);
    restorePresenter();
    if (inMeeting()) sendForFormer(m_participants);
    if (m_families && inMeeting()) m_families->restateWaiting();
}

void RoomSession::onUserUpdate(const QJsonObject& m) {
    if (!inMeeting() && m_phase != Phase::Leaving) return;
    const QJsonObject object = m.value(QLatin1String("user")).toObject();
    const UserInfo* known = m_participants.find(object.value(QLatin1String("id")).toInteger());
    const uint32_t before = known ? known->status : 0;
    const UserInfo* user = m_participants.apply(object);
    if (user && m_sinks.room) m_sinks.room->OnRoomUserUpdate(user, UserUpdateFlag(integer(m, "flag")));
    // The participant table may have changed inside the event; look again.
    if (const UserInfo* now = m_participants.find(object.value(QLatin1String("id")).toInteger()); now && m_families)
        m_families->onStatusChange(*now, before);
    restorePresenter();
}

void RoomSession::onUserLeave(const QJsonObject& m) {
    const int64_t id = integer(m, "id");
    if (!m_participants.find(id)) return;
    // The record stays readable during the event and goes right after it.
    if (m_sinks.room) m_sinks.room->OnRoomUserLeave(id);
    m_participants.remove(id);
}

void RoomSession::onData(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomData(text(m, "key"), integer(m, "value"));
}

void RoomSession::onLock(const QJsonObject& m) {
    m_toldLocked = flag(m, "locked") != 0;
    if (m_sinks.room) m_sinks.room->OnRoomLock(flag(m, "locked"));
}

void RoomSession::tellRecord(int state) {
    // A meeting never recorded (state 0) records no more than a stopped one;
    // the client would read 0 as a recording the host stopped.
    const int told = m_toldRecord == STATE::INITIAL ? int(STATE::STOPPED) : m_toldRecord;
    const int now = state == STATE::INITIAL ? int(STATE::STOPPED) : state;
    if (now == told) return;
    m_toldRecord = now;
    if (m_sinks.room) m_sinks.room->OnRoomRecord(stateOf(now));
}

void RoomSession::setPublishState(int state, int64_t seconds) {
    m_publish = state;
    m_publishBaseSeconds = seconds;
    if (state == STATE::RUNNING) m_publishClock.start();
    else m_publishClock.invalidate();
}

void RoomSession::onPublish(const QJsonObject& m) {
    setPublishState(int(integer(m, "state")), integer(m, "seconds"));
    if (m_sinks.room) m_sinks.room->OnRoomPublish(stateOf(m_publish));
}

void RoomSession::onRecord(const QJsonObject& m) {
    m_toldRecord = int(integer(m, "state"));
    if (m_sinks.room) m_sinks.room->OnRoomRecord(stateOf(m_toldRecord));
}

void RoomSession::onHandUp(const QJsonObject& m) {
    if (integer(m, "id") == m_myId && m_myId != 0) m_handRaised = true;
    if (m_sinks.room) m_sinks.room->OnRoomHandup(integer(m, "id"), text(m, "extra"));
}

void RoomSession::onHandDown(const QJsonObject& m) {
    if (integer(m, "id") == m_myId && m_myId != 0) m_handRaised = false;
    if (m_sinks.room) m_sinks.room->OnRoomHanddown(integer(m, "id"));
}

void RoomSession::onRollcall(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomRollcall(int32_t(integer(m, "count")));
}

void RoomSession::onRollcallAcked(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomRollcallAck(integer(m, "id"));
}

void RoomSession::onToken(const QJsonObject& m) {
    const auto token = int32_t(integer(m, "token"));
    const int64_t holder = integer(m, "holder");
    if (holder == 0) m_tokens.erase(token);
    else m_tokens[token] = holder;
}

void RoomSession::onChat(const QJsonObject& m) {
    if (m_sinks.chat)
        m_sinks.chat->OnChatMessage(integer(m, "from"), text(m, "name"), int32_t(integer(m, "kind")), text(m, "text"), text(m, "rich"));
}

void RoomSession::onChatSelf(const QJsonObject& m) {
    if (m_sinks.chat) m_sinks.chat->OnChatMyselfEnable(flag(m, "enable"));
}

void RoomSession::onLottery(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnLottery(uint8_t(integer(m, "type")), text(m, "names"));
}

void RoomSession::onNotice(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomBroadcastMsg(text(m, "text"));
}

void RoomSession::onPhoneStatus(const QJsonObject& m) {
    if (m_sinks.room)
        m_sinks.room->OnRoomPhoneCallingStatus(text(m, "number"), int32_t(integer(m, "reason")), int32_t(integer(m, "status")));
}

void RoomSession::onWebLayout(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomWebLayoutChange(LQ_WEB_LAYOUT(integer(m, "layout")));
}

void RoomSession::onWebPushQuantity(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomPushUserQuantity2WebChange(flag(m, "on"));
}

void RoomSession::onWebPushList(const QJsonObject& m) {
    if (m_sinks.room) m_sinks.room->OnRoomPushUserList2WebChange(flag(m, "on"));
}

}  // namespace nk::engine
