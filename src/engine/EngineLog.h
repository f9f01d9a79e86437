#pragma once
// The engine library's own log: lines "LqRoutine: <text>" on standard error
// (which the client redirects into its log files). Thread-safe.
//
// Levels (set_log_level; other values are ignored): 0 errors, 1 also
// refusals and warnings, 2 also the connection and meeting life cycle
// (default), 3 also every control message.

#include <QString>

namespace nk::engine {

class EngineLog {
public:
    enum Level { Error = 0, Warning = 1, Info = 2, Trace = 3 };

    static void setLevel(int level);
    static bool enabled(Level level);
    static void write(Level level, const QString& text);
    // A secret in a log line: its length and first two characters.
    static QString mask(const QString& secret);
};

}  // namespace nk::engine
