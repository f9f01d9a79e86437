#pragma once
// The notification names the document views post or observe (the rule:
// platform/PlatformNotificationNames.h).

namespace DocViewNotificationName {

// an annotation tool became active: {"selectTag": the tool tag in decimal}
inline constexpr char changeAnnotionStatus[] = "MyAnnoDrawingView:changeAnnotionStatus:";

// Posted by meeting:
// a tool button of the annotation toolbar was pressed (after its first
// notification): {"itemID": the tag in decimal, "itemView": the button,
// "toolbarView"}; the button's state is the new selection
inline constexpr char toolbarItemAnnoTouchUpInside2[] = "notification.toolbaritem.anno.touchup.inside2";
// the pen options pop-over: the mouse left it ({"itemView"}); a width, a
// colour or a text size was saved for the tool in "selectForTag" (the text
// size also in "selectTextFontSize")
inline constexpr char penSelectViewDidMouseExited[] = "penSelectView_didMouseExited:";
inline constexpr char penSelectViewLineItemButtonPressed[] = "penSelectView_lineItemButtonPressed:";
inline constexpr char penSelectViewColorItemButtonPressed[] = "penSelectView_colorItemButtonPressed:";
inline constexpr char penSelectViewMenuItemCommonSelector[] = "penSelectView_menuItemCommonSelector:";

}  // namespace DocViewNotificationName
