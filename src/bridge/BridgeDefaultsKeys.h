#pragma once
// User-defaults keys that the bridge reads or writes.

#include "engine/EngineSettingsKeys.h"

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

// Settings the engine asks for (the engine's own keys).
inline constexpr const auto& kSaveVideoWidth = nk::enginekeys::kSaveVideoWidth;
inline constexpr const auto& kSaveVideoHeight = nk::enginekeys::kSaveVideoHeight;
inline constexpr char kMaxVideoWidth[] = "max.video.width";
inline constexpr char kMaxVideoHeight[] = "max.video.height";
inline constexpr const auto& kAppPlatform = nk::enginekeys::kAppPlatform;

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

// The room key that publishes a host hand-over (a room key, not a setting).
inline constexpr char kRoomTransferHost[] = "room.transfer.host";

}  // namespace nk::bridgekeys
