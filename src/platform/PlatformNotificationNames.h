#pragma once
// The notification names the platform layer posts. Every layer keeps its
// names in one such header (<Layer>NotificationNames.h); a name lives in the
// header of the layer that posts it, or, when a lower layer observes it, in
// that lower layer's header under "Posted by <layer>:", and the poster uses
// that constant. tests/structure/NotificationNamesTest.cpp holds them to it.

namespace PlatformNotificationName {

// a reachability monitor's state changed ("monitor": the monitor's id)
inline constexpr char reachabilityMonitorChanged[] = "ReachabilityMonitorChanged";

}  // namespace PlatformNotificationName
