#pragma once
// The notification names the document layer posts or observes (the rule:
// platform/PlatformNotificationNames.h).

namespace DocumentNotificationName {

// the page shown changed within its document, or to another document
inline constexpr char docGotoPageChangedPage[] = "docManager:OnDocGotoPage:pageID:step:isChangeDocPage";
inline constexpr char docGotoPageChangedDocument[] = "docManager:OnDocGotoPage:pageID:step:isChangeDoc";

// Posted by dispatch:
// my leave ended (the delegate selector of didSelfLeaveBroadcastFor)
inline constexpr char didSelfLeaveBroadcastFor[] = "broadcastManager:didSelfLeaveBroadcastFor:";

// Posted by meeting:
// the stored zoom ("save.doc.pageScale.value") changed: the document view
// lays its pages out again (the object is not read)
inline constexpr char pageScaleDidChange[] = "docPageScaleCell:didScaleToPage:ofDoc:step:Update";

}  // namespace DocumentNotificationName
