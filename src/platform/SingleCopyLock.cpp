#include "SingleCopyLock.h"

#include "Log.h"
#include "ProcessInfo.h"
#include "XdgFolders.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>

namespace nk {

QString SingleCopyLock::defaultPath() {
    const QString folder = nk::xdg::runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance.lock");
}

SingleCopyLock::SingleCopyLock(const QString& path) : m_path(path.isEmpty() ? defaultPath() : path) {
    if (m_path.isEmpty()) return;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a holder that ended makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

SingleCopyLock::~SingleCopyLock() = default;

bool SingleCopyLock::tryLock() {
    if (!m_lock) return false;
    if (m_lock->isLocked()) return true;
    if (m_lock->tryLock(0)) return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        nk::log::write(
            QStringLiteral("single copy: cannot take the lock %1 (error %2)").arg(m_path).arg(m_lock->error()));
    return false;
}

bool SingleCopyLock::isLocked() const { return m_lock && m_lock->isLocked(); }

qint64 SingleCopyLock::holderPid() const {
    if (!m_lock) return 0;
    qint64 pid = 0;
    return m_lock->getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

bool SingleCopyLock::takeOver(qint64 pid, int timeoutMs) {
    if (!m_lock || pid < 1) return false;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (tryLock()) return true;
        if (holderPid() != pid) return false;
        // A killed holder stays a zombie until its parent collects it, and
        // a zombie counts as running to the lock file: its lock is stale.
        if (!nk::process::isRunning(pid)) {
            m_lock->removeStaleLockFile();
            if (tryLock()) return true;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
}

}  // namespace nk
