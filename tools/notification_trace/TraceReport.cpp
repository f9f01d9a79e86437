/*
 * Turns a parsed script step into a direct call on QNMeetingManager. reports() maps an event name
 * to a small function that converts the step's text arguments and calls the handler;
 * reportTraceEvent looks the name up and runs that function on the caller's thread. Nothing here
 * tests the number or form of the arguments, because parseTraceLine has already matched them
 * against its own events() table. The two tables must therefore agree on names, argument counts
 * and argument order.
 */
#include "TraceReport.h"

#include "bridge/QNMeetingManager.h"

#include <LqRoutine/RoomCodes.h>
#include <LqRoutine/UserInfo.h>

#include <functional>
#include <map>

namespace {

using Report = std::function<void(QNMeetingManager*, const QStringList&)>;

// toLongLong gives 0 for text that is no number, so a bad argument would pass silently here; the
// parser's number pattern, with its limit of 18 digits, keeps such text and overflow out.
qint64 integer(const QString& text) { return text.toLongLong(); }

// Only the low eight bits survive the cast: 1 gives 1, 257 also gives 1, and -1 gives 255.
STATE stateOf(const QString& text) {
    STATE s;
    s.value = static_cast<uint8_t>(integer(text));
    return s;
}

// Fills in the id and the name; other fields stay as UserInfo's construction leaves them. The name
// becomes UTF-8, and is empty when the caller passes none.
UserInfo userOf(const QString& id, const QString& name = QString()) {
    UserInfo user;
    user.userID = integer(id);
    user.userName = name.toStdString();
    return user;
}

// One call per event of the parser's table; the arguments are checked.
const std::map<QString, Report>& reports() {
    // Built on the first call and constant afterwards. C++ makes this initialisation thread-safe,
    // which matters because a @worker step may be the first to get here.
    static const std::map<QString, Report> rows{
        {"OnInit", [](QNMeetingManager* m, const QStringList& a) { m->OnInit(integer(a[0])); }},
        {"OnRoomJoin",
         [](QNMeetingManager* m, const QStringList& a) {
             // The parser has checked that a[0] is a number, not that it is a named JoinResult, so
             // a script can send a value outside the named ones.
             m->OnRoomJoin(JoinResult(integer(a[0])), integer(a[1]), integer(a[2]));
         }},
        {"OnRoomLeave", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomLeave(LeaveReason(integer(a[0]))); }},
        {"OnRoomPhoneServiceStatus",
         [](QNMeetingManager* m, const QStringList& a) { m->OnRoomPhoneServiceStatus(integer(a[0])); }},
        {"OnRoomPhoneCallingStatus",
         [](QNMeetingManager* m, const QStringList& a) {
             m->OnRoomPhoneCallingStatus(a[0].toStdString(), integer(a[1]), integer(a[2]));
         }},
        {"OnSettingQueryText",
         [](QNMeetingManager* m, const QStringList& a) {
             // The handler takes a second string besides the key. Whatever it holds after the call
             // is dropped, so the trace does not show it.
             std::string value;
             m->OnSettingQuery(a[0].toStdString(), value);
         }},
        {"OnSettingSetText",
         [](QNMeetingManager* m, const QStringList& a) { m->OnSettingSet(a[0].toStdString(), a[1].toStdString()); }},
        {"OnSettingSetNumber",
         [](QNMeetingManager* m, const QStringList& a) {
             // OnSettingSet is called with text or with a number, hence two event names in
             // scripts. The cast selects the numeric form and keeps 32 bits: 4294967297 arrives as
             // 1.
             m->OnSettingSet(a[0].toStdString(), static_cast<int32_t>(integer(a[1])));
         }},
        {"OnUpgradeNotify", [](QNMeetingManager* m, const QStringList& a) { m->OnUpgradeNotify(a[0].toStdString()); }},
        {"OnLottery",
         [](QNMeetingManager* m, const QStringList& a) { m->OnLottery(integer(a[0]), a[1].toStdString()); }},
        {"OnRoomReconnecting", [](QNMeetingManager* m, const QStringList&) { m->OnRoomReconnecting(); }},
        {"OnRoomLock", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomLock(integer(a[0])); }},
        {"OnRoomPublish", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomPublish(stateOf(a[0])); }},
        {"OnRoomRecord", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomRecord(stateOf(a[0])); }},
        {"OnRoomData",
         [](QNMeetingManager* m, const QStringList& a) { m->OnRoomData(a[0].toStdString(), integer(a[1])); }},
        {"OnRoomUserJoin",
         [](QNMeetingManager* m, const QStringList& a) {
             // The handler gets the address of a local, valid only until the call returns.
             const UserInfo user = userOf(a[0], a[1]);
             m->OnRoomUserJoin(&user);
         }},
        {"OnRoomUserUpdate",
         [](QNMeetingManager* m, const QStringList& a) {
             const UserInfo user = userOf(a[0]);
             m->OnRoomUserUpdate(&user, UserUpdateFlag(integer(a[1])));
         }},
        {"OnRoomUserLeave", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomUserLeave(integer(a[0])); }},
        {"OnRoomHandup",
         [](QNMeetingManager* m, const QStringList& a) { m->OnRoomHandup(integer(a[0]), a[1].toStdString()); }},
        {"OnRoomHanddown", [](QNMeetingManager* m, const QStringList& a) { m->OnRoomHanddown(integer(a[0])); }},
        {"OnNetworkReport", [](QNMeetingManager* m, const QStringList& a) { m->OnNetworkReport(integer(a[0])); }},
        {"OnNetworkBandwidth",
         [](QNMeetingManager* m, const QStringList& a) { m->OnNetworkBandwidth(integer(a[0]), integer(a[1])); }},
        // Video, desktop share, audio and chat.
        {"OnVideoJoin",
         [](QNMeetingManager* m, const QStringList& a) {
             UserInfo user = userOf(a[0]);
             // userOf does not set the role, so it is added before the call, and user cannot be
             // const as in the rows above.
             user.role = int32_t(integer(a[1]));
             m->OnVideoJoin(&user);
         }},
        {"OnVideoLeave", [](QNMeetingManager* m, const QStringList& a) { m->OnVideoLeave(integer(a[0])); }},
        {"OnVideoCameraOpened", [](QNMeetingManager* m, const QStringList&) { m->OnVideoCameraOpened(); }},
        {"OnVideoCameraClosed", [](QNMeetingManager* m, const QStringList&) { m->OnVideoCameraClosed(); }},
        {"OnAsBegin", [](QNMeetingManager* m, const QStringList& a) { m->OnAsBegin(integer(a[0])); }},
        {"OnAsEnd", [](QNMeetingManager* m, const QStringList&) { m->OnAsEnd(); }},
        {"OnAudioMicOpened", [](QNMeetingManager* m, const QStringList&) { m->OnAudioMicOpened(); }},
        {"OnAudioMicClosed", [](QNMeetingManager* m, const QStringList&) { m->OnAudioMicClosed(); }},
        {"OnAudioSpeakerLevelOf",
         [](QNMeetingManager* m, const QStringList& a) { m->OnAudioSpeakerLevel(uint16_t(integer(a[0])), integer(a[1])); }},
        {"OnChatMyselfEnable",
         [](QNMeetingManager* m, const QStringList& a) { m->OnChatMyselfEnable(int8_t(integer(a[0]))); }},
    };
    return rows;
}

}  // namespace

// A name without a row is ignored without a message: an event added only to the parser's table
// would still be traced as returned although no handler ran. The rows index the arguments
// unchecked, so pass steps that came from parseTraceLine.
void reportTraceEvent(QNMeetingManager* manager, const TraceStep& step) {
    if (step.kind != TraceStep::Kind::Event) return;
    const auto row = reports().find(step.event);
    if (row != reports().end()) row->second(manager, step.arguments);
}
