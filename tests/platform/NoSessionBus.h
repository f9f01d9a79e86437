#pragma once
// A desktop session without a session bus, while it lives: no
// DBUS_SESSION_BUS_ADDRESS and an XDG_RUNTIME_DIR of its own without the
// per-user "bus" socket. With the process's fork count (counted from the
// first call on, through pthread_atfork), a test sees that nothing was
// started to make a bus.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <atomic>
#include <pthread.h>

class NoSessionBus {
public:
    NoSessionBus() : m_address(qgetenv("DBUS_SESSION_BUS_ADDRESS")), m_runtime(qgetenv("XDG_RUNTIME_DIR")) {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~NoSessionBus() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }
    NoSessionBus(const NoSessionBus&) = delete;
    NoSessionBus& operator=(const NoSessionBus&) = delete;

    QString runtimeDir() const { return m_dir.path(); }

    static int forks() {
        static const bool counting = [] { return pthread_atfork([] { ++s_forks; }, nullptr, nullptr) == 0; }();
        return counting ? s_forks.load() : -1;
    }

private:
    static inline std::atomic<int> s_forks{0};
    QByteArray m_address;
    QByteArray m_runtime;
    QTemporaryDir m_dir;
};
