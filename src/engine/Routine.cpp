#include "Routine.h"

#include "EngineLog.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/ProtocolOps.h"

namespace nk::engine {
namespace op = nk::proto::op;

namespace {

// A heartbeat delivers at most this many relay messages, so a burst never
// holds the client's main thread for long; the rest waits for the next beat.
constexpr size_t kMaxMessagesPerBeat = 2000;

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

Routine::Routine()
    : m_requests(m_link),
      m_session(m_sinks, m_link, m_requests),
      m_families(m_sinks, m_link, m_requests, m_session, [this](std::function<void()> event) { post(std::move(event)); }),
      m_board(m_sinks, m_requests, m_session),
      m_backlog([](std::uint64_t n) { RelayLink::reportDropped(n, "waiting for the heartbeat"); }) {
    m_session.setFamilies(&m_families, &m_board);
    m_link.setMediaTap(op::kChannelAudio, [this](const QByteArray& body) { m_families.receiveAudio(body); });
    m_link.setMediaTap(op::kChannelVideo, [this](const QByteArray& body) { m_families.receiveVideo(op::kChannelVideo, body); });
    m_link.setMediaTap(op::kChannelDesktop, [this](const QByteArray& body) { m_families.receiveVideo(op::kChannelDesktop, body); });
    m_link.setKeyWanted([this](std::uint16_t channel) { m_families.requestKey(channel); });
}

Routine::~Routine() {
    // No frame may be on its way into the link while it goes.
    m_families.stopFrameInput();
    silence();
    shutDownLink();
}

void Routine::silence() {
    m_silenced = true;
    m_sinks.clear();
    m_pending.clear();
    m_backlog.clear();
}

void Routine::shutDownLink() {
    // The frame input first: a push in flight ends before anything is reset.
    // A running capture is stopped through the client at the next heartbeat.
    if (m_families.stopFrameInput())
        post([this] {
            if (m_sinks.video) m_sinks.video->OnVideoStopCaptureVideo();
        });
    m_link.stop();
    m_session.reset();
}

void Routine::post(std::function<void()> event) { m_pending.push_back(std::move(event)); }

void Routine::heartBeat() {
    if (m_inHeartBeat || m_silenced) return;
    m_inHeartBeat = true;
    std::deque<std::function<void()>> pending;
    pending.swap(m_pending);
    while (!pending.empty() && !m_silenced) {
        pending.front()();
        pending.pop_front();
    }
    if (!m_silenced) {
        std::deque<RelayLink::Inbound> arrived = m_link.take();
        for (auto& inbound : arrived) m_backlog.push(std::move(inbound));
    }
    for (size_t n = 0; n < kMaxMessagesPerBeat && !m_backlog.empty() && !m_silenced; ++n) {
        RelayLink::Inbound inbound = m_backlog.popFront();
        m_session.onInbound(inbound);
    }
    if (!m_silenced) m_session.tick();
    if (!m_silenced) m_families.tick();
    m_inHeartBeat = false;
}

bool Routine::Init(const std::string& launchCode) {
    shutDownLink();
    m_backlog.clear();
    const QString text = fromUtf8(launchCode);
    QString error;
    const auto code = nk::proto::LaunchCode::decode(text, &error);
    if (!code) {
        EngineLog::write(EngineLog::Error, QStringLiteral("launch code %1 refused: %2").arg(EngineLog::mask(text), error));
        post([this] {
            if (m_sinks.room) m_sinks.room->OnInit(0);
        });
        return false;
    }
    m_session.begin(*code);
    m_link.start(code->host, code->port);
    return true;
}

bool Routine::InitWithParam(const std::string& keyValueText) {
    // The site-parameter connection needs the meeting site's web service, which the local service does not offer.
    shutDownLink();
    EngineLog::write(EngineLog::Error, QStringLiteral("key=value launch text (%1 bytes) is not supported by this engine").arg(keyValueText.size()));
    post([this] {
        if (m_sinks.room) m_sinks.room->OnInit(0);
    });
    return false;
}

void Routine::SetExtraInitParam(const ExtraInitParam* param) {
    if (param) m_extraInitParam = *param;
}

bool Routine::Join() {
    if (m_session.phase() != RoomSession::Phase::Welcomed) return false;
    QJsonObject join{{QStringLiteral("op"), QLatin1String(op::kJoin)},
                     // A camera only when there is one to open (the count asked at the welcome).
                     {QStringLiteral("status"), qint64(LQ_STATUS_HAS_AUDIO | (m_session.cameras() > 0 ? LQ_STATUS_HAS_VIDEO : 0))},
                     {QStringLiteral("userType"), LQ_USER_PC}};
    // Back after a lost link: my microphone's mute and my hand as my engine
    // holds them (what I did, confirmed or not), which are mine to say to a
    // relay that lost the meeting (one that kept my place keeps its own).
    if (m_session.resuming() && m_session.joinedId() != 0) {
        const uint32_t own = (m_session.handRaised() ? LQ_STATUS_HANDUP : 0) | (m_families.isMicMute() ? LQ_STATUS_AUDIO_MUTE : 0);
        join.insert(QStringLiteral("status"), join.value(QLatin1String("status")).toInteger() | own);
    }
    // Back after a lost link: under the name I had (a rename included), which
    // a relay that lost the meeting shows instead of my launch code's.
    if (const UserInfo* before = m_session.resuming() ? m_session.participants().find(m_session.joinedId()) : nullptr)
        join.insert(QStringLiteral("name"), fromUtf8(before->userName));
    // And who I was there, which a relay that lost the meeting tells the others.
    if (const QJsonObject former = m_session.resuming() ? m_session.formerClaim() : QJsonObject(); !former.isEmpty())
        join.insert(QStringLiteral("former"), former);
    m_link.send(nk::proto::FrameWriter::control(join));
    m_session.markJoining();
    return true;
}

bool Routine::Leave(bool bTerminate) {
    if (m_session.resuming()) {
        m_session.abandonReconnect();
        post([this] {
            if (m_sinks.room) m_sinks.room->OnRoomLeave(LEAVE_BY_SELF);
        });
        return true;
    }
    const auto phase = m_session.phase();
    if (phase != RoomSession::Phase::Joined && phase != RoomSession::Phase::Joining) return false;
    m_link.send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kLeave)},
                                                 {QStringLiteral("terminate"), bTerminate}}));
    m_session.markLeaving();
    return true;
}

bool Routine::request(const char* name, QJsonObject fields) {
    const bool waits = m_session.waitsForRejoin(name);
    if (!m_session.inMeeting() && !waits) return false;
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    const OwnRequests::Taken taken = m_requests.take(std::move(fields), waits);
    if (taken == OwnRequests::Taken::TooLarge)
        EngineLog::write(EngineLog::Warning, QStringLiteral("%1 not sent: too large").arg(QLatin1String(name)));
    return taken == OwnRequests::Taken::Sent || taken == OwnRequests::Taken::Waiting;
}

bool Routine::userDevice(const char* name, int64_t userId, bool open) {
    return request(name, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("open"), open}});
}

bool Routine::RoomOpenUserVideo(int64_t userId) {
    // My own camera opens in my engine, which reports it open to the relay
    // only once the client has started the capture (after my consent, when
    // I did not ask for it myself). Another's camera is a request to its owner.
    if (userId == m_session.myId() && userId != 0) return m_families.openCamera(true);
    return userDevice("user.video", userId, true);
}

bool Routine::RoomLock(bool bLock) { return request(op::kLockSet, {{QStringLiteral("locked"), bLock}}); }

bool Routine::RoomPublish(STATE state) { return request(op::kPublishSet, {{QStringLiteral("state"), int(state.value)}}); }

bool Routine::RoomRecord(STATE state) { return request(op::kRecordSet, {{QStringLiteral("state"), int(state.value)}}); }

bool Routine::RoomSetData(const std::string& key, int64_t value) {
    return request(op::kDataSet, {{QStringLiteral("key"), fromUtf8(key)}, {QStringLiteral("value"), qint64(value)}});
}

bool Routine::RoomSetUserTopmost(int64_t userId, bool top) {
    return request(op::kUserTop, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("top"), top}});
}

bool Routine::RoomEjectUser(int64_t userId, bool blockIP) {
    return request(op::kUserEject, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("blockIP"), blockIP}});
}

bool Routine::RoomHandup(const std::string& extraData) {
    if (!request(op::kHandUp, {{QStringLiteral("extra"), fromUtf8(extraData)}})) return false;
    m_session.noteHand(true);
    return true;
}

bool Routine::RoomHanddown(bool bAll) {
    // Every hand or mine: mine goes down either way.
    if (!request(op::kHandDown, {{QStringLiteral("all"), bAll}})) return false;
    m_session.noteHand(false);
    return true;
}

bool Routine::RoomRollcall(int32_t countDown) {
    return request(op::kRollcallStart, {{QStringLiteral("count"), countDown}});
}

bool Routine::RoomRollcallAck() { return request(op::kRollcallAck); }

bool Routine::RoomRename(int64_t userId, const std::string* newName, const std::string* userData) {
    if (!newName || !userData) return false;
    return request(op::kUserRename, {{QStringLiteral("id"), qint64(userId)},
                                     {QStringLiteral("name"), fromUtf8(*newName)},
                                     {QStringLiteral("data"), fromUtf8(*userData)}});
}

bool Routine::RoomIDCGetList(std::vector<IDCInfo>* list) {
    if (!list || m_session.dataCentres().empty()) return false;
    list->insert(list->end(), m_session.dataCentres().begin(), m_session.dataCentres().end());
    return true;
}

bool Routine::RoomIDCGetCurrent(std::string* idcID) {
    if (!idcID || m_session.currentDataCentre().empty()) return false;
    *idcID = m_session.currentDataCentre();
    return true;
}

bool Routine::RoomGetToken(int32_t token) {
    if (token <= 0) return false;
    const int64_t holder = m_session.tokenHolder(token);
    if (holder != 0 && holder != m_session.myId()) return false;
    return request(op::kTokenGet, {{QStringLiteral("token"), token}});
}

bool Routine::RoomReleaseToken() {
    if (!m_session.inMeeting()) return false;
    return m_session.tokenHeldByMe() == 0 || request(op::kTokenRelease);
}

bool Routine::RoomGrantHost(int64_t userId) { return request(op::kHostGrant, {{QStringLiteral("id"), qint64(userId)}}); }

bool Routine::RoomGrantPresentor(int64_t userId) {
    m_session.forgetPresenterToRestore();
    return request(op::kPresenterGrant, {{QStringLiteral("id"), qint64(userId)}});
}

bool Routine::RoomSetWebLayout(int32_t layout) { return request(op::kWebLayout, {{QStringLiteral("layout"), layout}}); }

bool Routine::RoomSetFakeUserBaseQuantity(uint32_t quantity) {
    m_fakeUserBase = quantity;
    return true;
}

bool Routine::RoomPushUserQuantity2Web(bool bOn) { return request(op::kWebPushQuantity, {{QStringLiteral("on"), bOn}}); }

bool Routine::RoomPushUserList2Web(bool bOn) { return request(op::kWebPushList, {{QStringLiteral("on"), bOn}}); }

bool Routine::RoomNotifyBroadcastMsg(const std::string& msg, bool bBuffer) {
    return request(op::kNoticeSend, {{QStringLiteral("text"), fromUtf8(msg)}, {QStringLiteral("buffer"), bBuffer}});
}

bool Routine::ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId) {
    return request(op::kChatPrivate, {{QStringLiteral("to"), qint64(userId)},
                                      {QStringLiteral("text"), fromUtf8(text)},
                                      {QStringLiteral("rich"), fromUtf8(richText)}});
}

bool Routine::ChatWithPanelist(const std::string& text, const std::string& richText) {
    return request(op::kChatPanelist, {{QStringLiteral("text"), fromUtf8(text)}, {QStringLiteral("rich"), fromUtf8(richText)}});
}

bool Routine::ChatWithPublic(const std::string& text, const std::string& richText) {
    return request(op::kChatPublic, {{QStringLiteral("text"), fromUtf8(text)}, {QStringLiteral("rich"), fromUtf8(richText)}});
}

bool Routine::ChatEnable(int64_t userId, bool bEnable) {
    return request(op::kChatEnable, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("enable"), bEnable}});
}

const UserInfo* Routine::GetUserInfoByID(int64_t userId) { return m_session.participants().find(userId); }

const UserInfo* Routine::GetMyUserInfo() { return m_session.participants().find(m_session.myId()); }

bool Routine::RoomCallPhone(const std::string& number) {
    return request(op::kPhoneCall, {{QStringLiteral("number"), fromUtf8(number)}});
}

bool Routine::RoomCancelCalling(const std::string& number) {
    return request(op::kPhoneCancel, {{QStringLiteral("number"), fromUtf8(number)}});
}

bool Routine::LotteryBegin() { return request(op::kLotteryBegin); }

bool Routine::LotteryEnd(const std::string& text) { return request(op::kLotteryEnd, {{QStringLiteral("text"), fromUtf8(text)}}); }

bool Routine::LotteryCancel() { return request(op::kLotteryCancel); }

}  // namespace nk::engine
