/*
 * Locates the emoticon folder and loads one of its JSON tables into a map, reading the disk afresh
 * on each call. A caller normally passes the result of folderPath() to readTable(), and an empty
 * path simply leads to an empty table.
 */
#include "VLEmotionBundle.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "records/RecordsDefaultsKeys.h"
#include "util/QNResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Our own tables are a few kilobytes; anything far larger is not ours.
constexpr qint64 kMaxTableBytes = 1024 * 1024;

}  // namespace

QString VLEmotionBundle::folderPath() {
    return QNResourceFolder::find(QLatin1String(nk::records::kEmotionFolderKey), QStringLiteral("emotion"));
}

QMap<QString, QString> VLEmotionBundle::readTable(const QString& folder, const QString& tableName) {
    QMap<QString, QString> table;
    // Without this test an empty folder would turn into a path at the file system root, such as
    // "/emotionPath.json".
    if (folder.isEmpty()) return table;
    QFile file(folder + QLatin1Char('/') + tableName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    // Checked before readAll() so that an oversized file is never loaded; exactly 1048576 bytes
    // still passes.
    if (file.size() > kMaxTableBytes) {
        LQSDK_LOG(QStringLiteral("emoticon table %1 too large: %2 bytes").arg(file.fileName()).arg(file.size()));
        return table;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Covers broken JSON, which yields a null document, and valid JSON whose top level is an
    // array.
    if (!document.isObject()) {
        LQSDK_LOG(QStringLiteral("emoticon table %1 unreadable: %2").arg(file.fileName(), error.errorString()));
        return table;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString()) table.insert(it.key(), it.value().toString());
    return table;
}
