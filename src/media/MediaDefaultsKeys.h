#pragma once
// User-defaults keys of the media layer.

namespace nk::mediakeys {

// The camera backend by name: "synthetic" for the generated pictures, any
// other for the machine's cameras; empty means the machine's cameras.
// NETKORVEL_CAMERA_BACKEND, when set, wins over it.
inline constexpr char kDebugCameraBackend[] = "debug.camera.backend";

}  // namespace nk::mediakeys
