/*
 * Checks the file helpers against real files in temporary folders: clearing the document cache,
 * answering through the bridge, listing log files, and creating or removing paths. The clearing
 * test points the cache and home variables at its own folder first, so the removal works on files
 * the test has just written. State outside the temporary folders, namely the environment and the
 * installed bridge object, is put back or taken out at the end of the test that changed it.
 */
#include "TestSupport.h"
#include "bridge/DiagnosisFiles.h"
#include "diagnosis/FileUtil.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes the missing parent folders first, since QFile::open does not create them. True means the
// file opened and took its one byte; the QFile closes on return, so the file is complete when the
// caller looks at it.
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
    // Both variables have to change before the first FileUtil call of this test, because the
    // folder it clears is derived from them.
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    qputenv("HOME", home.path().toUtf8());

    EXPECT_EQ(FileUtil::documentDataFolder(), home.filePath("cache/netkorvel/documents"));
    const QString userDocument = home.filePath("Documents/DocumentData/mine.txt");
    const QString otherCache = home.filePath("cache/netkorvel/images/keep.png");
    const QString page = home.filePath("cache/netkorvel/documents/12/page-1.swf");
    // A link inside the data folder goes, what it points to stays.
    const QString linkedTarget = home.filePath("elsewhere/keep.txt");
    ASSERT_TRUE(writeFile(userDocument) && writeFile(otherCache) && writeFile(page) && writeFile(linkedTarget));
    // The link is made after writeFile(page), which created the documents folder; without that
    // folder the link would have nowhere to go.
    ASSERT_TRUE(QFile::link(home.filePath("elsewhere"), home.filePath("cache/netkorvel/documents/link")));

    FileUtil::removeAllDocumentData();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("cache/netkorvel/documents")));
    EXPECT_TRUE(QFileInfo::exists(userDocument));
    EXPECT_TRUE(QFileInfo::exists(otherCache));
    EXPECT_TRUE(QFileInfo::exists(linkedTarget));
    // Nothing there: no error.
    nk::test::LogCapture log;
    // The log capture starts after the first removal, so the lines counted below come from this
    // second call on a missing folder.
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
    // The installed object is static state and would outlast this test, so it is taken out again.
    DiagnosisFiles::install(nullptr);
}

TEST(FileUtil, ListsTheLogAndReportFilesOfAFolder) {
    QTemporaryDir dir;
    // The suffix must end the name and match in lower case: x.log.1 and x.LOG are left out, and so
    // is log, which has no dot. A name that is nothing but the suffix, .log, is listed.
    const std::pair<const char*, bool> entries[] = {
        {"x.log", true},         {"info-20240101120000.json", true}, {"x.LOG", false},  {"x.Json", false},
        {"x.log.1", false},      {"archive.zip", false},             {"log", false},    {".log", true},
        {"app-0.1.0-20240101120000.log", true}, {"signal-20240101120000-stackInfo.log", true},
    };
    for (const auto& [name, listed] : entries) ASSERT_TRUE(writeFile(dir.filePath(name)));
    // A folder whose name fits the suffix. It is not added to the expected list, so the comparison
    // fails if folders are listed too.
    ASSERT_TRUE(QDir(dir.path()).mkdir("old.log"));
    QStringList expected;
    for (const auto& [name, listed] : entries)
        if (listed) expected << dir.filePath(name);
    QStringList listed = FileUtil::getAllHistoryLogInDir(dir.path());
    // Both lists are sorted because the order of the result is not part of what is checked.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(FileUtil::getAllHistoryLogInDir(dir.filePath("missing")).isEmpty());
}

TEST(FileUtil, CreatesFoldersOnlyWhereNothingIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("plain")));
    EXPECT_FALSE(FileUtil::createDirectoryAtPath(dir.filePath("plain")));
    EXPECT_TRUE(QFileInfo(dir.filePath("plain")).isFile());
    EXPECT_TRUE(FileUtil::createDirectoryAtPath(dir.filePath("a/b/c")));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
    // False here means that nothing was created, not that the path is unusable: the folder from
    // the call above is still there.
    EXPECT_FALSE(FileUtil::createDirectoryAtPath(dir.filePath("a/b/c")));

    // One call handles a folder with contents, a plain file and a path that does not exist.
    FileUtil::clearCachesWithFilePath(dir.filePath("a"));
    FileUtil::clearCachesWithFilePath(dir.filePath("plain"));
    FileUtil::clearCachesWithFilePath(dir.filePath("missing"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("plain")));

    // The diagnosis folder is made on first use and answered by both names.
    const QString folder = FileUtil::getDiagnosisRootFilePath();
    EXPECT_EQ(folder, nk::xdg::logsFolder());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(FileUtil::diagnosisBasePath(), folder);
    EXPECT_EQ(FileUtil::getBaseDocumentDataFilePath(), FileUtil::documentDataFolder());
}
