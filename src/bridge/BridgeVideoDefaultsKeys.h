#pragma once
// User-defaults keys of the bridge's video family.

namespace nk::bridgekeys {

// The camera that capture uses; replaced by the first camera when it is gone.
inline constexpr char kSaveVideoUniqueName[] = "save.video.uniqueName";
// The size the engine asked for at the last capture start (decimal text);
// the camera renderer compares captured frames with it.
inline constexpr char kStartCaptureVideoWidth[] = "StartCaptureVideoWidth";
inline constexpr char kStartCaptureVideoHeight[] = "StartCaptureVideoHeight";

}  // namespace nk::bridgekeys
