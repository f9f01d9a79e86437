#pragma once
// The notification names the diagnosis layer posts (the rule:
// platform/PlatformNotificationNames.h).

namespace DiagnosisNotificationName {

// a feedback upload's progress, success and failure ("uploadInfo")
inline constexpr char uploadProgress[] = "com.notification.upload.progress";
inline constexpr char uploadSuccess[] = "com.notification.upload.success";
inline constexpr char uploadFailure[] = "com.notification.upload.failure";

}  // namespace DiagnosisNotificationName
