#pragma once
// User-defaults keys of the diagnosis subsystem.

namespace nk::diagkeys {

// The package made at this start, and the pending crash package.
inline constexpr char kCurrentUploadFile[] = "currentUplaodFile";
inline constexpr char kCrashFile[] = "crashFile";
// The stamp of the latest stack log, read from its name at the next start.
inline constexpr char kCrashFileMakeTime[] = "crashFileMakeTime";
// The stamp of this run's log file.
inline constexpr char kCurrentDate[] = "currentDate";
// The password of the diagnosis packages (20 ASCII characters), shared with
// the feedback service.
inline constexpr char kPackPassword[] = "diagnosis.packPassword";
inline constexpr char kDefaultPackPassword[] = "nk-Diag7#pack:Zq4w!x";

// Read-only report keys (nothing in the client writes them).
inline constexpr char kConfId[] = "confId";
inline constexpr char kConfName[] = "confName";
inline constexpr char kConfSiteId[] = "confSiteId";
inline constexpr char kConfSiteName[] = "confSiteName";
inline constexpr char kUserId[] = "userId";
inline constexpr char kUserRole[] = "userRole";

}  // namespace nk::diagkeys
