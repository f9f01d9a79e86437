#pragma once
// What the state center asks of the camera capture engine (VLCameraEngine)
// besides its camera list, which the bridge's CameraCaptureCalls already
// carries. Main thread only; the stand-in answers 0 and does nothing.

#include "platform/CallSlot.h"

#include <QtGlobal>

class CameraEngineCalls : public nk::CallSlot<CameraEngineCalls> {
public:
    // Bit of myStatus while the camera preview runs.
    static constexpr qint64 kStatusPreview = 0x2;

    virtual ~CameraEngineCalls() = default;
    virtual qint64 myStatus() { return 0; }
    // Clears the preview bit; stops the capture when no other bit remains.
    virtual void stopCameraPreview() {}
    // My own request to open my camera: the capture start the engine sends
    // for it (within 10 s) may open the camera; no other start may.
    virtual void allowCaptureStart() {}
};
