#pragma once
// What the state center asks of the capture engines, answered in one place:
// the camera half over VLCameraEngine; the desktop half answers "no share"
// until the desktop-sharing engine exists. Installed as the center's
// CameraEngineCalls and DesktopEngineCalls at start-up.

#include "center/CameraEngineCalls.h"
#include "center/DesktopEngineCalls.h"

class VLCameraEngine;

class MediaCaptureCalls final : public CameraEngineCalls, public DesktopEngineCalls {
public:
    explicit MediaCaptureCalls(VLCameraEngine* camera) : m_camera(camera) {}

    qint64 myStatus() override;
    void stopCameraPreview() override;
    void allowCaptureStart() override;

    bool isBegin() override { return false; }
    bool stopCaptureASStream() override { return false; }

private:
    VLCameraEngine* m_camera;
};
