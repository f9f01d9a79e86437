#pragma once
// What the video family asks of the camera engine (media layer) when the
// engine asks for capture devices or starts and stops the capture. The frame
// receiver of a started capture is the camera renderer (CameraRenderCalls).

#include "platform/CallSlot.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class CameraCaptureCalls : public nk::CallSlot<CameraCaptureCalls> {
public:
    virtual ~CameraCaptureCalls() = default;

    // Every video capture device of the system, before any filtering.
    virtual int numberOfCaptureDevices() { return 0; }
    // The unique ids of the usable devices, in the system's order.
    virtual QStringList getCameraDeviceList() { return {}; }
    // One QVariantMap per usable device ("modelName", "uniqueName",
    // "localizedName", "pixelSizeInfo"); entries of other types may occur.
    virtual QVariantList getCurrentCameraInfos() { return {}; }
    // True when the capture starts now; false when it does not (no camera,
    // or a start that waits for my consent, which asks the engine again
    // once I give it).
    virtual bool startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) {
        (void)uniqueName, (void)width, (void)height, (void)fps;
        return false;
    }
    virtual void stopCameraCapture() {}
};
