/*
 * Builds paths inside the resource folders and loads images or raw bytes from them.
 */
#include "docview/DocViewImages.h"

#include "util/NSContorlUtility.h"
#include "util/QNResourceFolder.h"

#include <QFile>

namespace nk::docview {

QImage applicationImage(const QString& name) { return NSContorlUtility::imageWithName(name); }

QImage sdkBundleImage(const QString& name, const QString& type) {
    const QString images = QNResourceFolder::imagesPath();
    // With an empty folder the path below would start at the file system root, as
    // "/LqSDK.bundle/...".
    if (images.isEmpty() || name.isEmpty()) return {};
    return QImage(images + QStringLiteral("/LqSDK.bundle/") + name + QLatin1Char('.') + type);
}

QString documentResourcePath(const QString& name) {
    const QString folder = QNResourceFolder::find(QString(), QStringLiteral("document"));
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

std::optional<QByteArray> documentResource(const QString& name) {
    const QString path = documentResourcePath(name);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // An empty file gives an empty array; nullopt means the folder was not found or the file did
    // not open.
    return file.readAll();
}

}  // namespace nk::docview
