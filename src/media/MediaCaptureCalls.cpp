#include "MediaCaptureCalls.h"

#include "media/VLCameraEngine.h"

qint64 MediaCaptureCalls::myStatus() { return m_camera->myStatus(); }

void MediaCaptureCalls::stopCameraPreview() { m_camera->stopCameraPreview(); }

void MediaCaptureCalls::allowCaptureStart() { m_camera->allowCaptureStart(); }
