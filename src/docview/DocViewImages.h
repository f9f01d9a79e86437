#pragma once
// The images the document views show, by name: the application's own
// ("userCursor", "anno_pen_solid", "lightCurSor", the cursors "lineCursor"
// and "anno_eraser") in the images folder, and
// the engine SDK's ("cross", "arrow", of type "png") in the resource bundle
// "LqSDK.bundle" inside it; and the blank page's resources ("emptyPageData",
// "emptyAniCfg") in the document folder. All are drawn by assets/. A missing
// file answers a null image or no bytes. Main thread.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace nk::docview {

QImage applicationImage(const QString& name);
QImage sdkBundleImage(const QString& name, const QString& type);
// The path of a document resource, empty when the folder is not found.
QString documentResourcePath(const QString& name);
std::optional<QByteArray> documentResource(const QString& name);

}  // namespace nk::docview
