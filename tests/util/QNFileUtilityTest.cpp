/*
 * Tests the file helpers against real folders in a QTemporaryDir, the standard folder and disk
 * space functions against the running machine, and host name resolution against both the real
 * resolver and an injected one. The create and remove tests call a helper and then look at the
 * disk through Qt classes, so a helper's own answer is not taken as proof. Resolver tests that
 * need a failure or a chosen answer share a fixture, which replaces the global lookup and takes
 * the replacement away again after the test.
 */
#include "TestSupport.h"
#include "platform/HostLookup.h"
#include "util/QNDomainResolve.h"
#include "util/QNFileUtility.h"
#include "util/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <sys/socket.h>

namespace {

// ASSERT_TRUE returns from this helper and not from the test, so a failed open is recorded while
// the caller carries on. The macro needs a void function. The file is closed when `file` goes out
// of scope, so callers can check it at once.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

TEST(QNFileUtility, ExistenceAndFolderFlag) {
    QTemporaryDir dir;
    const QString file = dir.filePath("f");
    writeFile(file, "x");
    // Starts as true so that the later check proves the call wrote false for a plain file and did
    // not just leave the flag alone.
    bool isDirectory = true;
    EXPECT_TRUE(QNFileUtility::fileExistsAtPath(file));
    EXPECT_TRUE(QNFileUtility::fileExistsAtPath(file, &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(QNFileUtility::fileExistsAtPath(dir.path(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(QNFileUtility::fileExistsAtPath(dir.path(), nullptr));
    EXPECT_FALSE(QNFileUtility::fileExistsAtPath(dir.filePath("none")));
    // A null QString and an empty one are distinct in Qt; both must be refused by these three
    // calls.
    for (const QString& missing : {QString(), QStringLiteral("")}) {
        EXPECT_FALSE(QNFileUtility::fileExistsAtPath(missing));
        EXPECT_FALSE(QNFileUtility::createDirectoryAtPath(missing));
        EXPECT_FALSE(QNFileUtility::removeDirectoryAtPath(missing));
    }
}

TEST(QNFileUtility, CreateFolders) {
    QTemporaryDir dir;
    const QString deep = dir.filePath("a/b/c");
    // Neither a nor a/b exists yet, so the call has to create the missing parents as well.
    EXPECT_TRUE(QNFileUtility::createDirectoryAtPath(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(QNFileUtility::createDirectoryAtPath(deep));  // already there
    const QString file = dir.filePath("plain");
    writeFile(file, "keep");
    // A plain file at the path also counts as success and is left as it is, so a true result does
    // not prove that a folder is there.
    EXPECT_TRUE(QNFileUtility::createDirectoryAtPath(file));
    EXPECT_TRUE(QFileInfo(file).isFile());
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "keep");
    // A folder cannot be made below a file.
    EXPECT_FALSE(QNFileUtility::createDirectoryAtPath(file + "/sub"));
}

TEST(QNFileUtility, RemoveItems) {
    QTemporaryDir dir;
    // An item that is not there counts as removed, unlike an empty path, which is a failure.
    EXPECT_TRUE(QNFileUtility::removeDirectoryAtPath(dir.filePath("nothing")));
    const QString folder = dir.filePath("full");
    QDir().mkpath(folder + "/inner");
    writeFile(folder + "/inner/x", "1");
    writeFile(folder + "/y", "2");
    // The folder still holds a file and a subfolder, so the removal has to be recursive.
    EXPECT_TRUE(QNFileUtility::removeDirectoryAtPath(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    const QString file = dir.filePath("file");
    writeFile(file, "z");
    EXPECT_TRUE(QNFileUtility::removeDirectoryAtPath(file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Removing a link to a folder removes the link, never what it points to.
TEST(QNFileUtility, RemoveLinkKeepsTarget) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target");
    QDir().mkpath(target);
    writeFile(target + "/precious", "data");
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(QNFileUtility::removeDirectoryAtPath(link));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + "/precious"));
    // A dangling link goes too.
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), link));
    EXPECT_TRUE(QNFileUtility::removeDirectoryAtPath(link));
    // QFileInfo::exists() follows links and would answer false for a dangling link that is still
    // there; isSymLink() looks at the link itself.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(StandardFolders, XdgFoldersStandInForTheLibrary) {
    EXPECT_EQ(HomeDirectory(), QDir::homePath());
    EXPECT_FALSE(TemporaryDirectory().isEmpty());
    // The test entry points the XDG variables at its own folders.
    EXPECT_EQ(CachesDirectory(), QDir::cleanPath(qEnvironmentVariable("XDG_CACHE_HOME")));
    // The expected side goes through cleanPath(), so the functions have to answer a path without
    // doubled or trailing slashes.
    EXPECT_EQ(LibraryDirectory(), QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));
    EXPECT_FALSE(DocumentsDirectory().isEmpty());
    EXPECT_FALSE(DownloadsDirectory().isEmpty());
}

TEST(StandardFolders, DiskSpaceOfTheHomeDisk) {
    const auto total = TotalDiskSpace();
    const auto free = FreeDiskSpace();
    ASSERT_TRUE(total.has_value());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*total, 0);
    EXPECT_LE(*free, *total);
    // The size of the disk stays the same between two calls and can be compared exactly. Free
    // space may change at any moment, so below it is checked just for not being negative.
    EXPECT_EQ(TotalDiskSpaceSize(), *total);
    EXPECT_GE(FreeDiskSpaceSize(), 0);
}

// The real resolver only sees texts it answers locally (no DNS query leaves
// the machine); failures go through an injected resolver.
TEST(QNDomainResolve, LocalAnswers) {
    const auto loopback = QNDomainResolve::addressList(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(loopback.has_value());
    EXPECT_EQ(*loopback, QStringList{"127.0.0.1"});
    const auto localhost = QNDomainResolve::addressList(QStringLiteral("localhost"));
    ASSERT_TRUE(localhost.has_value());
    EXPECT_TRUE(localhost->contains("127.0.0.1"));
    EXPECT_EQ(*QNDomainResolve::addressList(QStringLiteral("0.0.0.0")), QStringList{"0.0.0.0"});
    EXPECT_EQ(QNDomainResolve::addressString(QStringLiteral("0.0.0.0")), "0.0.0.0");
    EXPECT_EQ(QNDomainResolve::addressString(QStringLiteral("127.0.0.1"), true), "127.0.0.1");
    EXPECT_FALSE(QNDomainResolve::addressList(QString()).has_value());
    // isNull() is stricter than isEmpty(): an empty but non-null answer would fail here.
    EXPECT_TRUE(QNDomainResolve::addressString(QStringLiteral("")).isNull());
}

class FakeResolver : public ::testing::Test {
protected:
    // Without this the fake would stay in place for later tests, including those meant for the
    // real resolver.
    void TearDown() override { nk::net::setHostLookupForTests(nullptr); }
    void answer(nk::net::HostLookupResult result) {
        // The result is captured by value, so it outlives this call. The host name is ignored:
        // each lookup gets the same answer until answer() is called again.
        nk::net::setHostLookupForTests([result](const QByteArray&) { return result; });
    }
};

TEST_F(FakeResolver, FailureIsLoggedAndAnswersNothing) {
    // The fields are whether the lookup worked, the address family and the address texts.
    answer({false, 0, {}});
    nk::test::LogCapture log;
    EXPECT_FALSE(QNDomainResolve::addressList(QStringLiteral("no.such.host")).has_value());
    EXPECT_TRUE(QNDomainResolve::addressString(QStringLiteral("no.such.host")).isNull());
    // One line from addressList() and one from addressString(), which therefore reports the failed
    // lookup too.
    EXPECT_EQ(log.count("gethostbyname error for host:no.such.host"), 2);
}

TEST_F(FakeResolver, UnknownFamilyAnswersAnEmptyList) {
    // The lookup succeeds but with a family that is not an IP one. That gives an empty list, as
    // distinct from no list on failure; addressString() answers null in both cases.
    answer({true, AF_UNIX, {}});
    nk::test::LogCapture log;
    const auto list = QNDomainResolve::addressList(QStringLiteral("odd.host"));
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(log.contains("unknown address type"));
    EXPECT_TRUE(QNDomainResolve::addressString(QStringLiteral("odd.host")).isNull());
}

TEST_F(FakeResolver, PickFirstOrAtRandom) {
    const QStringList addresses{"192.0.2.1", "192.0.2.2", "192.0.2.3"};
    answer({true, AF_INET, addresses});
    EXPECT_EQ(*QNDomainResolve::addressList(QStringLiteral("many.host")), addresses);
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        // Without the second argument the first address must come back in each round, even between
        // random picks.
        EXPECT_EQ(QNDomainResolve::addressString(QStringLiteral("many.host")), "192.0.2.1");
        seen.insert(QNDomainResolve::addressString(QStringLiteral("many.host"), true));
    }
    // With an even pick among three, the chance that 200 draws miss one of them is about 3 *
    // (2/3)^200, far too small to make this test flaky.
    EXPECT_EQ(seen, (std::set<QString>(addresses.begin(), addresses.end())));
    answer({true, AF_INET, {"192.0.2.9"}});
    EXPECT_EQ(QNDomainResolve::addressString(QStringLiteral("one.host"), true), "192.0.2.9");
}
