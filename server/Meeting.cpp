/*
 * Keeps the state of one meeting in memory and answers requests with an Outbox, the messages its
 * caller has to deliver in that order. join() makes a place or gives a held one back; handle()
 * finds a request's rule, checks it against the writer's role and the meeting's switches, and
 * passes the request to a handler here or to m_media. A participant's place ends through remove()
 * or, when the host ends the meeting, together with all others; resetIfEmpty() follows in both
 * cases. Telephone lines are participants too, tied to their caller through userData.
 */
#include "Meeting.h"

#include "engine/protocol/ChatLimits.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/Restatement.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

namespace nk::relay {
namespace op = nk::proto::op;

namespace {

constexpr int kMaxKeys = 4096;
// Counted in QString's 16-bit units, not in bytes: 1 << 20 is 1048576 of them. chatPublic() sets
// further limits of its own.
constexpr int kMaxTextLength = 1 << 20;
// A room key that announces a hand-over of the host role. setData() takes it only where
// transferHostAllowed() agrees, so nobody is announced as host who does not hold the role.
const QString kTransferHostKey = QStringLiteral("room.transfer.host");
const QString kHandDownKey = QStringLiteral("handdown.userid");
constexpr char kMuteAllKey[] = "mute.all";

using op::kUpdateName;
using op::kUpdateOrder;
using op::kUpdateRole;
using op::kUpdateStatus;

// Leaves *value alone when it answers false, so a caller can preset a default, as checkRule() does
// with the writer's own id. A missing field is not a number and fails too.
bool readInt(const QJsonObject& request, const char* field, qint64* value) {
    const QJsonValue v = request.value(QLatin1String(field));
    if (!v.isDouble()) return false;
    // A whole number within 64 bits; toInteger() answers 0 for any other.
    const qint64 n = v.toInteger();
    // For 1.5, n is 0, and 0 differs from 1.5, so it is refused; a real 0 gives 0 and passes.
    // Without this comparison a fraction would count as id or state 0.
    if (double(n) != v.toDouble()) return false;
    *value = n;
    return true;
}

// Takes true and false and also whole numbers, where everything but 0 is true: 2 reads as true. A
// missing field or a text such as "true" fails; handlers with an optional flag then fall back on
// their own default.
bool readBool(const QJsonObject& request, const char* field, bool* value) {
    const QJsonValue v = request.value(QLatin1String(field));
    if (v.isBool()) {
        *value = v.toBool();
        return true;
    }
    qint64 n = 0;
    if (!readInt(request, field, &n)) return false;
    *value = n != 0;
    return true;
}

// A missing or null field reads as empty text and succeeds, so optional fields need no check by
// the caller; a number or an object fails. Text that is too long fails after *value has been set,
// so the value must not be used then.
bool readText(const QJsonObject& request, const char* field, QString* value) {
    const QJsonValue v = request.value(QLatin1String(field));
    if (v.isUndefined() || v.isNull()) {
        value->clear();
        return true;
    }
    if (!v.isString()) return false;
    *value = v.toString();
    return value->size() <= kMaxTextLength;
}

// Milliseconds since the first call in this process, from one timer that all meetings without a
// clock of their own share. Only differences between two readings mean something.
qint64 steadyNow() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

// The media part asks for the time through this object's m_clock at each call, so both parts run
// on the same clock. The lambda holds `this`, so a Meeting has to stay at its address for as long
// as m_media may ask.
Meeting::Meeting(MeetingSettings settings, Clock clock)
    : m_settings(std::move(settings)), m_media(m_settings, [this] { return m_clock(); }), m_clock(clock ? std::move(clock) : Clock(steadyNow)) {}

// The pointer leads into m_participants and ends with the participant's place: do not keep it
// across remove() or a call that may end a place. Null for an unknown id.
const Participant* Meeting::find(qint64 id) const {
    const auto it = m_participants.find(id);
    return it == m_participants.end() ? nullptr : &it->second;
}

// `visit` must not add or remove participants, since the loop runs over m_participants itself.
void Meeting::forEachParticipant(const std::function<void(qint64)>& visit) const {
    for (const auto& entry : m_participants) visit(entry.first);
}

// Matches exactly and by case, except that KEY_TOP_ counts as a prefix. A room key that is not
// named here gets past setData()'s host check, so a new key reserved for the host has to be added.
bool Meeting::isHostOnlyKey(const QString& key) {
    static const QStringList keys{QStringLiteral("room.lock"), QStringLiteral("mute.all"),
                                  QStringLiteral("room.enable.public.chat"), QStringLiteral("room.enable.private.chat"),
                                  QStringLiteral("room.video.active")};
    return keys.contains(key) || key.startsWith(QLatin1String("KEY_TOP_"));
}

// Goes to the asker alone and repeats the request's "op", so that the client can tell which
// request failed. It undoes nothing, so a handler has to refuse before it changes state.
Outbox Meeting::refuse(qint64 to, const QJsonObject& request, const QString& reason) {
    return {{Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kRefused)},
                                             {QStringLiteral("request"), request.value(QLatin1String("op"))},
                                             {QStringLiteral("reason"), reason}}}};
}

// The record is written out at this moment, so the change has to be made before update() is
// called. The flag tells the receivers which part changed.
Outgoing Meeting::update(const Participant& participant, int flag) {
    return {Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserUpdate)},
                                              {QStringLiteral("user"), participant.toJson()},
                                              {QStringLiteral("flag"), flag}}};
}

// Whole seconds, rounded down: 2500 ms after the start gives 2. A state other than 1 gives 0, even
// while an earlier start time is still stored.
qint64 Meeting::publishSeconds() const {
    return m_publish == 1 && m_publishSinceMs >= 0 ? (m_clock() - m_publishSinceMs) / 1000 : 0;
}

// Describes the meeting as it is now to one receiver. It has to be taken after `you` is in
// m_participants with its fields set; otherwise the newcomer would miss itself in the user list
// and get no resume secret.
QJsonObject Meeting::snapshot(qint64 you) const {
    QJsonArray users;
    for (const auto& entry : m_participants) users.append(entry.second.toJson());
    QJsonArray data;
    for (auto it = m_data.cbegin(); it != m_data.cend(); ++it)
        data.append(QJsonObject{{QStringLiteral("key"), it.key()}, {QStringLiteral("value"), it.value()}});
    QJsonArray tokens;
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
        tokens.append(QJsonObject{{QStringLiteral("token"), it.key()}, {QStringLiteral("holder"), it.value()}});
    QJsonObject joined{{QStringLiteral("op"), QLatin1String(op::kJoined)},
                       {QStringLiteral("result"), 0},
                       {QStringLiteral("you"), you},
                       {QStringLiteral("users"), users},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("locked"), m_locked},
                       {QStringLiteral("publish"), m_publish},
                       {QStringLiteral("publishSeconds"), publishSeconds()},
                       {QStringLiteral("record"), m_record},
                       {QStringLiteral("tokens"), tokens},
                       {QStringLiteral("phoneService"), m_settings.telephoneService},
                       {QStringLiteral("media"), m_media.snapshot()}};
    // Only the newcomer's own connection gets this answer.
    if (const Participant* me = find(you); me && !me->resumeSecret.isEmpty())
        joined.insert(QStringLiteral("resume"), me->resumeSecret);
    return joined;
}

// Finds who, of those here now, had that place in an earlier run. The comparison covers run and id
// but not the role flag, which lets restateAnnotation() ask with a place built from those two
// alone. 0 means nobody.
qint64 Meeting::formerHolder(const FormerPlace& former) const {
    if (!former.known()) return 0;
    for (const auto& [id, p] : m_participants)
        if (p.former == former) return id;
    return 0;
}

// Null when nobody has come back to that place in this run.
const Meeting::Return* Meeting::returnOf(const FormerPlace& former) const {
    const auto it = m_returns.find({former.run, former.id});
    return it == m_returns.end() ? nullptr : &it->second;
}

// A refused join changes nothing. For an accepted one the order of the outbox counts: the
// newcomer's snapshot first, then what the others learn, and last the media messages for the
// newcomer, which build on its snapshot.
Outbox Meeting::join(qint64 id, const QString& name, quint32 status, qint32 userType, Standing standing,
                     const QString& shownName, const FormerPlace& former) {
    const QJsonObject request{{QStringLiteral("op"), QLatin1String(op::kJoin)}};
    // A held place is given back before the lock, the limit, the block list and the host are
    // looked at, so a meeting locked meanwhile does not shut out someone whose connection broke.
    // The name, status, standing and ticket of this call are not used here: takeWith() changes a
    // standing, and matching the resume secret is the part of placeFor().
    if (const auto held = m_participants.find(id); held != m_participants.end() && held->second.away()) {
        // Back within the window: the place as it was, and the meeting as it is now.
        held->second.awaySinceMs = -1;
        Outbox out{{Audience::only(id), snapshot(id)}};
        for (Outgoing& o : m_media.snapshotMessages(id)) out.push_back(std::move(o));
        return out;
    }
    if (contains(id)) return refuse(id, request, QStringLiteral("already in the meeting"));
    auto failed = [id](int result) {
        return Outbox{{Audience::only(id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kJoined)},
                                                       {QStringLiteral("result"), result},
                                                       {QStringLiteral("you"), id}}}};
    };
    // The first check that fails decides the result: 2 locked, 4 full, 1 blocked, 3 a host is
    // present. A blocked name at a locked meeting therefore gets 2.
    if (m_locked) return failed(2);
    if (size() >= m_settings.maxParticipants) return failed(4);
    // `name` is the identity, which userEject() blocks too. The shown name is the participant's
    // own choice and is not looked at.
    if (isBlocked(name)) return failed(1);
    // One host at a time: a host code does not push the present host out.
    if (standing == Standing::Host)
        for (const auto& entry : m_participants)
            if (entry.second.isHost()) return failed(3);

    // A ticket counts for the first join that shows it in this run. A later join with the same
    // ticket can still get in, but without a former place, so that one former place never belongs
    // to two participants.
    const bool vouched = former.known() && !returnOf(former);
    bool presenterHeld = false;
    for (const auto& entry : m_participants) presenterHeld = presenterHeld || (entry.second.role & kRolePresenter);
    // A presenter code takes the role from whoever has it, except for someone back from an earlier
    // run. Say B already presents when A returns with a vouched place and a presenter code:
    // presenterHeld is true, so A joins without the role and B keeps it.
    const bool presenter = standing == Standing::Presenter && !(vouched && presenterHeld);
    Outbox roleChanges;
    if (presenter) {
        for (auto& entry : m_participants) {
            if (!(entry.second.role & kRolePresenter)) continue;
            entry.second.setRole(kRolePresenter, false);
            roleChanges.push_back(update(entry.second, kUpdateRole));
        }
    }
    Participant& p = m_participants[id];
    p.id = id;
    // A shown name that breaks the rules for names does not fail the join; the identity is shown
    // in its place.
    p.name = nk::proto::LaunchCode::isValidName(shownName) ? shownName : name;
    p.identity = name;
    p.standing = standing;
    // Each 32-bit word makes 4 bytes, or 8 hex digits, so the array yields kResumeSecretDigits
    // digits. toHex() writes lowercase, which isResumeSecret() demands. The system generator is
    // used because whoever has this secret and the identity gets the place back.
    quint32 words[kResumeSecretDigits / 8];
    QRandomGenerator::system()->fillRange(words);
    p.resumeSecret = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    // What a join says for itself: the devices it has and, back after the
    // service lost its meeting, its own microphone's mute and raised hand.
    // Open devices, the active video and a forbidden chat are reported or
    // set later, under their rules; a role comes from the launch code alone.
    p.status = status & (kStatusHasMic | kStatusHasCamera | kStatusMicMute | kStatusHandUp);
    p.userType = userType;
    if (standing == Standing::Host) p.setRole(kRoleHost, true);
    if (presenter) p.setRole(kRolePresenter, true);
    // Noted on both sides: the participant knows its former place, and m_returns knows who took it
    // up and when. restatingRefusal() needs the two to agree.
    if (vouched) {
        p.former = former;
        m_returns[{former.run, former.id}] = {m_clock(), QTime::currentTime(), id};
    }
    Outbox out;
    // Taken once the fields above are set, so the newcomer finds itself in the list with its
    // roles.
    out.push_back({Audience::only(id), snapshot(id)});
    // The newcomer's snapshot already shows the previous presenter without the role, so these
    // updates go to the others only. They come before the user-join message, so that nobody sees
    // two presenters for a moment.
    for (Outgoing& o : roleChanges) {
        o.to = Audience::everyoneBut(id);
        out.push_back(std::move(o));
    }
    out.push_back({Audience::everyoneBut(id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserJoin)},
                                                          {QStringLiteral("user"), p.toJson()}}});
    // A hand raised as it joins is raised for those here, as a hand raised in the meeting is.
    if (p.status & kStatusHandUp) out.push_back({Audience::everyoneBut(id), handUpEvent(id, QString())});
    for (Outgoing& o : m_media.snapshotMessages(id)) out.push_back(std::move(o));
    return out;
}

// `terminate` counts only from the host, for whom it ends the meeting for all; from anyone else it
// is an ordinary leave. The one who leaves hears reason 0, the others of an ended meeting reason
// 3.
Outbox Meeting::leave(qint64 id, bool terminate) {
    const QJsonObject request{{QStringLiteral("op"), QLatin1String(op::kLeave)}};
    const auto it = m_participants.find(id);
    if (it == m_participants.end()) return refuse(id, request, QStringLiteral("not in the meeting"));
    auto left = [](qint64 to, int reason) {
        return Outgoing{Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLeft)},
                                                        {QStringLiteral("reason"), reason}}};
    };
    Outbox out;
    if (terminate && it->second.isHost()) {
        for (const auto& entry : m_participants)
            out.push_back(left(entry.first, entry.first == id ? 0 : 3));
        // The farewells above are made from the map, so it is cleared only now. No user-leave
        // messages are needed, as everyone has been sent a farewell of its own.
        m_participants.clear();
        resetIfEmpty();
        return out;
    }
    out.push_back(left(id, 0));
    remove(id, &out);
    return out;
}

// With a reconnect window the place stays, marked with the time, and nobody is told; expireAway()
// ends it later. With a window of 0 the participant goes at once. An unknown id gives an empty
// outbox, not a refusal.
Outbox Meeting::drop(qint64 id) {
    Outbox out;
    const auto it = m_participants.find(id);
    if (it == m_participants.end()) return out;
    if (m_settings.reconnectWindowMs > 0) it->second.awaySinceMs = m_clock();
    else remove(id, &out);
    return out;
}

// Both the identity and the secret have to match. A place whose holder is still connected is found
// as well, so a caller that wants only held places has to ask isHeld(). 0 means no such place.
qint64 Meeting::placeFor(const QString& identity, const QString& secret) const {
    if (!isResumeSecret(secret)) return 0;
    // The size comparison in the loop makes `kept` as long as `given`, which is what allows one
    // index for both.
    const QByteArray given = secret.toLatin1();
    for (const auto& [id, p] : m_participants) {
        if (p.identity != identity || p.resumeSecret.size() != secret.size()) continue;
        const QByteArray kept = p.resumeSecret.toLatin1();
        unsigned char difference = 0;  // constant time: no early exit on the first mismatch
        for (int i = 0; i < kept.size(); ++i) difference |= static_cast<unsigned char>(kept[i] ^ given[i]);
        if (difference == 0) return id;
    }
    return 0;
}

bool Meeting::isHeld(qint64 id) const {
    const Participant* p = find(id);
    return p && p->away();
}

// Ends a held place before its window is over. Someone who is present is left alone, so a late
// call does not put out a participant who has come back meanwhile.
Outbox Meeting::giveUp(qint64 id) {
    Outbox out;
    if (isHeld(id)) remove(id, &out);
    return out;
}

// Fits a place to the standing of the code its holder now brings. It takes roles away but gives
// none, not even for a host code. The presenter role goes only when the place has presenter
// standing and the new code does not: such a presenter back with an attendee code loses the role
// and one update goes out, while an attendee who was granted the role in the meeting keeps it.
Outbox Meeting::takeWith(qint64 id, Standing standing) {
    const auto it = m_participants.find(id);
    if (it == m_participants.end()) return {};
    Participant& p = it->second;
    const qint32 before = p.role;
    if (standing != Standing::Host) p.setRole(kRoleHost, false);
    if (p.standing == Standing::Presenter && standing != Standing::Presenter) p.setRole(kRolePresenter, false);
    p.standing = standing;
    // The standing may have changed even so, but the others are told about roles only.
    if (p.role == before) return {};
    return {update(p, kUpdateRole)};
}

// Checks the form only, not whether a place has this secret. It keeps empty or odd text from
// reaching the comparison in placeFor().
bool Meeting::isResumeSecret(const QString& text) {
    if (text.size() != kResumeSecretDigits) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// Ends the places whose window is over, from exactly its length on: with a window of 30000 ms, a
// place left at 1000 ends at 31000. This class sets no timer, so places expire only when this is
// called.
Outbox Meeting::expireAway() {
    Outbox out;
    const qint64 now = m_clock();
    // The ids are collected first, because remove() erases from m_participants and would break a
    // loop over it. It can also take telephone lines along, which is why each id is looked up
    // again before its turn.
    std::vector<qint64> gone;
    for (const auto& [id, p] : m_participants)
        if (p.away() && now - p.awaySinceMs >= m_settings.reconnectWindowMs) gone.push_back(id);
    for (qint64 id : gone)
        if (contains(id)) remove(id, &out);
    // Runs after the removals, so that a place that has just ended no longer counts as held.
    for (Outgoing& o : m_media.endPlayedOut([this](qint64 id) { return isHeld(id); })) out.push_back(std::move(o));
    return out;
}

// Ends one place and what hangs on it: telephone lines, media, tokens and the roll call; `out`
// gains what the others have to hear. The entry is erased first, so references to that
// participant, a handler's writer or target included, are dead afterwards. `id` is a copy and
// stays usable throughout.
void Meeting::remove(qint64 id, Outbox* out) {
    m_participants.erase(id);
    // A caller's telephone participants end with the caller.
    for (auto it = m_participants.begin(); it != m_participants.end();) {
        // A line names its caller as text in userData, hence the comparison with the id written as
        // text: the lines of participant 7 carry "7".
        if (it->second.userType == kUserTypeTelephone && it->second.userData == QString::number(id)) {
            out->push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserLeave)},
                                                              {QStringLiteral("id"), it->first}}});
            it = m_participants.erase(it);
        } else {
            ++it;
        }
    }
    for (Outgoing& o : m_media.forget(id)) out->push_back(std::move(o));
    out->push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserLeave)},
                                                      {QStringLiteral("id"), id}}});
    // A token of someone who has gone is free again at once, and everyone hears holder 0. If the
    // entry stayed, tokenGet() would go on refusing that token to the others.
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        if (it.value() == id) {
            out->push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kToken)},
                                                              {QStringLiteral("token"), it.key()},
                                                              {QStringLiteral("holder"), 0}}});
            it = m_tokens.erase(it);
        } else {
            ++it;
        }
    }
    // 0 means no roll call, so a late answer is refused and not addressed to someone who has gone.
    if (m_rollcallStarter == id) m_rollcallStarter = 0;
    // Has to come last: it resets the media and the tokens that the steps above still work
    // through.
    resetIfEmpty();
}

// An empty meeting starts afresh: nobody is left to unlock it or to remember its keys.
void Meeting::resetIfEmpty() {
    if (!m_participants.empty()) return;
    m_media.reset();
    m_data.clear();
    m_locked = false;
    m_publish = 0;
    m_publishSinceMs = -1;
    m_record = 0;
    m_tokens.clear();
    // Pin numbers may start from 1 again, because no participant with an older number is left.
    m_pinCounter = 0;
    m_rollcallStarter = 0;
    m_lotteryOpen = false;
    m_lastHostGrant = {};
    // m_returns is not cleared here: a former place that was taken up in this run cannot be taken
    // up again after the meeting has emptied.
    m_blockedNames.clear();
}

// Built once and shared by all meetings. handle() also asks MeetingRules::find() for a rule, so a
// new operation needs an entry here and a rule there. audioMute() is missing because handle()
// calls it by name.
const std::map<QString, Meeting::Handler>& Meeting::handlers() {
    static const std::map<QString, Handler> table{
        {QLatin1String(op::kDataSet), &Meeting::setData},
        {QLatin1String(op::kLockSet), &Meeting::setLock},
        {QLatin1String(op::kPublishSet), &Meeting::setPublish},
        {QLatin1String(op::kRecordSet), &Meeting::setRecord},
        {QLatin1String(op::kUserAudio), &Meeting::userAudio},
        {QLatin1String(op::kUserVideo), &Meeting::userVideo},
        {QLatin1String(op::kVideoActive), &Meeting::videoActive},
        {QLatin1String(op::kVideoSync), &Meeting::videoSync},
        {QLatin1String(op::kUserTop), &Meeting::userTop},
        {QLatin1String(op::kUserEject), &Meeting::userEject},
        {QLatin1String(op::kUserRename), &Meeting::userRename},
        {QLatin1String(op::kHandUp), &Meeting::handUp},
        {QLatin1String(op::kHandDown), &Meeting::handDown},
        {QLatin1String(op::kRollcallStart), &Meeting::rollcallStart},
        {QLatin1String(op::kRollcallAck), &Meeting::rollcallAck},
        {QLatin1String(op::kTokenGet), &Meeting::tokenGet},
        {QLatin1String(op::kTokenRelease), &Meeting::tokenRelease},
        {QLatin1String(op::kHostGrant), &Meeting::hostGrant},
        {QLatin1String(op::kPresenterGrant), &Meeting::presenterGrant},
        {QLatin1String(op::kChatPublic), &Meeting::chatPublic},
        {QLatin1String(op::kChatPanelist), &Meeting::chatPanelist},
        {QLatin1String(op::kChatPrivate), &Meeting::chatPrivate},
        {QLatin1String(op::kChatEnable), &Meeting::chatEnable},
        {QLatin1String(op::kLotteryBegin), &Meeting::lotteryBegin},
        {QLatin1String(op::kLotteryEnd), &Meeting::lotteryEnd},
        {QLatin1String(op::kLotteryCancel), &Meeting::lotteryCancel},
        {QLatin1String(op::kNoticeSend), &Meeting::notice},
        {QLatin1String(op::kPhoneCall), &Meeting::phoneCall},
        {QLatin1String(op::kPhoneCancel), &Meeting::phoneCancel},
        {QLatin1String(op::kWebLayout), &Meeting::echo},
        {QLatin1String(op::kWebPushQuantity), &Meeting::echo},
        {QLatin1String(op::kWebPushList), &Meeting::echo},
    };
    return table;
}

// The names from handlers() come sorted, as the map keeps them, followed by those of the media
// part.
QStringList Meeting::operations() {
    QStringList names;
    for (const auto& entry : handlers()) names << entry.first;
    return names + MeetingMedia::operations();
}

// A key never set reads as 0, which is not muted; every other value mutes.
bool Meeting::muteAll() const { return m_data.value(QLatin1String(kMuteAllKey), 0) != 0; }

// Acts once, when mute-all is switched on, and answers one status update for each microphone it
// closes. Opening one later is held back by checkRule().
Outbox Meeting::closeMicrophonesForMuteAll() {
    // Mute-all covers everyone but the host and the presenter, and the
    // telephone lines of everyone else.
    const auto holdsRole = [this](qint64 id) {
        const Participant* p = find(id);
        return p && (p->role & (kRoleHost | kRolePresenter));
    };
    Outbox out;
    for (auto& [id, participant] : m_participants) {
        if (!(participant.status & kStatusMicOpen)) continue;
        // A telephone line is judged by the role of its caller, whose id is in userData, and not
        // by its own. So the host's line stays open while an attendee's line closes.
        if (participant.userType == kUserTypeTelephone ? holdsRole(participant.userData.toLongLong()) : holdsRole(id))
            continue;
        participant.setStatus(kStatusMicOpen, false);
        out.push_back(update(participant, kUpdateStatus));
    }
    return out;
}

// Only a stored 0 switches chat off. This is the reverse of muteAll(), where a missing key means
// that the switch is off.
bool Meeting::chatSwitchOff(const char* key) const {
    // A switch never set counts as on.
    return m_data.value(QLatin1String(key), 1) == 0;
}

// Answers the reason for a refusal, or empty text when the writer may go on. It first settles who
// may ask, then what the meeting's state allows. It changes nothing; the handlers still check
// their own fields and targets.
QString Meeting::checkRule(const OperationRule& rule, const Participant& writer, const QJsonObject& request) const {
    if (rule.who == Who::Host && !writer.isHost()) return MeetingRules::whoReason(rule);
    if (rule.who == Who::HostOrPresenter && !writer.isHost() && !(writer.role & kRolePresenter))
        return MeetingRules::whoReason(rule);
    if (rule.who == Who::Presenter && !(writer.role & kRolePresenter)) return MeetingRules::whoReason(rule);
    if (rule.who == Who::FormerHostOrPresenter && !(writer.former.known() && writer.former.hostOrPresenter))
        return MeetingRules::whoReason(rule);
    // Besides the host, the caller of a telephone line may act on that line. For writer 7, id
    // 12345 passes if participant 12345 is a telephone line with userData "7"; an absent
    // participant or a missing id is refused.
    if (rule.who == Who::HostOrLineCaller && !writer.isHost()) {
        qint64 target = 0;
        const Participant* line = readInt(request, "id", &target) ? find(target) : nullptr;
        if (!line || line->userType != kUserTypeTelephone || line->userData != QString::number(writer.id))
            return MeetingRules::whoReason(rule);
    }
    // `target` starts as the writer's own id, so a request without "id" is about the writer and
    // passes. Naming someone else, or "all" set to true, needs the host.
    if (rule.who == Who::Self && !writer.isHost()) {
        qint64 target = writer.id;
        bool all = false;
        const bool others = (readInt(request, "id", &target) && target != writer.id) || (readBool(request, "all", &all) && all);
        if (others) return MeetingRules::whoReason(rule);
    }
    // Mute-all holds back opening a microphone but not closing one: with "open" false the request
    // goes on.
    if ((rule.needs & kNeedMicrophoneRights) && muteAll() && !writer.isHost() && !(writer.role & kRolePresenter)) {
        bool open = false;
        if (readBool(request, "open", &open) && open) return QStringLiteral("the host has muted everyone (mute-all)");
    }
    // The ban on one participant's chat makes no exception for a role. The two room switches below
    // exempt the host, but not the presenter.
    if ((rule.needs & kNeedChatAllowed) && (writer.status & kStatusChatForbidden))
        return QStringLiteral("the host has forbidden this participant's chat");
    if ((rule.needs & kNeedPublicChatOn) && !writer.isHost() && chatSwitchOff("room.enable.public.chat"))
        return QStringLiteral("the host has switched public chat off");
    if ((rule.needs & kNeedPrivateChatOn) && !writer.isHost() && chatSwitchOff("room.enable.private.chat"))
        return QStringLiteral("the host has switched private chat off");
    return {};
}

// The way in for requests after joining. The checks run in a fixed order: presence, a known rule,
// size, then checkRule(); only then is the request passed on. A handler can therefore count on a
// writer who is present and whom the rule admits.
Outbox Meeting::handle(qint64 id, const QJsonObject& request) {
    const auto it = m_participants.find(id);
    if (it == m_participants.end()) return refuse(id, request, QStringLiteral("not in the meeting"));
    const QString name = request.value(QLatin1String("op")).toString();
    const OperationRule* rule = MeetingRules::find(request);
    if (!rule) return refuse(id, request, QStringLiteral("unknown request"));
    // Documents and annotations are held to what one frame passes on before they get here.
    if (rule->maxBytes < kPassOnBytes && QJsonDocument(request).toJson(QJsonDocument::Compact).size() > rule->maxBytes) {
        // The size is that of the compact JSON written anew here, not of the bytes as they
        // arrived. Rules whose limit is not below kPassOnBytes skip this, which spares large
        // requests a second writing.
        const QString reason = QStringLiteral("\"%1\" is at most %2 bytes").arg(name).arg(rule->maxBytes);
        if (MeetingMedia::handles(name)) return {{Audience::only(id), MeetingMedia::refusal(request, reason)}};
        return refuse(id, request, reason);
    }
    if (const QString reason = checkRule(*rule, it->second, request); !reason.isEmpty()) {
        // A media family's refusal names what it refuses, so the engine can undo it.
        if (MeetingMedia::handles(name)) return {{Audience::only(id), MeetingMedia::refusal(request, reason)}};
        return refuse(id, request, reason);
    }
    // An annotation restated after a restart is its author's, whom the
    // service vouches for, not a drawing of its writer's now.
    if (rule->form && name == QLatin1String(op::kAnnoAdd)) return restateAnnotation(it->second, request);
    // So is a restated document's page, which its opener says, not the presenter now.
    if (rule->form && name == QLatin1String(op::kDocPage)) return restatePage(it->second, request);
    // handlers() has no entry for this request, so it has to be caught here.
    if (name == QLatin1String(op::kAudioMute)) return audioMute(it->second, request);
    // A subscription is kept per source: only to someone present, so that no
    // made-up id takes room in the meeting.
    if (name == QLatin1String(op::kVideoDisplay) && !contains(request.value(QLatin1String("id")).toInteger()))
        return refuse(id, request, QStringLiteral("participant %1 is not in the meeting").arg(request.value(QLatin1String("id")).toInteger()));
    // Asked before handlers(), so a name known to both would go to m_media. The special cases
    // above have to stay ahead of this line for the same reason.
    if (MeetingMedia::handles(name)) return m_media.handle(it->second, request);
    const auto handler = handlers().find(name);
    if (handler == handlers().end()) return refuse(id, request, QStringLiteral("unknown request"));
    return (this->*(handler->second))(it->second, request);
}

// Empty text allows restating. The writer has to be the one who took up its former place in this
// run, and its return may be at most kRestateWindowMs ago; exactly that long still passes. The
// time counts from the writer's own return.
QString Meeting::restatingRefusal(const Participant& writer) const {
    const Return* back = writer.former.known() ? returnOf(writer.former) : nullptr;
    if (!back || back->id != writer.id) return QStringLiteral("only a participant back from the meeting before restates it");
    if (m_clock() - back->atMs > nk::proto::kRestateWindowMs)
        return QStringLiteral("restating ends %1 s after the first return in this run").arg(nk::proto::kRestateWindowMs / 1000);
    return {};
}

// "author" is a user id of the earlier run and is translated into the id the same person has now.
// If the one who was 5 in the writer's former run is 12 today, m_media gets 12. When that
// participant is not back there is no present author to name, so the annotation is refused.
Outbox Meeting::restateAnnotation(Participant& writer, const QJsonObject& request) {
    auto refused = [&](const QString& reason) { return Outbox{{Audience::only(writer.id), MeetingMedia::refusal(request, reason)}}; };
    qint64 former = 0;
    if (!readInt(request, "author", &former) || former <= 0) return refused(QStringLiteral("bad author"));
    if (const QString reason = restatingRefusal(writer); !reason.isEmpty()) return refused(reason);
    const qint64 author = formerHolder({writer.former.run, former});
    if (author == 0) return refused(QStringLiteral("participant %1 of the meeting before is not back").arg(former));
    return m_media.restate(writer, author, request);
}

// Needs no translation of an author, unlike an annotation, but the same proof of return within the
// same window. "restated" has to be present and true.
Outbox Meeting::restatePage(Participant& writer, const QJsonObject& request) {
    bool restated = false;
    if (!readBool(request, "restated", &restated) || !restated)
        return {{Audience::only(writer.id), MeetingMedia::refusal(request, QStringLiteral("bad restated"))}};
    if (const QString reason = restatingRefusal(writer); !reason.isEmpty())
        return {{Audience::only(writer.id), MeetingMedia::refusal(request, reason)}};
    return m_media.restatePage(writer, request);
}

// `value` is the user id of the new host. With the last grant noted as granter 3 and grantee 8,
// participants 3 and 8 may announce 8 while 8 is host; participant 5 may not, and 3 may not
// announce 5.
bool Meeting::transferHostAllowed(const Participant& writer, qint64 value) const {
    // The hand-over is announced right after the grant, by whoever gave or took the role.
    const Participant* host = find(value);
    return host && host->isHost() && m_lastHostGrant.grantee == value &&
           (m_lastHostGrant.granter == writer.id || m_lastHostGrant.grantee == writer.id);
}

// Stores one room key and tells everyone, the writer included. The refusals come before the
// insert, so a refused write leaves the old value in place.
Outbox Meeting::setData(Participant& writer, const QJsonObject& request) {
    const QString key = request.value(QLatin1String("key")).toString();
    qint64 value = 0;
    if (key.isEmpty() || key.size() > kMaxRoomKeyLength || !readInt(request, "value", &value))
        return refuse(writer.id, request, QStringLiteral("bad key or value"));
    if (isHostOnlyKey(key) && !writer.isHost())
        return refuse(writer.id, request, QStringLiteral("\"%1\" needs the host role").arg(key));
    // For this key `value` is a user id, that of the participant whose hand goes down.
    if (key == kHandDownKey && value != writer.id && !writer.isHost())
        return refuse(writer.id, request, QStringLiteral("lowering another's hand needs the host role"));
    if (key == kTransferHostKey && !transferHostAllowed(writer, value))
        return refuse(writer.id, request, QStringLiteral("no host grant to announce"));
    // When the table is full, only a new key is refused; a key that exists can still change.
    if (!m_data.contains(key) && m_data.size() >= kMaxKeys)
        return refuse(writer.id, request, QStringLiteral("too many room keys"));
    // Worked out before the insert, because muteAll() reads the very key that the insert changes.
    // Only the step from off to on closes microphones: writing 1 over 1 leaves open one that the
    // host has opened for somebody since.
    const bool muting = key == QLatin1String(kMuteAllKey) && value != 0 && !muteAll();
    m_data.insert(key, value);
    Outbox out{{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kData)},
                                                  {QStringLiteral("key"), key},
                                                  {QStringLiteral("value"), value}}}};
    // The key goes out ahead of the closed microphones, so the receivers already know of mute-all
    // when the status updates arrive.
    if (muting) {
        Outbox closed = closeMicrophonesForMuteAll();
        out.insert(out.end(), closed.begin(), closed.end());
    }
    return out;
}

// The lock concerns newcomers only: join() refuses them, while those present stay and held places
// can still be taken up again.
Outbox Meeting::setLock(Participant& writer, const QJsonObject& request) {
    bool locked = false;
    if (!readBool(request, "locked", &locked)) return refuse(writer.id, request, QStringLiteral("bad request"));
    if (!writer.isHost()) return refuse(writer.id, request, QStringLiteral("locking needs the host role"));
    m_locked = locked;
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLock)},
                                               {QStringLiteral("locked"), locked}}}};
}

Outbox Meeting::setPublish(Participant& writer, const QJsonObject& request) {
    qint64 state = 0;
    if (!readInt(request, "state", &state) || state < 0 || state > 3)
        return refuse(writer.id, request, QStringLiteral("bad state"));
    // Repeating state 1 keeps the start time, so the seconds run on; leaving state 1 and coming
    // back counts from 0 again. The test needs the old m_publish and so has to stand before the
    // next line.
    if (state == 1 && m_publish != 1) m_publishSinceMs = m_clock();
    m_publish = int(state);
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kPublish)},
                                               {QStringLiteral("state"), m_publish},
                                               {QStringLiteral("seconds"), publishSeconds()}}}};
}

// Keeps the number and passes it on, to those present now and to newcomers through snapshot().
// Nothing is recorded by this method itself.
Outbox Meeting::setRecord(Participant& writer, const QJsonObject& request) {
    qint64 state = 0;
    if (!readInt(request, "state", &state) || state < 0 || state > 3)
        return refuse(writer.id, request, QStringLiteral("bad state"));
    if (!writer.isHost()) return refuse(writer.id, request, QStringLiteral("recording needs the host role"));
    m_record = int(state);
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kRecord)},
                                               {QStringLiteral("state"), m_record}}}};
}

// Answers the participant that "id" names, or null with *refusal filled for the caller to return.
// The id is required even when it is the writer's own. With othersNeedHost, naming someone else
// takes the host role; without it, that question is left to the rule and the calling handler.
Participant* Meeting::targetFor(Participant& writer, const QJsonObject& request, bool othersNeedHost, Outbox* refusal) {
    qint64 id = 0;
    if (!readInt(request, "id", &id)) {
        *refusal = refuse(writer.id, request, QStringLiteral("bad request"));
        return nullptr;
    }
    const auto it = m_participants.find(id);
    if (it == m_participants.end()) {
        *refusal = refuse(writer.id, request, QStringLiteral("participant %1 is not in the meeting").arg(id));
        return nullptr;
    }
    if (othersNeedHost && id != writer.id && !writer.isHost()) {
        *refusal = refuse(writer.id, request, QStringLiteral("acting on another participant needs the host role"));
        return nullptr;
    }
    return &it->second;
}

// Shared by microphone and camera. The microphone is done after one status update; a camera also
// has to settle its active video, since a video may be active only while the camera is open.
Outbox Meeting::deviceChange(Participant& writer, const QJsonObject& request, quint32 bit) {
    Outbox refusal;
    bool open = false;
    if (!readBool(request, "open", &open)) return refuse(writer.id, request, QStringLiteral("bad request"));
    Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    target->setStatus(bit, open);
    if (bit != kStatusCameraOpen) return {update(*target, kUpdateStatus)};
    // A closed camera broadcasts nothing: its video is not the active one.
    // An activation asked for while it was closed takes effect as it opens.
    const qint64 activatedBy = target->activeWhenOpenBy;
    // Cleared at each camera change, so a waiting activation takes effect once at most, and
    // closing the camera drops it.
    target->activeWhenOpenBy = 0;
    if (!open || activatedBy == 0) {
        if (!open) target->setStatus(kStatusVideoActive, false);
        return {update(*target, kUpdateStatus)};
    }
    target->setStatus(kStatusVideoActive, true);
    // The event names the one who asked for the activation, not the one who opened the camera.
    return {update(*target, kUpdateStatus), {Audience::everyone(), videoActiveEvent(target->id, true, activatedBy)}};
}

Outbox Meeting::userAudio(Participant& writer, const QJsonObject& request) {
    return deviceChange(writer, request, kStatusMicOpen);
}

QJsonObject Meeting::phoneStatus(const QString& number, int reason, int status) {
    return {{QStringLiteral("op"), QLatin1String(op::kPhoneStatus)},
            {QStringLiteral("number"), number},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("status"), status}};
}

// Plays through a call whose outcome comes from the meeting's settings; this method dials nothing.
// A request that is out of place is refused, while a number that cannot be reached is reported to
// the caller as a call that has ended.
Outbox Meeting::phoneCall(Participant& writer, const QJsonObject& request) {
    QString number;
    if (!readText(request, "number", &number)) return refuse(writer.id, request, QStringLiteral("bad number"));
    if (!m_settings.telephoneService) return refuse(writer.id, request, QStringLiteral("the meeting has no telephone service"));
    auto report = [&](int reason, int status) { return Outgoing{Audience::only(writer.id), phoneStatus(number, reason, status)}; };
    static const QRegularExpression telephone(QStringLiteral("^\\+?[0-9][0-9-]{2,30}$"));
    // An optional plus, a digit, then 2 to 30 digits or hyphens: "+12-345" passes, "12" and "-123"
    // do not.
    if (!telephone.match(number).hasMatch()) return {report(op::kPhoneFailed, op::kPhoneEnded)};
    // The line's user id is its digits, which the callers' clients pair by.
    const QString digits = QString(number).remove(u'+').remove(u'-');
    if (digits.size() > op::kPhoneMaxDigits) return {report(op::kPhoneTooLong, op::kPhoneEnded)};
    // "+12-345" becomes "12345" and user id 12345, so one number written in two ways is the same
    // line. Digits that do not fit into 64 bits would give 0, which ends as busy below.
    const qint64 lineId = digits.toLongLong();
    if (size() >= m_settings.maxParticipants)
        return refuse(writer.id, request, QStringLiteral("the meeting holds at most %1 participants").arg(m_settings.maxParticipants));
    if (!writer.isHost()) {
        // One line of one's own at a time; a line is present from its first ring until it ends.
        const QString caller = QString::number(writer.id);
        for (const auto& entry : m_participants)
            if (entry.second.userType == kUserTypeTelephone && entry.second.userData == caller)
                return refuse(writer.id, request, QStringLiteral("a second telephone line needs the host role"));
    }
    Outbox out{report(0, op::kPhoneConnecting)};
    // Looked up by the bare digits first, then by the number as written. A number listed under
    // neither is answered.
    const QString outcome = m_settings.phoneOutcomes.value(digits, m_settings.phoneOutcomes.value(number, QStringLiteral("answer")));
    // A number already on a line of the meeting is engaged.
    if (outcome == QLatin1String("busy") || contains(lineId) || lineId == 0) {
        // contains() looks at all participants, not just at lines, so the entry made below never
        // overwrites someone present. Id 0 is turned away with them, because 0 stands for nobody,
        // for instance as the holder of a token.
        out.push_back(report(op::kPhoneBusy, op::kPhoneEnded));
        return out;
    }
    if (outcome == QLatin1String("no answer")) {
        out.push_back(report(op::kPhoneNoAnswer, op::kPhoneEnded));
        return out;
    }
    // The caller hears "connecting" and nothing more. No participant was made, so there is nothing
    // to end.
    if (outcome == QLatin1String("silent")) return out;
    // The line is entered directly and not through join(), so it gets no snapshot and no resume
    // secret. userData ties it to its caller: remove(), phoneCancel() and
    // closeMicrophonesForMuteAll() find the caller or the line by it.
    Participant& phone = m_participants[lineId];
    phone.id = lineId;
    phone.name = number;
    phone.userType = kUserTypeTelephone;
    phone.status = kStatusHasMic | kStatusMicOpen;
    phone.userData = QString::number(writer.id);
    out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserJoin)},
                                                     {QStringLiteral("user"), phone.toJson()}}});
    return out;
}

// Finds the line by the number as it was dialled, since phoneCall() stores that as its name:
// "12345" does not end a line called as "+12-345". Only the writer's own lines are ended. The
// cancelled report goes out even when no line is found, as after a call that stayed silent.
Outbox Meeting::phoneCancel(Participant& writer, const QJsonObject& request) {
    QString number;
    if (!readText(request, "number", &number)) return refuse(writer.id, request, QStringLiteral("bad number"));
    Outbox out{{Audience::only(writer.id), phoneStatus(number, op::kPhoneCancelled, op::kPhoneEnded)}};
    for (auto it = m_participants.begin(); it != m_participants.end();) {
        const Participant& p = it->second;
        if (p.userType == kUserTypeTelephone && p.name == number && p.userData == QString::number(writer.id)) {
            out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserLeave)},
                                                             {QStringLiteral("id"), it->first}}});
            it = m_participants.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

// Concerns the writer alone; an "id" in the request is not read. Mute is a separate bit from the
// open microphone, which stays as it is.
Outbox Meeting::audioMute(Participant& writer, const QJsonObject& request) {
    bool mute = false;
    if (!readBool(request, "mute", &mute)) return refuse(writer.id, request, QStringLiteral("bad request"));
    writer.setStatus(kStatusMicMute, mute);
    return {update(writer, kUpdateStatus)};
}

// Closing a camera, one's own or another's, and opening one's own go through deviceChange(), which
// changes the status. Opening another's only sends that participant a request; the status changes
// when its own engine asks in turn.
Outbox Meeting::userVideo(Participant& writer, const QJsonObject& request) {
    bool open = false;
    qint64 id = 0;
    if (!readBool(request, "open", &open) || !readInt(request, "id", &id))
        return refuse(writer.id, request, QStringLiteral("bad request"));
    // A participant's own camera opens only where its join reported one:
    // everyone's record and every newcomer's snapshot hold to that.
    if (open && id == writer.id && !(writer.status & kStatusHasCamera))
        return refuse(writer.id, request, QStringLiteral("this participant has no camera to open"));
    if (!open || id == writer.id) return deviceChange(writer, request, kStatusCameraOpen);
    // A camera is open when its owner's engine has opened one and says so:
    // the host's open goes to the owner as a request and changes no state.
    Outbox refusal;
    const Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    return {{Audience::only(target->id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kUserVideo)},
                                                     {QStringLiteral("id"), target->id},
                                                     {QStringLiteral("open"), true},
                                                     {QStringLiteral("from"), writer.id}}}};
}

// Keeps to the rule that an active video has an open camera. Say host 1 activates participant 4,
// whose camera is closed: activeWhenOpenBy becomes 1 and nothing is sent. When 4 opens its camera,
// deviceChange() sets the bit and announces the activation as coming from 1.
Outbox Meeting::videoActive(Participant& writer, const QJsonObject& request) {
    Outbox refusal;
    bool active = false;
    if (!readBool(request, "active", &active)) return refuse(writer.id, request, QStringLiteral("bad request"));
    // Broadcasting someone else's video is the host's call, like "room.video.active".
    Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    // Nothing of a closed camera shows: its activation waits until its owner
    // opens it (a camera the host asks for opens only with the owner's consent).
    if (active && !(target->status & kStatusCameraOpen)) {
        // A later request replaces an earlier one, so the event will name the last who asked.
        target->activeWhenOpenBy = writer.id;
        return {};
    }
    // Taken back while only held (its owner declined the camera, say): the
    // hold goes, and as nothing anyone sees changes, nobody is told.
    if (!active && !(target->status & kStatusVideoActive)) {
        target->activeWhenOpenBy = 0;
        return {};
    }
    target->activeWhenOpenBy = 0;
    target->setStatus(kStatusVideoActive, active);
    // The status first: the engines report the event with the record already changed.
    return {update(*target, kUpdateStatus), {Audience::everyone(), videoActiveEvent(target->id, active, writer.id)}};
}

QJsonObject Meeting::videoActiveEvent(qint64 id, bool active, qint64 from) {
    return {{QStringLiteral("op"), QLatin1String(op::kVideoActive)},
            {QStringLiteral("id"), id},
            {QStringLiteral("active"), active},
            {QStringLiteral("from"), from}};
}

Outbox Meeting::videoSync(Participant& writer, const QJsonObject& request) {
    bool sync = false;
    if (!readBool(request, "sync", &sync)) return refuse(writer.id, request, QStringLiteral("bad request"));
    QJsonArray ids;
    // The list is what the writer itself has on display according to m_media, not something the
    // request says. Participants who have left are passed over, so that no receiver gets an id it
    // cannot find.
    for (qint64 id : m_media.videosDisplayedBy(writer.id))
        if (contains(id)) ids.append(id);
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kVideoSync)},
                                               {QStringLiteral("sync"), sync},
                                               {QStringLiteral("ids"), ids},
                                               {QStringLiteral("from"), writer.id}}}};
}

Outbox Meeting::userTop(Participant& writer, const QJsonObject& request) {
    Outbox refusal;
    bool top = false;
    if (!readBool(request, "top", &top)) return refuse(writer.id, request, QStringLiteral("bad request"));
    Participant* target = targetFor(writer, request, false, &refusal);
    if (!target) return refusal;
    // Pinning decides the list order for everyone, like the "KEY_TOP_" keys.
    if (!writer.isHost()) return refuse(writer.id, request, QStringLiteral("pinning needs the host role"));
    // The counter only rises while the meeting has participants, so no two pins share a number:
    // pinning A and then B gives 1 and 2, and unpinning A and pinning it again gives 3. Order 0
    // means not pinned.
    target->order = top ? ++m_pinCounter : 0;
    return {update(*target, kUpdateOrder)};
}

Outbox Meeting::userEject(Participant& writer, const QJsonObject& request) {
    Outbox refusal;
    Participant* target = targetFor(writer, request, false, &refusal);
    if (!target) return refusal;
    bool block = false;
    // The flag is optional. If it is missing or unreadable, the participant is still ejected, just
    // not blocked.
    if (!readBool(request, "blockIP", &block)) block = false;
    // The local service cannot tell network addresses apart: the identity the
    // launch code was issued for stands in for one (a display name is the
    // participant's own choice).
    if (block) m_blockedNames.insert(target->identity.isEmpty() ? target->name : target->identity);
    // Copied because remove() erases the entry that `target` points to.
    const qint64 id = target->id;
    Outbox out{{Audience::only(id),
                QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLeft)}, {QStringLiteral("reason"), 1}},
                true}};
    // Comes after the farewell has been put in the outbox, so the ejected participant is told
    // first and the others hear of it next.
    remove(id, &out);
    return out;
}

// Changes the shown name but not the identity, so join() and placeFor() go on matching the
// participant by the name its launch code was issued for.
Outbox Meeting::userRename(Participant& writer, const QJsonObject& request) {
    Outbox refusal;
    QString name;
    QString data;
    if (!readText(request, "name", &name) || !readText(request, "data", &data) || !nk::proto::LaunchCode::isValidName(name))
        return refuse(writer.id, request, QStringLiteral("bad name"));
    Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    target->name = name;
    target->userData = data;
    return {update(*target, kUpdateName)};
}

// A hand that is already up is announced again, with the new extra text. That text is not kept, so
// a newcomer sees the raised hand in the status but not what came with it.
Outbox Meeting::handUp(Participant& writer, const QJsonObject& request) {
    QString extra;
    if (!readText(request, "extra", &extra)) return refuse(writer.id, request, QStringLiteral("bad request"));
    writer.setStatus(kStatusHandUp, true);
    // The status first: the engines report the event with the record already changed.
    return {update(writer, kUpdateStatus), {Audience::everyone(), handUpEvent(writer.id, extra)}};
}

QJsonObject Meeting::handUpEvent(qint64 id, const QString& extra) {
    return {{QStringLiteral("op"), QLatin1String(op::kHandUpEvent)}, {QStringLiteral("id"), id}, {QStringLiteral("extra"), extra}};
}

// Without "all", or when it cannot be read, only the writer's own hand goes down. Each lowered
// hand gives a status update and then an event, so two raised hands make four messages. When no
// hand is up the outbox is empty and nothing is refused.
Outbox Meeting::handDown(Participant& writer, const QJsonObject& request) {
    bool all = false;
    if (!readBool(request, "all", &all)) all = false;
    if (all && !writer.isHost()) return refuse(writer.id, request, QStringLiteral("lowering every hand needs the host role"));
    Outbox out;
    for (auto& entry : m_participants) {
        Participant& p = entry.second;
        if (!(p.status & kStatusHandUp) || (!all && p.id != writer.id)) continue;
        p.setStatus(kStatusHandUp, false);
        out.push_back(update(p, kUpdateStatus));
        out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kHandDownEvent)},
                                                         {QStringLiteral("id"), p.id}}});
    }
    return out;
}

// A new roll call replaces the one before, and answers go to the new starter from then on. The
// count is passed on but not used here; its upper bound is the largest signed 32-bit number.
Outbox Meeting::rollcallStart(Participant& writer, const QJsonObject& request) {
    qint64 count = 0;
    if (!readInt(request, "count", &count) || count < 0 || count > 0x7fffffff)
        return refuse(writer.id, request, QStringLiteral("bad count"));
    m_rollcallStarter = writer.id;
    return {{Audience::everyoneBut(writer.id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kRollcall)},
                                                           {QStringLiteral("count"), count}}}};
}

// Only the starter gets the answer, and the starter cannot answer itself. Who has answered is not
// kept, so a second answer from the same participant is passed on again.
Outbox Meeting::rollcallAck(Participant& writer, const QJsonObject& request) {
    if (m_rollcallStarter == 0 || m_rollcallStarter == writer.id)
        return refuse(writer.id, request, QStringLiteral("no roll call to answer"));
    return {{Audience::only(m_rollcallStarter), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kRollcallAcked)},
                                                            {QStringLiteral("id"), writer.id}}}};
}

// A token stays with its holder until released; asking again for one's own succeeds and is
// announced once more. The bound matters because tokens are stored under 32-bit keys: a larger
// number would be cut down to the key of another token.
Outbox Meeting::tokenGet(Participant& writer, const QJsonObject& request) {
    qint64 token = 0;
    if (!readInt(request, "token", &token) || token <= 0 || token > 0x7fffffff)
        return refuse(writer.id, request, QStringLiteral("bad token"));
    const qint64 holder = m_tokens.value(qint32(token), 0);
    if (holder != 0 && holder != writer.id)
        return refuse(writer.id, request, QStringLiteral("token %1 is held by %2").arg(token).arg(holder));
    m_tokens.insert(qint32(token), writer.id);
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kToken)},
                                               {QStringLiteral("token"), token},
                                               {QStringLiteral("holder"), writer.id}}}};
}

// Gives back every token the writer holds; the content of the request is not read. A writer
// without tokens gets an empty outbox.
Outbox Meeting::tokenRelease(Participant& writer, const QJsonObject&) {
    Outbox out;
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        if (it.value() != writer.id) {
            ++it;
            continue;
        }
        out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kToken)},
                                                         {QStringLiteral("token"), it.key()},
                                                         {QStringLiteral("holder"), 0}}});
        it = m_tokens.erase(it);
    }
    return out;
}

// Moves a role that one participant at most may hold. The others lose it first and the target gets
// it after, so a client that follows the messages in order never sees two holders. A participant
// may name itself here, so a limit on taking the role has to be settled before this call.
Outbox Meeting::roleGrant(Participant& writer, const QJsonObject& request, qint32 bit) {
    Outbox refusal;
    Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    Outbox out;
    for (auto& entry : m_participants) {
        Participant& p = entry.second;
        if (p.id == target->id || !(p.role & bit)) continue;
        p.setRole(bit, false);
        out.push_back(update(p, kUpdateRole));
    }
    // Compared before and after setRole(), so the ticket message goes out only when this grant is
    // what makes the ticket vouch for a role.
    const bool first = !target->ticketVouchesForRole();
    target->setRole(bit, true);
    out.push_back(update(*target, kUpdateRole));
    // Its ticket says from now on that it held the role; the relay writes it in.
    if (first && target->ticketVouchesForRole())
        out.push_back({Audience::only(target->id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kTicket)}}});
    return out;
}

// The host may name anyone. Someone else can only name itself: a grant to another is refused by
// targetFor() inside roleGrant(). If no login check has been set, only a host standing lets a
// participant take the role for itself.
Outbox Meeting::hostGrant(Participant& writer, const QJsonObject& request) {
    const qint64 granter = writer.id;
    qint64 target = writer.id;
    // Taking the host role for oneself needs a host code, or a host login
    // (the host password) for this name within the last minute.
    if (readInt(request, "id", &target) && target == writer.id && !writer.isHost() && writer.standing != Standing::Host &&
        !(m_hostLoginCheck && m_hostLoginCheck(m_settings.id, writer.identity)))
        return refuse(writer.id, request, QStringLiteral("taking the host role needs the host password"));
    Outbox out = roleGrant(writer, request, kRoleHost);
    qint64 grantee = 0;
    if (readInt(request, "id", &grantee) && find(grantee) && find(grantee)->isHost()) m_lastHostGrant = {granter, grantee};
    return out;
}

Outbox Meeting::presenterGrant(Participant& writer, const QJsonObject& request) {
    return roleGrant(writer, request, kRolePresenter);
}

// Also builds the message for chatPanelist() and chatPrivate(), which then change its receivers
// and its kind; they count on the first outbox entry being the chat message or the refusal. The
// sender gets no copy, and the message is not stored.
Outbox Meeting::chatPublic(Participant& writer, const QJsonObject& request) {
    QString text;
    QString rich;
    if (!readText(request, "text", &text) || !readText(request, "rich", &rich))
        return refuse(writer.id, request, QStringLiteral("bad message"));
    // No client's input writes more; every client would have to hold and parse it.
    if (rich.size() > nk::proto::kMaxChatRichLength || text.size() > nk::proto::kMaxChatPlainLength)
        return refuse(writer.id, request,
                      QStringLiteral("a chat message is at most %1 characters of rich text and %2 of plain text")
                          .arg(nk::proto::kMaxChatRichLength)
                          .arg(nk::proto::kMaxChatPlainLength));
    return {{Audience::everyoneBut(writer.id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kChat)},
                                                           {QStringLiteral("from"), writer.id},
                                                           {QStringLiteral("name"), writer.name},
                                                           {QStringLiteral("kind"), 0},
                                                           {QStringLiteral("text"), text},
                                                           {QStringLiteral("rich"), rich}}}};
}

Outbox Meeting::chatPanelist(Participant& writer, const QJsonObject& request) {
    Outbox out = chatPublic(writer, request);
    // A refusal carries another "op" and has to go back to the writer as it is. Without this test
    // it would be readdressed to the panel.
    if (out.front().message.value(QLatin1String("op")).toString() != QLatin1String(op::kChat)) return out;
    QList<qint64> panel;
    for (const auto& entry : m_participants)
        if (entry.first != writer.id && (entry.second.role & (kRoleHost | kRolePresenter | kRolePanelist))) panel.append(entry.first);
    out.front().to = Audience::some(panel);
    out.front().message.insert(QStringLiteral("kind"), 1);
    return out;
}

// The receiver is checked before the text. Writing to oneself gets the same refusal as writing to
// someone absent.
Outbox Meeting::chatPrivate(Participant& writer, const QJsonObject& request) {
    qint64 to = 0;
    if (!readInt(request, "to", &to)) return refuse(writer.id, request, QStringLiteral("bad receiver"));
    if (to == writer.id || !contains(to))
        return refuse(writer.id, request, QStringLiteral("participant %1 is not in the meeting").arg(to));
    Outbox out = chatPublic(writer, request);
    if (out.front().message.value(QLatin1String("op")).toString() != QLatin1String(op::kChat)) return out;
    out.front().to = Audience::only(to);
    out.front().message.insert(QStringLiteral("kind"), 2);
    return out;
}

Outbox Meeting::chatEnable(Participant& writer, const QJsonObject& request) {
    Outbox refusal;
    bool enable = false;
    if (!readBool(request, "enable", &enable)) return refuse(writer.id, request, QStringLiteral("bad request"));
    Participant* target = targetFor(writer, request, true, &refusal);
    if (!target) return refusal;
    // The bit means forbidden, so it is the opposite of "enable". checkRule() reads it for the
    // requests that need chat allowed.
    target->setStatus(kStatusChatForbidden, !enable);
    return {{Audience::only(target->id), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kChatSelf)},
                                                     {QStringLiteral("enable"), enable}}},
            update(*target, kUpdateStatus)};
}

// Nobody is told, and beginning again while one is open changes nothing. The draw itself happens
// in lotteryEnd().
Outbox Meeting::lotteryBegin(Participant&, const QJsonObject&) {
    m_lotteryOpen = true;
    return {};
}

Outbox Meeting::lotteryEnd(Participant& writer, const QJsonObject& request) {
    if (!m_lotteryOpen) return refuse(writer.id, request, QStringLiteral("no lottery running"));
    m_lotteryOpen = false;
    // "text" holds the number of winners: "5" among three participants gives 3, and "0", empty
    // text or a word gives 1. The upper end is at least 1, since the writer is present.
    const int wanted = std::clamp(request.value(QLatin1String("text")).toString().toInt(), 1, size());
    std::vector<const Participant*> pool;
    for (const auto& entry : m_participants) pool.push_back(&entry.second);
    QStringList names;
    for (int i = 0; i < wanted; ++i) {
        const int pick = int(QRandomGenerator::global()->bounded(quint32(pool.size())));
        names << pool[size_t(pick)]->name;
        // Taken out of the pool, so that nobody is drawn twice.
        pool.erase(pool.begin() + pick);
    }
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLottery)},
                                               {QStringLiteral("type"), 1},
                                               {QStringLiteral("names"), names.join(u',')}}}};
}

// Type 2 without names tells everyone that the lottery ended without a draw; type 1 carries the
// winners.
Outbox Meeting::lotteryCancel(Participant& writer, const QJsonObject& request) {
    if (!m_lotteryOpen) return refuse(writer.id, request, QStringLiteral("no lottery running"));
    m_lotteryOpen = false;
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLottery)},
                                               {QStringLiteral("type"), 2},
                                               {QStringLiteral("names"), QString()}}}};
}

Outbox Meeting::notice(Participant& writer, const QJsonObject& request) {
    QString text;
    if (!readText(request, "text", &text)) return refuse(writer.id, request, QStringLiteral("bad message"));
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kNotice)},
                                               {QStringLiteral("text"), text}}}};
}

// Sends the request to everyone under its own "op", the writer included. Only the one field that
// belongs to it is copied, so other fields do not travel along. Nothing is kept, so a newcomer
// does not learn of the last one.
Outbox Meeting::echo(Participant& writer, const QJsonObject& request) {
    const QString name = request.value(QLatin1String("op")).toString();
    QJsonObject message{{QStringLiteral("op"), name}};
    if (name == QLatin1String(op::kWebLayout)) {
        qint64 layout = 0;
        if (!readInt(request, "layout", &layout)) return refuse(writer.id, request, QStringLiteral("bad layout"));
        message.insert(QStringLiteral("layout"), layout);
    } else {
        bool on = false;
        if (!readBool(request, "on", &on)) return refuse(writer.id, request, QStringLiteral("bad request"));
        message.insert(QStringLiteral("on"), on);
    }
    return {{Audience::everyone(), message}};
}

// Goes through the state and lists each rule it finds broken; empty text means that none was. It
// reads only and repairs nothing, so it can be called between requests.
QString Meeting::checkConsistency() const {
    QStringList problems;
    int hosts = 0;
    int presenters = 0;
    QList<qint64> orders;
    for (const auto& [id, p] : m_participants) {
        if (p.id != id) problems << QStringLiteral("participant stored under %1 has id %2").arg(id).arg(p.id);
        if (p.name.isEmpty()) problems << QStringLiteral("participant %1 has no name").arg(id);
        const bool special = p.role & (kRoleHost | kRolePresenter | kRolePanelist);
        // The attendee bit has to be set exactly when none of the three special roles is. A host
        // without the attendee bit compares true with false and passes; a host with it compares
        // true with true and is reported.
        if (special == bool(p.role & kRoleAttendee)) problems << QStringLiteral("participant %1 has role bits 0x%2").arg(id).arg(p.role, 0, 16);
        hosts += p.isHost() ? 1 : 0;
        presenters += (p.role & kRolePresenter) ? 1 : 0;
        // Orders come from ++m_pinCounter in userTop(), so none can lie above the counter.
        if (p.order < 0 || p.order > m_pinCounter) problems << QStringLiteral("participant %1 has pin order %2").arg(id).arg(p.order);
        if (p.order > 0) {
            if (orders.contains(p.order)) problems << QStringLiteral("pin order %1 given twice").arg(p.order);
            orders << p.order;
        }
    }
    // An active video needs an open camera, and an open camera needs one reported at the join;
    // userVideo(), videoActive() and deviceChange() keep to this.
    for (const auto& [id, p] : m_participants) {
        if ((p.status & kStatusCameraOpen) && !(p.status & kStatusHasCamera))
            problems << QStringLiteral("participant %1 shows an open camera without one").arg(id);
        if ((p.status & kStatusVideoActive) && !(p.status & kStatusCameraOpen))
            problems << QStringLiteral("participant %1 shows an active video without an open camera").arg(id);
    }
    // formerHolder() answers the first match it meets. If two participants had the same former
    // place, the other one would get an id that is not its own and be reported.
    for (const auto& [id, p] : m_participants)
        if (p.former.known() && formerHolder(p.former) != id)
            problems << QStringLiteral("participants %1 and %2 were both %3").arg(formerHolder(p.former)).arg(id).arg(p.former.id);
        else if (p.former.known() && (!returnOf(p.former) || returnOf(p.former)->id != id))
            problems << QStringLiteral("participant %1 is former place %2 without its return").arg(id).arg(p.former.id);
    if (hosts > 1) problems << QStringLiteral("%1 hosts").arg(hosts);
    if (presenters > 1) problems << QStringLiteral("%1 presenters").arg(presenters);
    if (size() > m_settings.maxParticipants) problems << QStringLiteral("more participants than the meeting allows");
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
        if (!contains(it.value())) problems << QStringLiteral("token %1 held by absent %2").arg(it.key()).arg(it.value());
    if (m_rollcallStarter != 0 && !contains(m_rollcallStarter)) problems << QStringLiteral("roll call of an absent participant");
    if (m_media.sharer() != 0 && !contains(m_media.sharer())) problems << QStringLiteral("desktop share of an absent participant");
    // remove() ends a caller's lines together with the caller, so a line left alone means that a
    // place was erased in some other way.
    for (const auto& [id, p] : m_participants)
        if (p.userType == kUserTypeTelephone && !contains(p.userData.toLongLong()))
            problems << QStringLiteral("telephone participant %1 without its caller").arg(id);
    if (m_publish == 1 && m_publishSinceMs < 0) problems << QStringLiteral("publishing without a start time");
    // Part of what resetIfEmpty() clears. A last participant erased without that call would show
    // up here.
    if (m_participants.empty() && (m_locked || !m_data.isEmpty() || m_publish != 0 || m_record != 0 || !m_blockedNames.empty()))
        problems << QStringLiteral("an empty meeting keeps state");
    if (const QString media = m_media.checkConsistency(); !media.isEmpty()) problems << media;
    return problems.join(QStringLiteral("; "));
}

}  // namespace nk::relay
