// The page cache on disk: paths, exact bytes, owner-only folders, atomic
// replacement and removal.

#include "document/QNDocCacheData.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Every test starts and ends without a cache root, because the cache object is shared and its
// files would otherwise carry over from one test to the next.
class DocCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QNDocCacheData::removeAllDocumentData()); }
    void TearDown() override { QNDocCacheData::removeAllDocumentData(); }
    QNDocCacheData* cache = QNDocCacheData::shareDocumentCache();
    const QString root = nk::xdg::dataHome() + QStringLiteral("/DocumentData");
};

TEST_F(DocCacheTest, FilesAreNamedByDocumentAndPageUnderAnOwnerOnlyRoot) {
    EXPECT_EQ(QNDocCacheData::documentBasePath(), root);
    struct stat info {};
    // SetUp has removed the root, so finding it here shows that asking for the base path creates
    // it.
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &info), 0);
    // The mask also covers the setuid, setgid and sticky bits, so the mode must be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // Ids are unsigned 64-bit numbers. In the last row -100 wraps to 2^64 - 100 =
    // 18446744073709551516, so no minus sign gets into a name.
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {cache->pageFileWithDocID(12, 3), root + "/12/pageData_3"},
        {cache->aniFileWithDocID(12, 0), root + "/12/animationConfig_0"},
        {cache->thumbFileWithDocID(12, 1), root + "/12/thumbData_1"},
        {cache->fullTextFileWithDocID(0, 0), root + "/0/fullTextData_0"},
        {cache->pageFileWithDocID(quint64(-100), quint64(-100)),
         root + "/18446744073709551516/pageData_18446744073709551516"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.path, c.expected);
    // Asking for a path does create the document's folder.
    EXPECT_TRUE(QFileInfo(root + "/12").isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "/12/pageData_3"));  // asking for a path touches no file
}

TEST_F(DocCacheTest, BlobsKeepEveryByteAndAreReplacedWhole) {
    // The length is given because of the zero byte: without it the array would end after "FWS".
    const QByteArray bytes("FWS\x00\x01\xff tail", 10);
    ASSERT_TRUE(cache->writePageData(bytes, 12, 3));
    EXPECT_EQ(cache->pageDataWithDocID(12, 3), bytes);
    // The second blob is shorter than the first, so bytes left over from the old file would show.
    ASSERT_TRUE(cache->writePageData(QByteArray("second"), 12, 3));
    EXPECT_EQ(cache->pageDataWithDocID(12, 3), QByteArray("second"));
    // Owner-only as their folders are, whatever the umask lets through.
    ASSERT_TRUE(cache->writeAniConfig(QByteArray("a"), 12, 3));
    for (const QString& path : {cache->pageFileWithDocID(12, 3), cache->aniFileWithDocID(12, 3)}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_mode & 07777, 0600u) << path.toStdString();
    }

    // Empty data is still data: it gets a file and reads back as an empty array. No data at all is
    // refused and leaves no file, and reading a page never written gives nullopt.
    ASSERT_TRUE(cache->writeAniConfig(QByteArray(), 12, 3));
    EXPECT_EQ(cache->aniConfigWithDocID(12, 3), QByteArray());
    EXPECT_FALSE(cache->writeThumbData(std::nullopt, 12, 4));
    EXPECT_FALSE(QFileInfo::exists(root + "/12/thumbData_4"));
    EXPECT_EQ(cache->pageDataWithDocID(12, 99), std::nullopt);
    EXPECT_EQ(QNDocCacheData::cacheDataWithContentsOfFile(QString()), std::nullopt);
}

TEST_F(DocCacheTest, RemovalTakesTheWholeRootAndNeverFollowsALink) {
    EXPECT_TRUE(QNDocCacheData::removeAllDocumentData());  // nothing there
    QDir outside(nk::xdg::dataHome() + "/../outside");
    ASSERT_TRUE(outside.mkpath("."));
    QFile keep(outside.filePath("keep"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    // Creating a link does not create the folders above it, so the data folder must exist first.
    ASSERT_TRUE(QDir().mkpath(nk::xdg::dataHome()));
    // The root is now a link to a folder that is not part of the cache. Removal has to delete the
    // link itself; going through it would delete the file "keep".
    ASSERT_TRUE(QFile::link(outside.absolutePath(), root));
    EXPECT_TRUE(QNDocCacheData::removeAllDocumentData());
    // exists() follows links and is false for a dangling one, so a link left behind is only seen
    // by the second check.
    EXPECT_FALSE(QFileInfo(root).exists() || QFileInfo(root).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep")));

    // With the link gone, a write makes an ordinary root again, and that one is removed with its
    // contents.
    ASSERT_TRUE(cache->writePageData(QByteArray("x"), 1, 0));
    EXPECT_TRUE(QNDocCacheData::removeAllDocumentData());
    EXPECT_FALSE(QFileInfo::exists(root));
}
