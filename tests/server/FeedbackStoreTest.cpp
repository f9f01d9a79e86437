/*
 * Builds signed upload requests in memory, hands them to a store rooted in a temporary directory,
 * and compares both the status returned and the files left on disk. An upload can take two routes:
 * answer() gets the request with its whole body, while startUpload() judges the head alone and, if
 * it accepts, hands out a sink that takes the body through write() and ends with finish(). The
 * helpers sign with the same password the stores are constructed with, so a case fails the check
 * only where it means to.
 */
#include "FeedbackStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using nk::relay::FeedbackStore;
using nk::relay::HttpServiceRequest;

namespace {

// The digest covers the id exactly as it stands in the query, escapes included, followed by the
// password. Its hex must be upper case: the same digest in lower case is answered with 403.
QByteArray check(const QByteArray& fid, const QByteArray& password = "pw3456789") {
    return QCryptographicHash::hash(fid + password, QCryptographicHash::Md5).toHex().toUpper();
}

// Digest, range and fsize are passed apart from the body so that a case can make just one of them
// disagree with it. The id goes into the query unescaped.
HttpServiceRequest upload(const QByteArray& fid, const QByteArray& body, const QByteArray& digest,
                          const QByteArray& range, qint64 fsize) {
    HttpServiceRequest r;
    r.method = "POST";
    r.path = "/";
    r.query = "ver=1&check=" + digest + "&fid=" + fid + "&fsize=" + QByteArray::number(fsize) + "&range=0";
    r.headers = {{"range", range}};
    r.body = body;
    return r;
}

}  // namespace

TEST(FeedbackStore, StoresWhatPassesAndRefusesTheRest) {
    QTemporaryDir dir;
    const FeedbackStore store(dir.path(), "pw3456789");
    struct Case {
        const char* label;
        HttpServiceRequest request;
        int status;
    };
    // Valid but for the method, so that the 405 can come from nothing else; the next request does
    // the same with the path.
    HttpServiceRequest get = upload("a", "abc", check("a"), "bytes=0-2", 3);
    get.method = "GET";
    HttpServiceRequest elsewhere = upload("a", "abc", check("a"), "bytes=0-2", 3);
    elsewhere.path = "/upload";
    // Range ends are inclusive: 3 bytes are "bytes=0-2", and an empty body, having no last byte,
    // leaves the end out. The refused ids carry a correct check, so their 400 is due to the id
    // itself.
    const Case cases[] = {
        {"accepted", upload("log+1-42-7-1001-2024", "abc", check("log+1-42-7-1001-2024"), "bytes=0-2", 3), 200},
        {"empty body", upload("e", "", check("e"), "bytes=0-", 0), 200},
        {"escaped id", upload("a%2Fb", "x", check("a%2Fb"), "bytes=0-0", 1), 200},
        {"wrong check", upload("a", "abc", check("a", "other"), "bytes=0-2", 3), 403},
        {"check in lower case", upload("a", "abc", check("a").toLower(), "bytes=0-2", 3), 403},
        {"size not the body's", upload("a", "abc", check("a"), "bytes=0-2", 4), 400},
        {"range not the body's", upload("a", "abc", check("a"), "bytes=0-1", 3), 416},
        {"path in the id", upload("../x", "abc", check("../x"), "bytes=0-2", 3), 400},
        {"hidden name", upload(".x", "abc", check(".x"), "bytes=0-2", 3), 400},
        {"GET", get, 405},
        {"other path", elsewhere, 404},
    };
    for (const Case& c : cases) EXPECT_EQ(store.answer(FeedbackStore::Kind::File, c.request).status, c.status) << c.label;

    QFile stored(store.pathFor(FeedbackStore::Kind::File, "log+1-42-7-1001-2024"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "abc");
    EXPECT_TRUE(QFile::exists(store.pathFor(FeedbackStore::Kind::File, "a%2Fb")));
    // The refused "../x" must not have left a file in the store's root either.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));

    EXPECT_EQ(store.answer(FeedbackStore::Kind::Info, upload("i1", "{}", check("i1"), "bytes=0-1", 2)).status, 200);
    EXPECT_TRUE(QFile::exists(store.pathFor(FeedbackStore::Kind::Info, "i1")));
}

// The head is checked before any body byte: a wrong check or a size past the
// limit is refused at once; an accepted body goes to disk in chunks and only
// a complete one takes its place.
TEST(FeedbackStore, AnUploadIsCheckedOnItsHeadAndStoredInChunks) {
    QTemporaryDir dir;
    const FeedbackStore store(dir.path(), "pw3456789");
    // The body stays empty and its length is only announced, in fsize, content-length and the
    // range, so 10 gives "bytes=0-9". The size must be at least 1, or the range end would be
    // negative.
    auto head = [](const QByteArray& fid, const QByteArray& digest, qint64 size) {
        HttpServiceRequest r = upload(fid, {}, digest, "bytes=0-" + QByteArray::number(size - 1), size);
        r.headers.append({"content-length", QByteArray::number(size)});
        return r;
    };
    std::unique_ptr<nk::relay::HttpUpload> sink;
    EXPECT_EQ(store.startUpload(FeedbackStore::Kind::File, head("f", "0000", 10), &sink).status, 403);
    EXPECT_FALSE(sink);
    // One byte over the limit with a correct check, so only the size can be the cause.
    EXPECT_EQ(store.startUpload(FeedbackStore::Kind::Info, head("f", check("f"), FeedbackStore::kInfoLimit + 1), &sink).status, 413);
    EXPECT_FALSE(sink);

    // Folders made under the usual umask.
    const mode_t umaskBefore = ::umask(022);
    // Ten bytes are announced but five written, and the sink is destroyed without finish();
    // nothing may then appear under the final name.
    store.startUpload(FeedbackStore::Kind::File, head("cut", check("cut"), 10), &sink);
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->write("01234"));
    sink.reset();  // the connection went before the whole body came
    EXPECT_FALSE(QFile::exists(store.pathFor(FeedbackStore::Kind::File, "cut")));

    // Under umask 022 a folder created with mode 0777 ends up as 0755, which the owner-only
    // comparison at the end would reject.
    store.startUpload(FeedbackStore::Kind::File, head("whole", check("whole"), 10), &sink);
    ::umask(umaskBefore);
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->write("01234"));
    EXPECT_TRUE(sink->write("56789"));
    // The two writes add up to the ten bytes announced, so finish() can report success.
    EXPECT_EQ(sink->finish().status, 200);
    QFile stored(store.pathFor(FeedbackStore::Kind::File, "whole"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "0123456789");
    // A stored package holds a participant's logs: owner-only.
    EXPECT_EQ(stored.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // So is its folder, whatever the umask it was made under.
    EXPECT_EQ(QFileInfo(QFileInfo(stored).absolutePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ExeUser);
}
