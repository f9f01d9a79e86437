/*
 * Produces upper-case hex digests of byte arrays, texts and files. Texts are first reduced to
 * UTF-8 bytes, and files are read in chunks so that their size does not matter for memory; both
 * routes share digestText for the final form.
 */
#include "QNHashUtility.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {
constexpr qint64 kFileChunkSize = 4096;
}

// Each byte gives two characters, so an MD5 text has 32, SHA-1 40 and SHA-512 128.
QString QNHashUtility::digestText(const QByteArray& digest) { return QString::fromLatin1(digest.toHex().toUpper()); }

QByteArray QNHashUtility::textBytes(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // Hashing stops before the first zero character, so "ab", a zero and "cd" give the digest of
    // "ab".
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return bytes;
}

QString QNHashUtility::MD5StringOfData(const QByteArray& data) {
    return digestText(QCryptographicHash::hash(data, QCryptographicHash::Md5));
}

QString QNHashUtility::SHA1StringOfData(const QByteArray& data) {
    return digestText(QCryptographicHash::hash(data, QCryptographicHash::Sha1));
}

QString QNHashUtility::SHA512StringOfData(const QByteArray& data) {
    return digestText(QCryptographicHash::hash(data, QCryptographicHash::Sha512));
}

QString QNHashUtility::MD5StringOfString(const QString& text) { return MD5StringOfData(textBytes(text)); }
QString QNHashUtility::SHA1StringOfString(const QString& text) { return SHA1StringOfData(textBytes(text)); }
QString QNHashUtility::SHA512StringOfString(const QString& text) { return SHA512StringOfData(textBytes(text)); }

QString QNHashUtility::MD5StringOfFile(const QString& path) {
    return hashStringWithFile(path, QCryptographicHash::Md5, kFileChunkSize);
}

QString QNHashUtility::SHA1StringOfFile(const QString& path) {
    return hashStringWithFile(path, QCryptographicHash::Sha1, kFileChunkSize);
}

QString QNHashUtility::SHA512StringOfFile(const QString& path) {
    return hashStringWithFile(path, QCryptographicHash::Sha512, kFileChunkSize);
}

QString QNHashUtility::hashStringWithFile(const QString& path, QCryptographicHash::Algorithm algorithm,
                                          qint64 chunkSize) {
    // Failures answer a null QString, whereas an empty file gives the regular digest of zero
    // bytes.
    if (path.isEmpty() || QFileInfo(path).isDir()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (chunkSize <= 0) chunkSize = kFileChunkSize;
    std::vector<char> buffer(static_cast<std::size_t>(chunkSize));
    QCryptographicHash hash(algorithm);
    for (;;) {
        const qint64 n = file.read(buffer.data(), chunkSize);
        // A read error discards the partial digest, which would otherwise pass for that of a
        // shorter file.
        if (n < 0) return {};
        if (n == 0) break;
        // Only the n bytes just read are added, as the last chunk is usually shorter.
        hash.addData(QByteArrayView(buffer.data(), n));
    }
    return digestText(hash.result());
}
