#pragma once
// User-defaults keys that the bridge reads or writes.

namespace nk::bridgekeys {

// The extra connection settings, cached before each connection.
inline constexpr char kExtraVideoMaxWidth[] = "ExtraInitParam.videoMaxWidth";
inline constexpr char kExtraVideoMaxHeight[] = "ExtraInitParam.videoMaxHeight";
inline constexpr char kExtraVideoMaxFps[] = "ExtraInitParam.videoMaxFps";
inline constexpr char kExtraVideoAutoFps[] = "ExtraInitParam.videoAutoFps";
inline constexpr char kExtraAutoRecordOnServer[] = "ExtraInitParam.autoRecordOnServer";
inline constexpr char kExtraEnablePhoneSupport[] = "ExtraInitParam.enablePhoneSupport";
inline constexpr char kExtraFileshareMaxFileQuantity[] = "ExtraInitParam.fileshareMaxFileQuantity";
inline constexpr char kExtraFileshareMaxSizePerFile[] = "ExtraInitParam.fileshareMaxSizePerFile";

// Settings the engine hands over; the diagnosis report reads them.
inline constexpr char kMyID[] = "MyID";
inline constexpr char kSiteID[] = "SiteID";
inline constexpr char kWebApiUrl[] = "WebApiUrl";
inline constexpr char kClassID[] = "ClassID";

// Settings the engine asks for (same names as the engine's keys).
inline constexpr char kSaveVideoWidth[] = "save.video.width";
inline constexpr char kSaveVideoHeight[] = "save.video.height";
inline constexpr char kMaxVideoWidth[] = "max.video.width";
inline constexpr char kMaxVideoHeight[] = "max.video.height";
inline constexpr char kAppPlatform[] = "app.platform";

// The identity of the participant of a site connection.
inline constexpr char kUserId[] = "userId";
inline constexpr char kUserName[] = "userName";
inline constexpr char kUserRole[] = "userRole";
inline constexpr char kConfId[] = "confId";
inline constexpr char kConfSiteId[] = "confSiteId";
inline constexpr char kConfName[] = "confName";
inline constexpr char kConfSiteName[] = "confSiteName";
inline constexpr char kDiagnoseUploadUrl[] = "diagnoseUploadUrl";
inline constexpr char kCurrentDate[] = "currentDate";

}  // namespace nk::bridgekeys
