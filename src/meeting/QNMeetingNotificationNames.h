#pragma once
// The notification names the meeting layer posts or observes that are its
// own (the event dispatch's names stay in dispatch/QNNotificationNames.h).

namespace QNMeetingNotificationName {

// ---- chat panel and chat window ----
// A received message was listed; object {"messageInfo", "isPublic" "1"/"0"}.
inline constexpr const char chatViewListDidReceiveChatMessageInfo[] = "chatViewList_didReceiveChatMessageInfo:";
// A name link of a chat row was clicked; object {"textField", "messageInfo",
// "textUserName", "selectTargetID"}.
inline constexpr const char chatCellClickUserName[] = "QNMeetingChatCell_cellClickUserName:";
// The chat window's size, zoom, full-screen and screen changes, after the fact;
// object {"meetingView", "windowController"} and "frameSize" or "newFrame".
inline constexpr const char chatingWindowWillResize[] = "chatingWindow_windowWillResize:";
inline constexpr const char chatingWindowWillUseStandardFrame[] = "chatingWindow_windowWillUseStandardFrame:";
inline constexpr const char chatingWindowWillEnterFullScreen[] = "chatingWindow_windowWillEnterFullScreen:";
inline constexpr const char chatingWindowWillExitFullScreen[] = "chatingWindow_windowWillExitFullScreen:";
inline constexpr const char chatingWindowDidChangeScreen[] = "chatingWindow_windowDidChangeScreen:";
// A preview row's double click stands for a press of the toolbar's chat item.
inline constexpr const char leftToolBarItemLeftButtonDidPressed[] = "leftToolBarItem_leftButtonDidPressed:";

}  // namespace QNMeetingNotificationName
