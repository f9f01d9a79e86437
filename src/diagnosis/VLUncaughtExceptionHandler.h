#pragma once
// Crash capture: an uncaught exception (the terminate handler) or a fatal
// signal leaves a stack log in the diagnosis folder, lines ended by "\r":
//   exception-<stamp>-stackInfo.log   name, reason and call stack
//   signal-<stamp>-stackInfo.log      call stack frames
// The next start reads the stamp from the name ("crashFileMakeTime").
//
// The signal handler runs in signal context: it writes with
// async-signal-safe calls only, from a folder path, UTC offset and pipe
// prepared at installation, then restores the default action and raises
// the signal again, so the process ends as it would have. SIGPIPE is
// ignored: a write to a closed pipe fails with EPIPE and is no crash.

#include <QString>
#include <QStringList>

class VLUncaughtExceptionHandler {
public:
    static constexpr int kMaxSignalLogs = 10;

    // Installs both handlers, replacing earlier ones; the stack logs go to
    // the diagnosis folder as it is at this call. Main thread, once.
    static void InstallUncaughtExceptionHandler();

    // Frames 4 to 8 of the calling thread's stack, frame 0 being this call.
    static QStringList backtrace();

    // "yyyyMMddHHmmss" of a Unix time with a fixed UTC offset in seconds;
    // writes 14 digits and no terminator. Async-signal-safe.
    static void formatStamp(long long unixTime, long offsetSeconds, char out[14]);
};
