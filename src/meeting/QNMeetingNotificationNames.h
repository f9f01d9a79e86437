#pragma once
// The notification names posted or observed under src/meeting, in one place.

namespace QNMeetingNotificationName {

// A network list cell's check button was released; the object holds the
// row's access point ("idcID", "idcName").
inline constexpr const char* settingNetworkCellSelectTouchUpInside =
    "QNSettingNetworkCellSelectTouchUpInsideNotification";

}  // namespace QNMeetingNotificationName
