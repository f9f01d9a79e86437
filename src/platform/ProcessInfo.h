#pragma once
// Other processes of this machine as /proc shows them: their status record,
// owner, executable and the list of running ids; and the one signal the
// client sends to another process, the end of a copy of itself, which
// checks the process right before the signal and sends it through a
// process descriptor, so that a process id reused meanwhile is never hit.
// Plain system calls, any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace nk::process {

// The fields of /proc/<pid>/status the client reads.
struct ProcessStatus {
    QString name;          // "Name:", as the kernel escapes it
    qint64 pid = 0;        // "Pid:"
    qint64 parentPid = 0;  // "PPid:"
    std::optional<uint> uid;  // the real user of "Uid:"
    char state = 0;           // the letter of "State:", 0 when missing
};

// Parses the text of a status file; nothing without a name or with a
// missing, non-numeric or negative process id. Lines it does not know are
// skipped.
std::optional<ProcessStatus> parseStatus(const QByteArray& text);

// Nothing for ids below 1 and for processes that are gone.
std::optional<ProcessStatus> status(qint64 pid);
// The owner of /proc/<pid>; nothing when the process is gone.
std::optional<uint> ownerUid(qint64 pid);
// The target of /proc/<pid>/exe, also for a program file removed or
// replaced since the process started; empty when it cannot be read (another
// user's process, a kernel thread, a process that is gone).
QString executablePath(qint64 pid);
QString ownExecutablePath();
// True while the process exists and has not ended (a zombie has ended).
bool isRunning(qint64 pid);
// The ids of /proc, ascending.
QList<qint64> runningPids();

enum class KillResult {
    Killed,
    BelowTwo,         // ids 0 and 1 are never signalled
    NotLockHolder,    // not the process the single-copy lock names
    NoSuchProcess,
    OtherUser,        // /proc/<pid> belongs to another user
    OtherExecutable,  // it runs another executable than `executable`
    SignalFailed,
};

// How long a copy asked to end (SIGTERM) has before it is killed.
inline constexpr int kTerminateGraceMs = 3000;

// Ends `pid` only when it is `lockHolderPid`, of this user and runs
// `executable`, all checked on the process the signals go to: SIGTERM first,
// so that the copy leaves its meeting, then SIGKILL when it still runs after
// kTerminateGraceMs; then pauses 5 ms.
KillResult killCopy(qint64 pid, qint64 lockHolderPid, const QString& executable);
QString describe(KillResult result);

}  // namespace nk::process
