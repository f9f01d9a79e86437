#include "ProcessInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace nk::process {
namespace {

QString procPath(qint64 pid, const char* leaf = nullptr) {
    QString path = QStringLiteral("/proc/%1").arg(pid);
    if (leaf) path += QLatin1Char('/') + QLatin1String(leaf);
    return path;
}

std::optional<qint64> number(const QByteArray& field) {
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    if (!ok || value < 0) return std::nullopt;
    return value;
}

// A descriptor of the process itself, not of its id.
class ProcessDescriptor {
public:
    explicit ProcessDescriptor(qint64 pid) : m_fd(int(::syscall(SYS_pidfd_open, pid_t(pid), 0))), m_error(errno) {}
    ~ProcessDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ProcessDescriptor(const ProcessDescriptor&) = delete;
    ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Kernels without process descriptors answer ENOSYS.
    bool unsupported() const { return m_fd < 0 && m_error == ENOSYS; }
    bool signal(int number) const { return ::syscall(SYS_pidfd_send_signal, m_fd, number, nullptr, 0) == 0; }
    // True once the process ended (a zombie has ended), within `ms`.
    bool waitForEnd(int ms) const {
        pollfd entry{m_fd, POLLIN, 0};
        return ::poll(&entry, 1, ms) == 1;
    }

private:
    int m_fd;
    int m_error;
};

}  // namespace

std::optional<ProcessStatus> parseStatus(const QByteArray& text) {
    ProcessStatus result;
    bool hasName = false;
    bool hasPid = false;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (key == "Name") {
            result.name = QString::fromUtf8(value);
            hasName = !result.name.isEmpty();
        } else if (key == "Pid") {
            const std::optional<qint64> pid = number(value);
            if (!pid) return std::nullopt;
            result.pid = *pid;
            hasPid = true;
        } else if (key == "PPid") {
            result.parentPid = number(value).value_or(0);
        } else if (key == "State") {
            if (!value.isEmpty()) result.state = value.at(0);
        } else if (key == "Uid") {
            const QList<QByteArray> ids = value.simplified().split(' ');
            const std::optional<qint64> uid = number(ids.value(0));
            if (uid && *uid <= qint64(std::numeric_limits<uint>::max())) result.uid = uint(*uid);
        }
    }
    if (!hasName || !hasPid) return std::nullopt;
    return result;
}

std::optional<ProcessStatus> status(qint64 pid) {
    if (pid < 1) return std::nullopt;
    QFile file(procPath(pid, "status"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A status file is a few kilobytes; more is not a status file.
    return parseStatus(file.read(64 * 1024));
}

std::optional<uint> ownerUid(qint64 pid) {
    if (pid < 1) return std::nullopt;
    struct stat info {};
    if (::stat(QFile::encodeName(procPath(pid)).constData(), &info) != 0) return std::nullopt;
    return uint(info.st_uid);
}

namespace {

// The target of an exe link. The kernel appends " (deleted)" once the file
// was removed or replaced, as a package upgrade does; the process still runs
// the program of that path.
QString exeTarget(const QString& link) {
    static const QLatin1String deleted(" (deleted)");
    QString target = QFileInfo(link).symLinkTarget();
    if (target.endsWith(deleted)) target.chop(deleted.size());
    return target;
}

}  // namespace

QString executablePath(qint64 pid) {
    if (pid < 1) return QString();
    return exeTarget(procPath(pid, "exe"));
}

QString ownExecutablePath() { return exeTarget(QStringLiteral("/proc/self/exe")); }

bool isRunning(qint64 pid) {
    const std::optional<ProcessStatus> s = status(pid);
    return s && s->state != 'Z' && s->state != 'X';
}

QList<qint64> runningPids() {
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0) pids << pid;
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

KillResult killCopy(qint64 pid, qint64 lockHolderPid, const QString& executable) {
    if (pid < 2) return KillResult::BelowTwo;
    if (pid != lockHolderPid) return KillResult::NotLockHolder;
    const ProcessDescriptor process(pid);
    if (!process.isOpen() && !process.unsupported()) return KillResult::NoSuchProcess;
    // Checked while the descriptor holds the process: should the id be
    // reused meanwhile, the signal still goes to the process checked first
    // or, when that one ended, to none.
    const std::optional<uint> owner = ownerUid(pid);
    if (!owner) return KillResult::NoSuchProcess;
    if (*owner != uint(::getuid())) return KillResult::OtherUser;
    if (executable.isEmpty() || executablePath(pid) != executable) return KillResult::OtherExecutable;
    // First the ordinary end, which lets the copy leave its meeting; only a
    // copy still running after the grace time is killed.
    const auto send = [&](int number) {
        return process.isOpen() ? process.signal(number) : ::kill(pid_t(pid), number) == 0;
    };
    if (!send(SIGTERM)) return KillResult::SignalFailed;
    bool ended = false;
    if (process.isOpen()) {
        ended = process.waitForEnd(kTerminateGraceMs);
    } else {
        for (int waited = 0; waited < kTerminateGraceMs && !(ended = !isRunning(pid)); waited += 20) ::usleep(20000);
    }
    if (!ended && !send(SIGKILL)) return KillResult::SignalFailed;
    ::usleep(5000);
    return KillResult::Killed;
}

QString describe(KillResult result) {
    switch (result) {
    case KillResult::Killed: return QStringLiteral("killed");
    case KillResult::BelowTwo: return QStringLiteral("refused: process ids below 2 are never signalled");
    case KillResult::NotLockHolder: return QStringLiteral("refused: not the process that holds the single-copy lock");
    case KillResult::NoSuchProcess: return QStringLiteral("refused: no such process");
    case KillResult::OtherUser: return QStringLiteral("refused: a process of another user");
    case KillResult::OtherExecutable: return QStringLiteral("refused: it runs another executable");
    case KillResult::SignalFailed: return QStringLiteral("the signal failed");
    }
    return QString();
}

}  // namespace nk::process
