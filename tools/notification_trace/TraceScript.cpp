/*
 * Reads one script line into a TraceStep or says why it cannot. words() splits the line and undoes
 * the quoting; parseTraceLine then strips a leading @worker, tries the directives and after them
 * the events() table, which gives the count and form of the arguments. The error string carries
 * failure from words() to parseTraceLine and on to the caller. Arguments are checked here but stay
 * text; they are converted when the event is reported.
 */
#include "TraceScript.h"

#include <QRegularExpression>
#include <map>
#include <vector>

namespace {

// Int must match the number pattern in parseTraceLine; Text accepts any word, even an empty one
// written as "".
enum class Arg { Int, Text };

// The events a script may report, with their arguments.
const std::map<QString, std::vector<Arg>>& events() {
    using A = std::vector<Arg>;
    // A new event needs a row here and one in reports(), with the arguments in the order that row
    // indexes them. Without this one the line is refused as an unknown event.
    static const std::map<QString, std::vector<Arg>> rows{
        {"OnInit", A{Arg::Int}},
        {"OnRoomJoin", A{Arg::Int, Arg::Int, Arg::Int}},
        {"OnRoomLeave", A{Arg::Int}},
        {"OnRoomPhoneServiceStatus", A{Arg::Int}},
        {"OnRoomPhoneCallingStatus", A{Arg::Text, Arg::Int, Arg::Int}},
        {"OnSettingQueryText", A{Arg::Text}},
        {"OnSettingSetText", A{Arg::Text, Arg::Text}},
        {"OnSettingSetNumber", A{Arg::Text, Arg::Int}},
        {"OnUpgradeNotify", A{Arg::Text}},
        {"OnLottery", A{Arg::Int, Arg::Text}},
        {"OnRoomReconnecting", A{}},
        {"OnRoomLock", A{Arg::Int}},
        {"OnRoomPublish", A{Arg::Int}},
        {"OnRoomRecord", A{Arg::Int}},
        {"OnRoomData", A{Arg::Text, Arg::Int}},
        {"OnRoomUserJoin", A{Arg::Int, Arg::Text}},
        {"OnRoomUserUpdate", A{Arg::Int, Arg::Int}},
        {"OnRoomUserLeave", A{Arg::Int}},
        {"OnRoomHandup", A{Arg::Int, Arg::Text}},
        {"OnRoomHanddown", A{Arg::Int}},
        {"OnNetworkReport", A{Arg::Int}},
        {"OnNetworkBandwidth", A{Arg::Int, Arg::Int}},
        // Video, desktop share, audio and chat.
        {"OnVideoJoin", A{Arg::Int, Arg::Int}},
        {"OnVideoLeave", A{Arg::Int}},
        {"OnVideoCameraOpened", A{}},
        {"OnVideoCameraClosed", A{}},
        {"OnAsBegin", A{Arg::Int}},
        {"OnAsEnd", A{}},
        {"OnAudioMicOpened", A{}},
        {"OnAudioMicClosed", A{}},
        {"OnAudioSpeakerLevelOf", A{Arg::Int, Arg::Int}},
        {"OnChatMyselfEnable", A{Arg::Int}},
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
        // A quote opens a quoted text only at the start of a word: ab"c is a plain word that keeps
        // its quote.
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // Whatever follows the backslash is taken as it stands, so \n gives n. Consuming
                // it here keeps an escaped quote from ending the text.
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
        // An empty quoted text gets here too and counts as an argument. For example, OnLottery 7
        // "big \"prize\"" gives the words OnLottery, 7 and big "prize".
        out << word;
    }
    return out;
}

}  // namespace

// `error` is written without a null test, so the caller must pass a string. It is cleared first,
// which lets one string serve for several lines.
std::optional<TraceStep> parseTraceLine(const QString& line, QString* error) {
    error->clear();
    // Trimming also removes the carriage return left when a file with CRLF line ends is split at
    // the line feeds.
    const QString trimmed = line.trimmed();
    // The # counts only at the start of a line: OnRoomLeave 0 # note has three arguments instead
    // of one and is refused.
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
    // A directive must stand alone: "@worker turn" and "turn 2" both fail. Its step keeps event
    // and arguments empty.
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
    // The count is compared before the loop below, which indexes the row by argument position.
    if (parts.size() != static_cast<int>(row->second.size())) {
        *error = QStringLiteral("%1 takes %2 argument(s)").arg(head).arg(row->second.size());
        return std::nullopt;
    }
    // Eighteen digits fit a qint64 with either sign, so the later conversion cannot overflow. A
    // plus sign, a decimal point or an empty text is refused.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,18}$"));
    for (int i = 0; i < parts.size(); ++i) {
        if (row->second[i] == Arg::Int && !number.match(parts[i]).hasMatch()) {
            *error = QStringLiteral("argument %1 of %2 is no number").arg(i + 1).arg(head);
            return std::nullopt;
        }
    }
    step.event = head;
    step.arguments = parts;
    return step;
}
