#pragma once
// The notification names the media layer posts or observes (the rule:
// platform/PlatformNotificationNames.h).

namespace MediaNotificationName {

// a shared window closed; my share ended with my leave
inline constexpr char desktopWindowClosed[] = "QNDesktopEngine_cacheWindowFaileByWindowClosed:";
inline constexpr char desktopCloseShare[] = "QNDesktopEngine_closeShareASStreamWhenClearMySelf:";
// a camera start the engine asked for waits for my consent
inline constexpr char cameraCaptureNeedsConsent[] = "VLCameraEngine_captureNeedsConsent:";

// Posted by dispatch:
// a successful join, for the login flows
inline constexpr char joinSuccessBroadcastReceive[] = "notification.joinsuccess.broadcast.receive";

}  // namespace MediaNotificationName
