#pragma once
// The lock that makes one copy of the client the running one: a lock file
// in the checked runtime folder that holds the running copy's process id
// (QLockFile). It is taken once at start and held until the process ends; a
// lock left by a copy that died is taken over. Main thread.

#include <QString>
#include <memory>

class QLockFile;

namespace nk {

class SingleCopyLock {
public:
    // <runtime folder>/instance.lock; empty when the runtime folder is
    // refused.
    static QString defaultPath();

    // `path` empty: defaultPath().
    explicit SingleCopyLock(const QString& path = QString());
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // True when this process holds the lock now (also when it already did).
    // False when a running process holds it or there is no path.
    bool tryLock();
    bool isLocked() const;
    bool hasPath() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    // The process id the lock file names; 0 when it names none.
    qint64 holderPid() const;
    // After `pid`, the holder, was killed: waits up to `timeoutMs` for it to
    // end, removes the lock it left and takes it. False when the file names
    // another process or `pid` does not end in time.
    bool takeOver(qint64 pid, int timeoutMs = 2000);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace nk
