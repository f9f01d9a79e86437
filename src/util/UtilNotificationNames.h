#pragma once
// The notification names the utilities post (the rule: platform/PlatformNotificationNames.h).

namespace UtilNotificationName {

// the server's reachability changed ("Reachability", "ReachabilityState")
inline constexpr char applicationReachabilityDidChanged[] = "applicationReachabilityDidChanged:";

}  // namespace UtilNotificationName
