#include "TraceScript.h"

#include "bridge/QNMeetingManager.h"

#include <LqRoutine/RoomCodes.h>
#include <LqRoutine/UserInfo.h>

#include <QRegularExpression>
#include <functional>
#include <map>

namespace {

enum class Arg { Int, Text };

struct EventRow {
    std::vector<Arg> arguments;
    std::function<void(QNMeetingManager*, const QStringList&)> report;
};

qint64 integer(const QString& text) { return text.toLongLong(); }

STATE stateOf(const QString& text) {
    STATE s;
    s.value = static_cast<uint8_t>(integer(text));
    return s;
}

UserInfo userOf(const QString& id, const QString& name = QString()) {
    UserInfo user;
    user.userID = integer(id);
    user.userName = name.toStdString();
    return user;
}

const std::map<QString, EventRow>& events() {
    using A = std::vector<Arg>;
    static const std::map<QString, EventRow> rows{
        {"OnRoomReconnecting", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnRoomReconnecting(); }}},
        {"OnRoomLock", {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnRoomLock(integer(a[0])); }}},
        {"OnRoomPublish",
         {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnRoomPublish(stateOf(a[0])); }}},
        {"OnRoomRecord", {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnRoomRecord(stateOf(a[0])); }}},
        {"OnRoomData",
         {A{Arg::Text, Arg::Int},
          [](QNMeetingManager* m, const QStringList& a) { m->OnRoomData(a[0].toStdString(), integer(a[1])); }}},
        {"OnRoomUserJoin",
         {A{Arg::Int, Arg::Text},
          [](QNMeetingManager* m, const QStringList& a) {
              const UserInfo user = userOf(a[0], a[1]);
              m->OnRoomUserJoin(&user);
          }}},
        {"OnRoomUserUpdate",
         {A{Arg::Int, Arg::Int},
          [](QNMeetingManager* m, const QStringList& a) {
              const UserInfo user = userOf(a[0]);
              m->OnRoomUserUpdate(&user, UserUpdateFlag(integer(a[1])));
          }}},
        {"OnRoomUserLeave",
         {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnRoomUserLeave(integer(a[0])); }}},
        {"OnRoomHandup",
         {A{Arg::Int, Arg::Text},
          [](QNMeetingManager* m, const QStringList& a) { m->OnRoomHandup(integer(a[0]), a[1].toStdString()); }}},
        {"OnRoomHanddown",
         {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnRoomHanddown(integer(a[0])); }}},
        {"OnNetworkReport",
         {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnNetworkReport(integer(a[0])); }}},
        {"OnNetworkBandwidth",
         {A{Arg::Int, Arg::Int},
          [](QNMeetingManager* m, const QStringList& a) { m->OnNetworkBandwidth(integer(a[0]), integer(a[1])); }}},
        // Video, desktop share, audio and chat.
        {"OnVideoJoin",
         {A{Arg::Int, Arg::Int},
          [](QNMeetingManager* m, const QStringList& a) {
              UserInfo user = userOf(a[0]);
              user.role = int32_t(integer(a[1]));
              m->OnVideoJoin(&user);
          }}},
        {"OnVideoLeave", {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnVideoLeave(integer(a[0])); }}},
        {"OnVideoCameraOpened", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnVideoCameraOpened(); }}},
        {"OnVideoCameraClosed", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnVideoCameraClosed(); }}},
        {"OnAsBegin", {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnAsBegin(integer(a[0])); }}},
        {"OnAsEnd", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnAsEnd(); }}},
        {"OnAudioMicOpened", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnAudioMicOpened(); }}},
        {"OnAudioMicClosed", {A{}, [](QNMeetingManager* m, const QStringList&) { m->OnAudioMicClosed(); }}},
        {"OnAudioSpeakerLevelOf",
         {A{Arg::Int, Arg::Int},
          [](QNMeetingManager* m, const QStringList& a) {
              m->OnAudioSpeakerLevel(uint16_t(integer(a[0])), integer(a[1]));
          }}},
        {"OnChatMyselfEnable",
         {A{Arg::Int}, [](QNMeetingManager* m, const QStringList& a) { m->OnChatMyselfEnable(int8_t(integer(a[0]))); }}},
    };
    return rows;
}

// A text argument is one word, or a double-quoted text with \" and \\.
QStringList words(const QString& line, QString* error) {
    QStringList out;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace()) ++i;
        if (i >= n) break;
        QString word;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\') && i < n) {
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                *error = QStringLiteral("unterminated text");
                return {};
            }
        } else {
            while (i < n && !line[i].isSpace()) word += line[i++];
        }
        out << word;
    }
    return out;
}

}  // namespace

std::optional<TraceStep> parseTraceLine(const QString& line, QString* error) {
    error->clear();
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) return std::nullopt;
    QStringList parts = words(trimmed, error);
    if (!error->isEmpty()) return std::nullopt;
    TraceStep step;
    step.text = trimmed;
    if (!parts.isEmpty() && parts.first() == QLatin1String("@worker")) {
        step.onWorker = true;
        parts.removeFirst();
    }
    if (parts.isEmpty()) {
        *error = QStringLiteral("no event after @worker");
        return std::nullopt;
    }
    const QString head = parts.takeFirst();
    static const std::map<QString, TraceStep::Kind> directives{
        {"install", TraceStep::Kind::Install}, {"detach", TraceStep::Kind::Detach}, {"turn", TraceStep::Kind::Turn}};
    if (const auto d = directives.find(head); d != directives.end()) {
        if (step.onWorker || !parts.isEmpty()) {
            *error = QStringLiteral("\"%1\" takes nothing").arg(head);
            return std::nullopt;
        }
        step.kind = d->second;
        return step;
    }
    const auto row = events().find(head);
    if (row == events().end()) {
        *error = QStringLiteral("unknown event \"%1\"").arg(head.left(64));
        return std::nullopt;
    }
    if (parts.size() != static_cast<int>(row->second.arguments.size())) {
        *error = QStringLiteral("%1 takes %2 argument(s)").arg(head).arg(row->second.arguments.size());
        return std::nullopt;
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,18}$"));
    for (int i = 0; i < parts.size(); ++i) {
        if (row->second.arguments[i] == Arg::Int && !number.match(parts[i]).hasMatch()) {
            *error = QStringLiteral("argument %1 of %2 is no number").arg(i + 1).arg(head);
            return std::nullopt;
        }
    }
    step.event = head;
    step.arguments = parts;
    return step;
}

void reportTraceEvent(QNMeetingManager* manager, const TraceStep& step) {
    if (step.kind != TraceStep::Kind::Event) return;
    const auto row = events().find(step.event);
    if (row != events().end()) row->second.report(manager, step.arguments);
}
