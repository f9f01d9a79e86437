#pragma once
// The scripts of notification_trace: one step a line (see README.md). A
// step is an engine event reported through QNMeetingManager's public event
// handlers, or a directive (install, detach, turn). Parsing checks the
// event's name and its arguments; nothing in a script can reach anything
// but those handlers.

#include <QString>
#include <QStringList>
#include <optional>

struct TraceStep {
    enum class Kind { Event, Install, Detach, Turn };
    Kind kind = Kind::Event;
    // Reported from a worker thread; the script waits until the call returned.
    bool onWorker = false;
    QString event;
    QStringList arguments;
    QString text;  // the line as written, trimmed
};

// Nothing for a blank line or a comment; nothing with `error` set for a
// line that is no step.
std::optional<TraceStep> parseTraceLine(const QString& line, QString* error);
