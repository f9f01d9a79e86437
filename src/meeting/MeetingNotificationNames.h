#pragma once
// Every notification name the meeting layer posts or observes that is its
// own: the main window's events ("meetingWindow_..."), the right pane's and
// the toolbar's. Names of the event dispatch are in
// dispatch/QNNotificationNames.h. A name that a lower layer posts or
// observes too has its text in that layer's names header and is named here
// through it (the rule: platform/PlatformNotificationNames.h).

#include "center/CenterNotificationNames.h"
#include "document/DocumentNotificationNames.h"
#include "docview/DocViewNotificationNames.h"
#include "media/MediaNotificationNames.h"
#include "ui/UiNotificationNames.h"
#include "util/UtilNotificationNames.h"

namespace MeetingNotificationName {

// The main window's events; the object is {"meetingView", "windowController"}
// ("frameSize" or "newFrame" with a resize or a zoom).
inline constexpr const auto& windowWillMove = UiNotificationName::meetingWindowWillMove;
inline constexpr const auto& windowDidMove = UiNotificationName::meetingWindowDidMove;
inline constexpr const auto& windowWillResize = UiNotificationName::meetingWindowWillResize;
inline constexpr const auto& windowWillUseStandardFrame = UiNotificationName::meetingWindowWillUseStandardFrame;
inline constexpr const auto& windowWillMiniaturize = UiNotificationName::meetingWindowWillMiniaturize;
inline constexpr const auto& windowDidDeminiaturize = UiNotificationName::meetingWindowDidDeminiaturize;
inline constexpr const char windowDidChangeScreen[] = "meetingWindow_windowDidChangeScreen:";
inline constexpr const auto& windowWillEnterFullScreen = UiNotificationName::meetingWindowWillEnterFullScreen;
inline constexpr const auto& windowWillExitFullScreen = UiNotificationName::meetingWindowWillExitFullScreen;
inline constexpr const auto& viewWillEnterFullScreen = UiNotificationName::meetingViewWillEnterFullScreen;
inline constexpr const auto& viewWillExitFullScreen = UiNotificationName::meetingViewWillExitFullScreen;
inline constexpr const char showCursorControls[] = "meetingWindow_showCursorControls:";
inline constexpr const char hideCursorControls[] = "meetingWindow_hideCursorControls:";

// The right pane: {"showState": "1"} shown, {"showState": "0"} hidden.
inline constexpr const char containerHidden[] = "notification.rightcontainer.container.hidden";
inline constexpr const char containerShow[] = "notification.rightcontainer.container.show";
inline constexpr const char videoViewShow[] = "notification.rightcontainer.videoview.show";
inline constexpr const char videoViewHidden[] = "notification.rightcontainer.videoview.hidden";

// The toolbar: {"itemView", "itemSender", "itemTag", "itemState"}
// ("representedObject" with a menu item).
inline constexpr const char toolBarLeftButtonDidPressed[] = "leftToolBarItem_leftButtonDidPressed:";
// The network item's new icon: object {"itemInfo": entry of tag 9, "itemTag": "9"}.
inline constexpr const char toolBarResetNetStateImage[] = "leftToolBarItem_resetNetStateImage:";
inline constexpr const char toolBarRightButtonDidPressed[] = "leftToolBarItem_rightButtonDidPressed:";
// The pointer entered or left the network-state item's main button (object as the presses').
inline constexpr const char toolBarNetStateIsMouseEntered[] = "leftToolBarItem_netStateIsMouseEntered:";
inline constexpr const char toolBarNetStateIsMouseExited[] = "leftToolBarItem_netStateIsMouseExited:";
inline constexpr const char toolBarRightMenuItemDidPressed[] = "leftToolBarItem_rightMenuItemDidPressed:";
// {"windowNumber"}: the application-window picker starts sharing a window.
inline constexpr const char toolBarShareApplicationDidPressed[] = "leftToolBarItem_shareApplicationDidPressed:";

// The region full-screen buttons of the multi-view area and the video region.
inline constexpr const char documentTitleFullScreenButtonDidPress[] = "documentTitle_fullScreenButtonDidPress";
inline constexpr const char exitFullScreenButtonDidPress[] = "meetingView_exitFullScreenButtonDidPress";
inline constexpr const char videoRegionEnterFullScreenButtonDidPress[] = "videoRegionView_enterFullScreenButtonDidPress:";
inline constexpr const char videoRegionExitFullScreenButtonDidPress[] = "videoRegionView_exitFullScreenButtonDidPress:";

// A video tile's hover buttons (a double click counts as the full-screen
// button): {"itemID": the button's tag as text, "userID", "itemView": the
// button, "videoItemView": the tile}.
inline constexpr char videoItemCloseVideoButtonDidPress[] = "videoItemView_closeVideoButtonDidPress:";
inline constexpr char videoItemFullScreenButtonDidPress[] = "videoItemView_fullScreenButtonDidPress:";

// The media progress slider was dragged: {"MyLodSliderBar": the slider,
// "MyLodSliderBarValue": the value as "%lf" text}.
inline constexpr char lodSliderBarValueChanged[] = "MyLodSliderBarValueChangedNotification";

// The state center's host-role changes: {"userID", "oldRoleOrganizer",
// "newRoleOrganizer"}.
inline constexpr const auto& roomDidSetRoleOrganizer = CenterNotificationName::setRoleOrganizer;
inline constexpr const auto& roomDidCancelRoleOrganizer = CenterNotificationName::cancelRoleOrganizer;

// The camera engine asks whether my camera may open for a start I did not ask for.
inline constexpr const auto& cameraCaptureNeedsConsent = MediaNotificationName::cameraCaptureNeedsConsent;

// The state center's and the reachability monitor's notices that the main
// view controller follows.
inline constexpr const auto& clearMySelfBroadcastLeave = CenterNotificationName::clearMyselfBroadcastLeave;
inline constexpr const auto& joinSuccessBroadcastReceive = MediaNotificationName::joinSuccessBroadcastReceive;
inline constexpr const auto& applicationReachabilityDidChanged = UtilNotificationName::applicationReachabilityDidChanged;
// {"bTerminated"}: the state center's check after joining failed.
inline constexpr const auto& checkMeetingCanJoinSuccessOperationError = CenterNotificationName::checkMeetingCanJoinSuccessOperationError;

// The chat panel's received messages: {"messageInfo", "isPublic"}.
inline constexpr const char chatViewDidReceiveChatMessageInfo[] = "chatViewList_didReceiveChatMessageInfo:";
// A name link of a chat row was clicked: {"textField", "messageInfo",
// "textUserName", "selectTargetID"}.
inline constexpr const char chatCellClickUserName[] = "QNMeetingChatCell_cellClickUserName:";
// A row of the chat target list was clicked: {"itemInfo" (the row's
// QNChatSelectUserInfo), "itemUserID" (decimal text), "itemUserName"}.
inline constexpr const char chatSelectUserCellDidSelectMenuCellDidPress[] = "chatSelectUserCell:didSelectMenuCellDidPress:";
// The chat window's size, zoom, full-screen and screen changes, after the
// fact: {"meetingView", "windowController"} ("frameSize" or "newFrame" with
// a resize or a zoom; "windowController" alone with a screen change).
inline constexpr const char chatingWindowWillResize[] = "chatingWindow_windowWillResize:";
inline constexpr const char chatingWindowWillUseStandardFrame[] = "chatingWindow_windowWillUseStandardFrame:";
inline constexpr const char chatingWindowWillEnterFullScreen[] = "chatingWindow_windowWillEnterFullScreen:";
inline constexpr const char chatingWindowWillExitFullScreen[] = "chatingWindow_windowWillExitFullScreen:";
inline constexpr const char chatingWindowDidChangeScreen[] = "chatingWindow_windowDidChangeScreen:";

// A network list cell's check button was released; the object holds the
// row's access point ("idcID", "idcName").
inline constexpr const char settingNetworkCellSelectTouchUpInside[] = "QNSettingNetworkCellSelectTouchUpInsideNotification";

// The participants list scrolled live: {"contactView", "scrollView"}; every
// row that shows a participant re-evaluates its hover bar.
inline constexpr const char contactViewScrollViewDidLiveScroll[] = "contactView_scrollViewDidLiveScroll:";
// An item of a participants-list row's participant menu was chosen:
// {"itemView", "itemSender", "itemTag", "itemState", "itemUserID"}.
inline constexpr const char contactViewCellMoreMenuItemDidPressed[] = "contactViewCell_moreMenuItemDidPressed:";
// The participants list filtered its rows again (no object).
inline constexpr const char hiddenButtonSupperView[] = "hiddenButtonSupperView";
// The documents pane's lists (object in the comments): a document row chosen
// {"docID", "pageID", "step"}; a media row chosen {"lodID", "liveodItem"};
// a page chosen {"docID", "pageID", "step", "itemTag", "itemValue",
// "itemTitle"}; a zoom chosen {"itemTag", "itemValue", "itemTitle"}.
inline constexpr const char docSelectorCellDidSlideToPage[] = "docSelectorCell:didSlideToPage:ofDoc:step:";
inline constexpr const char lodSelectorCellDidClickLod[] = "lodSelectorCell:didClickLod:lodID:liveodItem:";
inline constexpr const char docPageSelectorCellDidSelectToPage[] = "docPageSelectorCell:didSelectToPage:ofDoc:step:";
inline constexpr const char docPageScaleCellDidScaleToPage[] = "docPageScaleCell:didScaleToPage:ofDoc:step:";
// A documents-list row's delete button was pressed: a document row
// {"docCell", "docID", "docRow"}, a media row {"lodCell", "lodID", "lodRow"},
// an upload row {"uploadCell", "uploadID", "uploadName", "uploadRow"}.
inline constexpr char documentItemCellDeletePressed[] = "QNDocumentItemCell_deleteDocumentItemPressed";
inline constexpr char documentLodCellDeletePressed[] = "QNDocumentLodCell_deleteDocumentItemPressed";
inline constexpr char documentUploadCellDeletePressed[] = "QNDocumentUploadCell_deleteDocumentItemPressed";
// The title manager's word to the document view that the stored zoom changed.
inline constexpr const auto& docPageScaleCellDidScaleToPageUpdate = DocumentNotificationName::pageScaleDidChange;

// The annotation toolbar's press, posted twice in this order, object
// {"itemID": the tool's tag as text, "itemView": the button, "toolbarView"}:
// the first for the multi-view area (the pen options), the second for the
// annotation drawing view.
inline constexpr const char toolbarItemAnnoTouchUpInside[] = "notification.toolbaritem.anno.touchup.inside";
inline constexpr const auto& toolbarItemAnnoTouchUpInside2 = DocViewNotificationName::toolbarItemAnnoTouchUpInside2;

// The pen options' choices, object {"itemID", "itemView", "itemValue",
// "selectForTag"}, and the mouse leaving them ({"itemView"}), for the
// annotation drawing view.
inline constexpr const auto& penSelectViewLineItemButtonPressed = DocViewNotificationName::penSelectViewLineItemButtonPressed;
inline constexpr const auto& penSelectViewColorItemButtonPressed = DocViewNotificationName::penSelectViewColorItemButtonPressed;
inline constexpr const auto& penSelectViewMenuItemCommonSelector = DocViewNotificationName::penSelectViewMenuItemCommonSelector;
inline constexpr const auto& penSelectViewDidMouseExited = DocViewNotificationName::penSelectViewDidMouseExited;

}  // namespace MeetingNotificationName
