/*
 * Checks the MD5, SHA-1 and SHA-512 helpers for bytes, text and files. A small table of known
 * digests anchors the results, and the text and file variants are also compared with the byte
 * variant, so a mismatch there points at the text conversion or the file reading. Digests are
 * expected as upper-case hex.
 */
#include "util/QNHashUtility.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DigestCase {
    QByteArray data;
    const char* md5;
    const char* sha1;
    // Holds the first 16 of the 128 digits; the full length and the alphabet are checked through
    // isUpperHex().
    const char* sha512prefix;
};

// RFC 1321 / FIPS 180 vectors.
const DigestCase kCases[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", "CF83E1357EEFB8BD"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72", "A9993E364706816ABA3E25717850C26C9CD0D89D", "DDAF35A193617ABA"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0", "C12252CEDA8BE8994D5FA0290A47231C1D16AAE3",
     "107DBF389D9E9F71"},
};

// The pattern alone would accept an empty text, so the length check is what rules that out.
bool isUpperHex(const QString& text, int length) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]*$"));
    return text.size() == length && hex.match(text).hasMatch();
}

}  // namespace

TEST(QNHashUtility, KnownDigestsOfDataAndText) {
    for (const DigestCase& c : kCases) {
        SCOPED_TRACE(c.data.constData());
        const QString text = QString::fromLatin1(c.data);
        EXPECT_EQ(QNHashUtility::MD5StringOfData(c.data), c.md5);
        EXPECT_EQ(QNHashUtility::MD5StringOfString(text), c.md5);
        EXPECT_EQ(QNHashUtility::SHA1StringOfData(c.data), c.sha1);
        EXPECT_EQ(QNHashUtility::SHA1StringOfString(text), c.sha1);
        const QString sha512 = QNHashUtility::SHA512StringOfData(c.data);
        EXPECT_TRUE(sha512.startsWith(QLatin1String(c.sha512prefix)));
        EXPECT_EQ(QNHashUtility::SHA512StringOfString(text), sha512);
        EXPECT_TRUE(isUpperHex(QNHashUtility::MD5StringOfData(c.data), 32));
        EXPECT_TRUE(isUpperHex(QNHashUtility::SHA1StringOfData(c.data), 40));
        EXPECT_TRUE(isUpperHex(sha512, 128));
    }
}

TEST(QNHashUtility, TextIsItsUtf8UpToAZero) {
    const QString chinese = QStringLiteral("温馨提示");
    EXPECT_EQ(QNHashUtility::MD5StringOfString(chinese), QNHashUtility::MD5StringOfData(chinese.toUtf8()));
    // The explicit length 5 keeps the zero and "cd" in the QString; hashing must still stop after
    // "ab".
    EXPECT_EQ(QNHashUtility::MD5StringOfString(QString::fromUtf8("ab\0cd", 5)), QNHashUtility::MD5StringOfData("ab"));
    EXPECT_EQ(QNHashUtility::SHA1StringOfString(QString()), QNHashUtility::SHA1StringOfData({}));
}

TEST(QNHashUtility, FilesAreReadInChunks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath("empty");
    const QString big = dir.filePath("big");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(empty).open(QIODevice::WriteOnly);
    QByteArray content;
    // 10000 is 2 * 4096 + 1808, so the last read is a short one. The values wrap in a char and
    // include zero bytes, which must not end the hashing early.
    for (int i = 0; i < 10000; ++i) content += char(i * 7);  // not a multiple of 4096
    {
        // The inner scope closes the file, so its whole content is on disk before it is hashed.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_EQ(QNHashUtility::MD5StringOfFile(empty), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(QNHashUtility::MD5StringOfFile(big), QNHashUtility::MD5StringOfData(content));
    EXPECT_EQ(QNHashUtility::SHA1StringOfFile(big), QNHashUtility::SHA1StringOfData(content));
    EXPECT_EQ(QNHashUtility::SHA512StringOfFile(big), QNHashUtility::SHA512StringOfData(content));
    // The digest must not depend on the chunk size: 0 must still read the whole file, 3 leaves one
    // byte over (3 * 3333 + 1), and 1 << 20 is larger than the file.
    for (qint64 chunk : {qint64(0), qint64(1), qint64(3), qint64(4096), qint64(1 << 20)})
        EXPECT_EQ(QNHashUtility::hashStringWithFile(big, QCryptographicHash::Md5, chunk),
                  QNHashUtility::MD5StringOfData(content))
            << chunk;

    // An unreadable path gives a null string, which callers can tell from the digest of an empty
    // file.
    EXPECT_TRUE(QNHashUtility::MD5StringOfFile(dir.filePath("missing")).isNull());
    EXPECT_TRUE(QNHashUtility::MD5StringOfFile(dir.path()).isNull());
    EXPECT_TRUE(QNHashUtility::MD5StringOfFile(QString()).isNull());
}
