#include "FileUtil.h"

#include "bridge/DiagnosisFiles.h"
#include "platform/Log.h"
#include "platform/XdgFolders.h"
#include "util/QNFileUtility.h"

#include <LqRoutine/DataFolders.h>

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

QString FileUtil::getDiagnosisRootFilePath() { return nk::xdg::logsFolder(); }

void FileUtil::registerWithBridge() {
    static BridgeFiles files;
    DiagnosisFiles::install(&files);
}
