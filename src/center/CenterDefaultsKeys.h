#pragma once
// User-defaults keys of the state center (the bridge's video keys live in
// bridge/BridgeDefaultsKeys.h and bridge/BridgeVideoDefaultsKeys.h).

namespace nk::centerkeys {

// Frame rate of my camera (decimal text).
inline constexpr char kSaveVideoFps[] = "save.video.fps";
// The last camera size with both sides non-zero (decimal text).
inline constexpr char kOldNoZeroVideoWidth[] = "old.nozero.video.width";
inline constexpr char kOldNoZeroVideoHeight[] = "old.nozero.video.height";

// The REST server of the quick login.
inline constexpr char kServerIP[] = "ServerIP";
inline constexpr char kServerPort[] = "ServerPort";
// The server and participant of the last join, written by the joins.
inline constexpr char kTestServerIP[] = "testServerIP";
inline constexpr char kTestServerPort[] = "testServerPort";
inline constexpr char kTestLoginUserName[] = "testLoginUserName";
// The name typed at the last manual login.
inline constexpr char kLoginUserName[] = "loginUserName";
// The meeting password of the last join: a CredentialStore key, never a
// user-defaults key.
inline constexpr char kTestLoginPassword[] = "testLoginPassword";

// The window registry's key of the screen-sharing strip, which a leave closes
// (the registry's other keys: dispatch/WindowRegistryKeys.h).
inline constexpr char kASStreamWindowKey[] = "MyASStreamWindowControllerKey";

}  // namespace nk::centerkeys
