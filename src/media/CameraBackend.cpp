/*
 * Picks the camera implementation by name: the environment variable first, then the stored
 * setting, then "qt".
 */
#include "CameraBackend.h"

#include "media/QtCameraBackend.h"
#include "media/SyntheticCameraBackend.h"
#include "platform/UserDefaults.h"
#include "media/MediaDefaultsKeys.h"

QString CameraBackend::chosenName() {
    const QString fromEnvironment = qEnvironmentVariable("NETKORVEL_CAMERA_BACKEND");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString fromSettings = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::mediakeys::kDebugCameraBackend));
    return fromSettings.isEmpty() ? QStringLiteral("qt") : fromSettings;
}

// The match is exact, so "Synthetic" or a misspelt name yields the Qt backend, and the result is
// never null.
std::unique_ptr<CameraBackend> CameraBackend::create(const QString& name) {
    if (name == QLatin1String("synthetic")) return std::make_unique<SyntheticCameraBackend>();
    return std::make_unique<QtCameraBackend>();
}
