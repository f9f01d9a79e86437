// RealtimeKit over Qt D-Bus, sched_setscheduler(2) and setpriority(2).
#include "RealtimeScheduling.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace nk {

namespace {

constexpr int kCallTimeoutMs = 2000;
// How long a real-time thread may run without blocking before the kernel
// stops it (SIGXCPU), when nothing sets a shorter bound: RealtimeKit's own
// default, far above what one pass of sound work takes.
constexpr qlonglong kRunBoundUsec = 200000;

const QString kService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPath = QStringLiteral("/org/freedesktop/RealtimeKit1");

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What was refused on the way, for the description.
QString because(const QStringList& refusals) {
    // Gives an empty string when nothing was refused, so callers can append the result to any
    // description without a check.
    return refusals.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(refusals.join(QStringLiteral("; ")));
}

// RLIMIT_RTTIME at most `usec`, as RealtimeKit requires of a client and as
// any real-time thread of ours keeps.
bool boundRunTime(qlonglong usec) {
    // Sets the soft and the hard limit together, because RealtimeKit looks at the hard one. The
    // limit belongs to the whole process, and an unprivileged process cannot raise the hard limit
    // again.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
    // A hard limit already at or below the bound is kept: with 100000 in place and a request for
    // 200000 nothing changes, and the soft limit cannot exceed the hard one anyway.
    if (limit.rlim_max != RLIM_INFINITY && qlonglong(limit.rlim_max) <= usec) return true;
    limit.rlim_cur = limit.rlim_max = rlim_t(usec);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

// Blocking calls to the RealtimeKit service. The connection name carries the kernel thread id,
// since Qt hands back an existing connection when a name is reused; two threads asking at once
// therefore never share or close each other's connection.
class RealtimeKit {
public:
    // A connection of the calling thread's own, closed when done.
    RealtimeKit() : m_name(QStringLiteral("nk-realtimekit-%1").arg(qlonglong(::syscall(SYS_gettid)))) {
        const QString address = existingSystemBusAddress();
        // Leaves m_bus as the unconnected default, so connected() answers false and callers skip
        // the service.
        if (address.isEmpty()) return;
        m_bus = QDBusConnection::connectToBus(address, m_name);
    }
    ~RealtimeKit() { QDBusConnection::disconnectFromBus(m_name); }

    bool connected() const { return m_bus.isConnected(); }

    // A property of the service; false when it did not answer.
    bool property(const char* name, qlonglong* value, QString* error) {
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        // Properties.Get takes the interface name and then the property name; the service uses the
        // same string for its bus name and its interface.
        get.setArguments({kService, QString::fromLatin1(name)});
        const QDBusMessage answer = m_bus.call(get, QDBus::Block, kCallTimeoutMs);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
            *error = answer.errorMessage().isEmpty() ? answer.errorName() : answer.errorMessage();
            return false;
        }
        // Get wraps its result in a D-Bus variant, which is unwrapped first; toLongLong then
        // accepts the 32-bit and the 64-bit properties alike.
        bool ok = false;
        *value = answer.arguments().first().value<QDBusVariant>().variant().toLongLong(&ok);
        return ok;
    }

    // The QVariant's type decides the D-Bus signature of the call, so `level` must come in as
    // quint32 for MakeThreadRealtime and as qint32 for MakeThreadHighPriority. The thread id goes
    // out as 64 bits.
    bool call(const char* method, const QVariant& level, QString* error) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QString::fromLatin1(method));
        message.setArguments({QVariant::fromValue(qulonglong(::syscall(SYS_gettid))), level});
        const QDBusMessage answer = m_bus.call(message, QDBus::Block, kCallTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage) return true;
        *error = answer.errorMessage().isEmpty() ? answer.errorName() : answer.errorMessage();
        return false;
    }

private:
    QString m_name;
    QDBusConnection m_bus{QString()};
};

// RealtimeKit's nice level, else the lowest one RLIMIT_NICE (20 - limit) or
// CAP_SYS_NICE lets the thread take (a thread's own nice value under Linux).
ThreadPriority raiseNice(RealtimeKit& kit, int niceLevel, QStringList& refusals) {
    if (kit.connected()) {
        qlonglong lowest = 0;
        QString error;
        if (kit.property("MinNiceLevel", &lowest, &error)) {
            // A lower nice value means more priority, so the larger number is the weaker request:
            // wanting -11 where the service allows down to -8 asks for -8.
            const int nice = int(std::max<qlonglong>(niceLevel, lowest));
            if (kit.call("MakeThreadHighPriority", QVariant::fromValue(qint32(nice)), &error))
                return {ThreadPriority::Kind::Raised, nice, QStringLiteral("raised (nice %1) by RealtimeKit").arg(nice) + because(refusals)};
        }
        refusals << QStringLiteral("RealtimeKit's nice level: %1").arg(error);
    }

    const pid_t thread = pid_t(::syscall(SYS_gettid));
    // getpriority can return -1 as a real nice value, so errno has to be cleared before the call
    // to tell that from a failure.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0 && current > niceLevel) {
        // Starts at the wanted level and gives way one step at a time. With current 0, niceLevel
        // -11 and an RLIMIT_NICE of 25 (floor 20 - 25 = -5), the tries at -11 to -6 fail and -5 is
        // taken.
        for (int nice = niceLevel; nice < current; ++nice)
            if (setpriority(PRIO_PROCESS, id_t(thread), nice) == 0)
                return {ThreadPriority::Kind::Raised, nice,
                        QStringLiteral("raised (nice %1) by the process").arg(nice) + because(refusals)};
        refusals << QStringLiteral("nice: %1").arg(errnoText(errno));
    }
    return {ThreadPriority::Kind::Ordinary, current, QStringLiteral("ordinary") + because(refusals)};
}

}  // namespace

QString existingSystemBusAddress() {
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    // Looks for the socket file without connecting to it, so a returned address does not prove
    // that a bus answers there.
    for (const char* socket : {"/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket"})
        if (QFileInfo::exists(QString::fromLatin1(socket))) return QStringLiteral("unix:path=") + QString::fromLatin1(socket);
    return QString();
}

// Tries the strongest grant first and returns at the first success. Refusals collect on the way
// down, so the final description also tells why the better options failed.
ThreadPriority raiseThreadPriority(int realtimePriority, int niceLevel) {
    QStringList refusals;
    RealtimeKit kit;
    if (!kit.connected()) refusals << QStringLiteral("no system bus");

    if (kit.connected()) {
        qlonglong highest = 0, bound = 0;
        // Shared by the steps below: whichever one fails leaves its reason here for the refusal
        // line after them.
        QString error;
        if (kit.property("MaxRealtimePriority", &highest, &error) && kit.property("RTTimeUSecMax", &bound, &error)) {
            // Capped at what the service grants: asking for 20 where it allows 10 requests 10.
            // SCHED_RR priorities start at 1 on Linux, so a result below that is treated as a
            // refusal. The run-time bound must be in place before MakeThreadRealtime, or the
            // service turns the request down.
            const int priority = int(std::min<qlonglong>(realtimePriority, highest));
            if (priority < 1) error = QStringLiteral("it grants no real-time priority");
            else if (!boundRunTime(bound)) error = QStringLiteral("RLIMIT_RTTIME cannot be bounded: %1").arg(errnoText(errno));
            else if (kit.call("MakeThreadRealtime", QVariant::fromValue(quint32(priority)), &error))
                return {ThreadPriority::Kind::Realtime, priority,
                        QStringLiteral("real-time (SCHED_RR %1) from RealtimeKit").arg(priority)};
        }
        refusals << QStringLiteral("RealtimeKit: %1").arg(error);
    }

    sched_param param{};
    param.sched_priority = std::min(realtimePriority, sched_get_priority_max(SCHED_RR));
    // Without a bound, a thread that loops at real-time priority could starve the machine, so
    // SCHED_RR is not even tried when the limit cannot be set. A tighter limit left by the
    // RealtimeKit attempt stays as it is. Pid 0 in the call below means the calling thread.
    if (!boundRunTime(kRunBoundUsec)) {
        refusals << QStringLiteral("RLIMIT_RTTIME cannot be bounded: %1").arg(errnoText(errno));
    } else if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0) {
        return {ThreadPriority::Kind::Realtime, param.sched_priority,
                QStringLiteral("real-time (SCHED_RR %1) taken by the process").arg(param.sched_priority) + because(refusals)};
    } else {
        refusals << QStringLiteral("SCHED_RR: %1").arg(errnoText(errno));
    }

    // Reuses the same bus connection, since the service may grant a nice level even after it
    // refused real-time.
    return raiseNice(kit, niceLevel, refusals);
}

}  // namespace nk
