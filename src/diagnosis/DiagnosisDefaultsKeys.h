#pragma once
// User-defaults keys of the diagnosis subsystem.

#include "bridge/BridgeDefaultsKeys.h"

namespace nk::diagkeys {

// The package made at this start, and the pending crash package.
inline constexpr char kCurrentUploadFile[] = "currentUplaodFile";
inline constexpr char kCrashFile[] = "crashFile";
// The stamp of the latest stack log, read from its name at the next start.
inline constexpr char kCrashFileMakeTime[] = "crashFileMakeTime";
// The stamp of this run's log file.
inline constexpr const auto& kCurrentDate = nk::bridgekeys::kCurrentDate;
// "1" (or the variable NETKORVEL_LOG_TERMINAL not empty or "0") shows the
// log's lines on the terminal too, not only in the log file.
inline constexpr char kDebugLogTerminal[] = "debug.log.terminal";
inline constexpr char kDebugLogTerminalVariable[] = "NETKORVEL_LOG_TERMINAL";
// The password of the diagnosis packages (20 ASCII characters), shared with
// the feedback service.
inline constexpr char kPackPassword[] = "diagnosis.packPassword";
inline constexpr char kDefaultPackPassword[] = "nk-Diag7#pack:Zq4w!x";
// The upload password (9 printable characters), shared with the feedback
// service; it makes the uploads' check digest.
inline constexpr char kUploadPassword[] = "feedback.uploadPassword";
inline constexpr char kDefaultUploadPassword[] = "nkFb#2026";

// The feedback servers: hosts from the quick-login answer, ports as stored.
inline constexpr char kFeedbackUrl[] = "feedbackUrl";
inline constexpr char kFeedbackPort[] = "feedbackPort";
inline constexpr char kFeedbackFileUrl[] = "feedbackFileUrl";
inline constexpr char kFeedbackFilePort[] = "feedbackFilePort";

// Read-only report keys (nothing in the client writes them).
inline constexpr const auto& kConfId = nk::bridgekeys::kConfId;
inline constexpr const auto& kConfName = nk::bridgekeys::kConfName;
inline constexpr const auto& kConfSiteId = nk::bridgekeys::kConfSiteId;
inline constexpr const auto& kConfSiteName = nk::bridgekeys::kConfSiteName;
inline constexpr const auto& kUserId = nk::bridgekeys::kUserId;
inline constexpr const auto& kUserRole = nk::bridgekeys::kUserRole;

}  // namespace nk::diagkeys
