#pragma once
// The notification names the UI layer posts or observes (the rule:
// platform/PlatformNotificationNames.h).

namespace UiNotificationName {

// a search field was clicked
inline constexpr char searchFieldDidMouseDown[] = "QNSearchFieldDidMouseDown:";
// a text field began, changed or ended editing
inline constexpr char textFieldDidBeginEditing[] = "QNTextFieldTextDidBeginEditingNotification";
inline constexpr char textFieldDidChange[] = "QNTextFieldTextDidChangeNotification";
inline constexpr char textFieldDidEndEditing[] = "QNTextFieldTextDidEndEditingNotification";

// Posted by meeting:
// the meeting window moves, resizes, zooms, minimises or changes full-screen
// mode: menus and popovers over it close ("meetingView")
inline constexpr char meetingWindowWillMove[] = "meetingWindow_windowWillMove:";
inline constexpr char meetingWindowDidMove[] = "meetingWindow_windowDidMove:";
inline constexpr char meetingWindowWillResize[] = "meetingWindow_windowWillResize:";
inline constexpr char meetingWindowWillUseStandardFrame[] = "meetingWindow_windowWillUseStandardFrame:";
inline constexpr char meetingWindowWillMiniaturize[] = "meetingWindow_windowWillMiniaturize:";
inline constexpr char meetingWindowDidDeminiaturize[] = "meetingWindow_windowDidDeminiaturize:";
inline constexpr char meetingViewWillEnterFullScreen[] = "meetingWindow_viewWillEnterFullScreen:";
inline constexpr char meetingViewWillExitFullScreen[] = "meetingWindow_viewWillExitFullScreen:";
inline constexpr char meetingWindowWillEnterFullScreen[] = "meetingWindow_windowWillEnterFullScreen:";
inline constexpr char meetingWindowWillExitFullScreen[] = "meetingWindow_windowWillExitFullScreen:";

}  // namespace UiNotificationName
