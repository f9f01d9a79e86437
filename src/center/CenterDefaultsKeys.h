#pragma once
// User-defaults keys of the meeting state center.

namespace nk::centerkeys {

// The REST server of the quick login.
inline constexpr char kServerIP[] = "ServerIP";
inline constexpr char kServerPort[] = "ServerPort";
// The server and participant name of the last join (written by the joins).
inline constexpr char kTestServerIP[] = "testServerIP";
inline constexpr char kTestServerPort[] = "testServerPort";
inline constexpr char kTestLoginUserName[] = "testLoginUserName";
// The name typed at the last manual login.
inline constexpr char kLoginUserName[] = "loginUserName";

}  // namespace nk::centerkeys
