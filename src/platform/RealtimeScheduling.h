#pragma once
// Real-time scheduling for the calling thread, asked for as a desktop sound
// client on Linux asks: from RealtimeKit (org.freedesktop.RealtimeKit1 on
// the system bus) where it runs, with the process's RLIMIT_RTTIME lowered to
// the service's bound first, as it demands; else SCHED_RR taken directly
// (CAP_SYS_NICE or an RLIMIT_RTPRIO allow it), under the same bound on
// running without a pause; else a raised nice level, from RealtimeKit or as
// RLIMIT_NICE allows; else the thread stays an ordinary one. The thread's
// policy carries SCHED_RESET_ON_FORK, so no child inherits it.
//
// Call on the thread itself; it may block on the bus for up to two seconds.

#include <QString>

namespace nk {

struct ThreadPriority {
    enum class Kind { Realtime, Raised, Ordinary };
    Kind kind = Kind::Ordinary;
    int level = 0;  // the SCHED_RR priority, or the nice level
    // What was granted and by whom, or why nothing was, for the log.
    QString description;
};

// Asks for SCHED_RR at `realtimePriority` (or the service's highest below
// it), else nice `niceLevel`.
ThreadPriority raiseThreadPriority(int realtimePriority, int niceLevel);

// DBUS_SYSTEM_BUS_ADDRESS as set now, else the system bus socket where it
// exists, else empty: no system bus.
QString existingSystemBusAddress();

}  // namespace nk
