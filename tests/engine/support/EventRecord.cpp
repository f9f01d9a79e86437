/*
 * Splits an event line at its first blank into name and JSON arguments, and searches lists of such
 * lines by parsing each anew.
 */
#include "EventRecord.h"

#include <QJsonDocument>

namespace nk::test {

EventRecord EventRecord::parse(const QString& line) {
    const int blank = line.indexOf(u' ');
    // A line without a blank is all name, with no arguments: "OnInit" matches "OnInit" with an
    // empty subset only.
    if (blank <= 0) return {line, {}};
    return {line.left(blank), QJsonDocument::fromJson(line.mid(blank + 1).toUtf8()).object()};
}

bool EventRecord::matches(const QString& name, const QJsonObject& subset) const {
    if (event != name) return false;
    // A key the event lacks reads as undefined, which equals no JSON value, so it fails the match.
    for (auto it = subset.begin(); it != subset.end(); ++it)
        if (args.value(it.key()) != it.value()) return false;
    return true;
}

int EventRecord::indexOf(const QStringList& lines, const QString& name, const QJsonObject& subset, int from) {
    for (int i = from; i < lines.size(); ++i)
        if (parse(lines[i]).matches(name, subset)) return i;
    return -1;
}

int EventRecord::count(const QStringList& lines, const QString& name, const QJsonObject& subset) {
    int n = 0;
    for (const QString& line : lines) n += parse(line).matches(name, subset) ? 1 : 0;
    return n;
}

}  // namespace nk::test
