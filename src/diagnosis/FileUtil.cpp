/*
 * Works out where the client keeps cached document data and diagnosis logs, and does the file work
 * on them: removing, creating, listing by extension. Both roots come from nk::xdg; the logs folder
 * is made and narrowed to owner access on the way to its callers. An adapter at the top forwards
 * two of these operations to callers that know only the bridge's interface.
 */
#include "FileUtil.h"

#include "bridge/DiagnosisFiles.h"
#include "platform/Log.h"
#include "platform/XdgFolders.h"
#include "util/QNFileUtility.h"

#include <LqRoutine/DataFolders.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class BridgeFiles final : public DiagnosisFiles {
public:
    void removeAllDocumentData() override { FileUtil::removeAllDocumentData(); }
    QString getDiagnosisRootFilePath() override { return FileUtil::getDiagnosisRootFilePath(); }
};

}  // namespace

QString FileUtil::documentDataFolder() {
    // The engine derives the same folder from the same cache folder.
    return nk::xdg::cacheHome() + QLatin1Char('/') + QLatin1String(kLqDocumentDataFolderName);
}

void FileUtil::removeAllDocumentData() {
    const QString folder = documentDataFolder();
    if (!QNFileUtility::removeDirectoryAtPath(folder))
        nk::log::write(QStringLiteral("FileUtil: could not remove %1").arg(folder));
}

QString FileUtil::bundleName() { return QStringLiteral("KorvelWebConference"); }

QString FileUtil::diagnosisBasePath() {
    const QString folder = nk::xdg::logsFolder();
    if (!QNFileUtility::fileExistsAtPath(folder)) createDirectoryAtPath(folder);
    // The logs and packages describe the user's meetings: owner-only.
    constexpr QFileDevice::Permissions othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(folder);
    // A folder of mode 0755 matches the group and other bits and is set to 0700; one already at
    // 0700 is left untouched. A symbolic link is skipped, since setPermissions would follow it and
    // change the folder it points to.
    if (info.isDir() && !info.isSymLink() && (info.permissions() & othersMay))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

bool FileUtil::createDirectoryAtPath(const QString& path) {
    // exists() follows links and answers false for a dangling one, so isSymLink() is needed to
    // count that path as taken.
    if (path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink()) return false;
    QDir().mkpath(path);
    return true;
}

QStringList FileUtil::getAllHistoryLogInDir(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    // Unsorted: the order the file system lists them in.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                             QDir::Unsorted)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir()) continue;
        // The part after the last dot decides: "a.log.json" counts as json and ".log" as log,
        // while "a.log.1" and "a.LOG" are left out.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) continue;
        const QStringView extension = QStringView(name).mid(dot + 1);
        if (extension == QLatin1String("log") || extension == QLatin1String("json")) paths << path;
    }
    return paths;
}

void FileUtil::clearCachesWithFilePath(const QString& path) { QNFileUtility::removeDirectoryAtPath(path); }

void FileUtil::registerWithBridge() {
    // Static, so the pointer handed to the bridge stays valid after this call returns.
    static BridgeFiles files;
    DiagnosisFiles::install(&files);
}
