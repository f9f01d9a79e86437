#pragma once
// User-defaults keys of the launch-code layer.

namespace nk::launchkeys {

// The ids of the last join's launch code, rebuilt as a launch text without
// user code (QNURLSchemesUtility::cachedLauncherCode).
inline constexpr char kCachedLauncherCode[] = "parlon.cached.launchercode";

}  // namespace nk::launchkeys
