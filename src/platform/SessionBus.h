#pragma once
// The desktop session's bus, reached only where it already exists. Asking
// libdbus for "the session bus" without an address makes it auto-launch one:
// it forks a helper from our many-threaded process, and that child may stop
// for good before its exec on a lock another thread held at the fork (the
// sanitizers' allocator is one such lock), leaving the connect waiting on it.
// A bus it would start carries no desktop service anyway.

#include <QString>

namespace nk {

// DBUS_SESSION_BUS_ADDRESS as set now (libdbus keeps the first one it saw,
// so it is read afresh), else the per-user socket $XDG_RUNTIME_DIR/bus where
// it exists, else empty: no session bus.
QString existingSessionBusAddress();

}  // namespace nk
