#pragma once
// What the state center asks of the capture engines, answered in one place:
// the camera half over VLCameraEngine, the desktop half over QNDesktopEngine.
// Installed as the center's CameraEngineCalls and DesktopEngineCalls at
// start-up.

#include "center/CameraEngineCalls.h"
#include "center/DesktopEngineCalls.h"

class QNDesktopEngine;
class VLCameraEngine;

class MediaCaptureCalls final : public CameraEngineCalls, public DesktopEngineCalls {
public:
    // Without a desktop engine the desktop half answers "no share".
    MediaCaptureCalls(VLCameraEngine* camera, QNDesktopEngine* desktop) : m_camera(camera), m_desktop(desktop) {}

    qint64 myStatus() override;
    void stopCameraPreview() override;
    void allowCaptureStart() override;

    bool isBegin() override;
    bool stopCaptureASStream() override;

private:
    VLCameraEngine* m_camera;
    QNDesktopEngine* m_desktop;
};
