/*
 * Forwards each call to the engine that answers it; the camera engine must exist, while a missing
 * desktop engine reads as false.
 */
#include "MediaCaptureCalls.h"

#include "media/QNDesktopEngine.h"
#include "media/VLCameraEngine.h"

qint64 MediaCaptureCalls::myStatus() { return m_camera->myStatus(); }

void MediaCaptureCalls::stopCameraPreview() { m_camera->stopCameraPreview(); }

void MediaCaptureCalls::allowCaptureStart() { m_camera->allowCaptureStart(); }

bool MediaCaptureCalls::isBegin() { return m_desktop && m_desktop->isBegin(); }

bool MediaCaptureCalls::stopCaptureASStream() { return m_desktop && m_desktop->stopCaptureASStream(); }
