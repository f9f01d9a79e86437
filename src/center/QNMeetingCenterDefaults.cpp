// The shared user-defaults operations and the camera settings kept
// consistent with the devices present and with the meeting's maximum size.

#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/BridgeVideoDefaultsKeys.h"
#include "bridge/CameraCaptureCalls.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingCenter.h"
#include "platform/UserDefaults.h"
#include "util/ValueConversions.h"

namespace keys = nk::bridgekeys;
namespace centerkeys = nk::centerkeys;

namespace {

int intDefault(const char* key) { return intValue(QNMeetingCenter::userDefaults(QString::fromLatin1(key))); }

void resetInt(const char* key, int value) { QNMeetingCenter::resetDefaults(QString::fromLatin1(key), intString(value)); }

// A camera entry's text field; an entry that is not a map has none.
QString cameraField(const QVariant& camera, const char* field) {
    if (camera.typeId() != QMetaType::QVariantMap) return QString();
    return camera.toMap().value(QString::fromLatin1(field)).toString();
}

}  // namespace

QVariant QNMeetingCenter::userDefaults(const QString& key) {
    if (key.isEmpty()) return QVariant();
    return nk::UserDefaults::standard().valueForKey(key);
}

void QNMeetingCenter::checkDefaults(const QString& key, const QVariant& value) {
    if (key.isEmpty() || !value.isValid() || value.isNull()) return;
    nk::UserDefaults& defaults = nk::UserDefaults::standard();
    if (!defaults.contains(key)) defaults.setValue(key, value);
}

void QNMeetingCenter::resetDefaults(const QString& key, const QVariant& value) {
    if (key.isEmpty() || !value.isValid() || value.isNull()) return;
    nk::UserDefaults::standard().setValue(key, value);
}

void QNMeetingCenter::removeDefaults(const QString& key) {
    if (key.isEmpty()) return;
    nk::UserDefaults& defaults = nk::UserDefaults::standard();
    if (defaults.contains(key)) defaults.remove(key);
}

void QNMeetingCenter::checkDefaultsVideoAttributesSetting() {
    const struct {
        const char* key;
        const char* value;
    } seeds[] = {
        {centerkeys::kSaveVideoFps, "15"},        {keys::kSaveVideoWidth, "640"},
        {keys::kSaveVideoHeight, "480"},          {keys::kMaxVideoWidth, "1280"},
        {keys::kMaxVideoHeight, "720"},           {keys::kExtraVideoMaxWidth, "1280"},
        {keys::kExtraVideoMaxHeight, "720"},
    };
    for (const auto& seed : seeds) checkDefaults(QString::fromLatin1(seed.key), QString::fromLatin1(seed.value));
    fixVideoPixelSizeEnableMode();
    checkDefaultsVideoCurrentCameraSetting();
}

void QNMeetingCenter::fixVideoPixelSizeEnableMode() {
    if (intDefault(keys::kSaveVideoWidth) != 0 && intDefault(keys::kSaveVideoHeight) != 0) return;
    int width = intDefault(centerkeys::kOldNoZeroVideoWidth);
    int height = intDefault(centerkeys::kOldNoZeroVideoHeight);
    if (width == 0 || height == 0) {
        width = 640;
        height = 480;
    }
    resetInt(keys::kSaveVideoWidth, width);
    resetInt(keys::kSaveVideoHeight, height);
}

void QNMeetingCenter::checkDefaultsVideoCurrentCameraSetting() {
    const QString nameKey = QString::fromLatin1(keys::kSaveVideoUniqueName);
    const QVariant saved = userDefaults(nameKey);
    const QVariantList cameras = CameraCaptureCalls::current().getCurrentCameraInfos();
    bool found = false;
    for (const QVariant& camera : cameras) {
        const QString uniqueName = cameraField(camera, "uniqueName");
        if (!saved.isValid()) {
            if (!uniqueName.isNull()) resetDefaults(nameKey, uniqueName);
            found = !cameraField(camera, "localizedName").isNull();
            break;
        }
        if (saved.toString() == uniqueName) {
            found = !cameraField(camera, "localizedName").isNull();
            break;
        }
    }
    if (found || cameras.isEmpty()) return;
    const QString first = cameraField(cameras.first(), "uniqueName");
    if (!first.isNull()) resetDefaults(nameKey, first);
}

void QNMeetingCenter::checkExtraInitVideoAttributesSetting() {
    const qint32 maxWidth = intDefault(keys::kExtraVideoMaxWidth);
    const qint32 maxHeight = intDefault(keys::kExtraVideoMaxHeight);
    resetInt(keys::kMaxVideoWidth, maxWidth);
    resetInt(keys::kMaxVideoHeight, maxHeight);
    if (intDefault(keys::kSaveVideoWidth) > maxWidth || intDefault(keys::kSaveVideoHeight) > maxHeight)
        fixExtraInitVideoAttributesSetting();
    if (intDefault(centerkeys::kOldNoZeroVideoWidth) > maxWidth ||
        intDefault(centerkeys::kOldNoZeroVideoHeight) > maxHeight)
        fixExtraInitVideoAttributesSettingNoZero();
}

void QNMeetingCenter::fixExtraInitVideoAttributesSetting() {
    writeStandardSize(intDefault(keys::kExtraVideoMaxWidth), intDefault(keys::kExtraVideoMaxHeight),
                      keys::kSaveVideoWidth, keys::kSaveVideoHeight);
}

void QNMeetingCenter::fixExtraInitVideoAttributesSettingNoZero() {
    writeStandardSize(intDefault(keys::kExtraVideoMaxWidth), intDefault(keys::kExtraVideoMaxHeight),
                      centerkeys::kOldNoZeroVideoWidth, centerkeys::kOldNoZeroVideoHeight);
}

void QNMeetingCenter::writeStandardSize(qint32 maxWidth, qint32 maxHeight, const char* widthKey,
                                        const char* heightKey) {
    int width = 640;
    int height = 480;
    if (maxWidth <= 320 || maxHeight <= 240) {
        width = 320;
        height = 240;
    } else if (maxWidth <= 640 || maxHeight <= 480) {
        width = 640;
        height = 480;
    } else if (maxWidth <= 1280 || maxHeight <= 720) {
        width = 1280;
        height = 720;
    }
    resetInt(widthKey, width);
    resetInt(heightKey, height);
}
