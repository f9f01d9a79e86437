#include "TestSupport.h"
#include "bridge/DiagnosisFiles.h"
#include "diagnosis/FileUtil.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

}  // namespace

// Only the document cache under the cache folder is cleared; the user's
// Documents folder is never touched.
TEST(FileUtil, RemovesOnlyTheDocumentDataUnderTheCacheFolder) {
    QTemporaryDir home;
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("HOME", home.path().toUtf8());

    EXPECT_EQ(FileUtil::documentDataFolder(), home.filePath("cache/netkorvel/documents"));
    const QString userDocument = home.filePath("Documents/DocumentData/mine.txt");
    const QString otherCache = home.filePath("cache/netkorvel/images/keep.png");
    const QString page = home.filePath("cache/netkorvel/documents/12/page-1.swf");
    // A link inside the data folder goes, what it points to stays.
    const QString linkedTarget = home.filePath("elsewhere/keep.txt");
    ASSERT_TRUE(writeFile(userDocument) && writeFile(otherCache) && writeFile(page) && writeFile(linkedTarget));
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath("cache/netkorvel/documents/link")));

    FileUtil::removeAllDocumentData();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("cache/netkorvel/documents")));
    EXPECT_TRUE(QFileInfo::exists(userDocument));
    EXPECT_TRUE(QFileInfo::exists(otherCache));
    EXPECT_TRUE(QFileInfo::exists(linkedTarget));
    // Nothing there: no error.
    nk::test::LogCapture log;
    FileUtil::removeAllDocumentData();
    EXPECT_TRUE(log.lines().isEmpty());

    // The data folder itself as a link: only the link goes.
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath("cache/netkorvel/documents")));
    FileUtil::removeAllDocumentData();
    EXPECT_TRUE(QFileInfo::exists(linkedTarget));
    EXPECT_FALSE(QFileInfo(home.filePath("cache/netkorvel/documents")).isSymLink());

    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("HOME", savedHome);
}

TEST(FileUtil, AnswersTheBridgeOnceRegistered) {
    FileUtil::registerWithBridge();
    ASSERT_TRUE(DiagnosisFiles::isInstalled());
    EXPECT_EQ(DiagnosisFiles::current().getDiagnosisRootFilePath(), nk::xdg::logsFolder());
    DiagnosisFiles::install(nullptr);
}
