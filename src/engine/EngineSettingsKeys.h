#pragma once
// The settings the engine asks its room sink for (OnSettingQuery), by the
// engine's own names; the bridge answers them from the user defaults.

namespace nk::enginekeys {

// The camera size the engine sends at (decimal text).
inline constexpr char kSaveVideoWidth[] = "save.video.width";
inline constexpr char kSaveVideoHeight[] = "save.video.height";
// The client's version and platform, sent with the hello.
inline constexpr char kAppVersion[] = "app.version";
inline constexpr char kAppPlatform[] = "app.platform";

}  // namespace nk::enginekeys
