#pragma once
// MD5, SHA-1 and SHA-512 digests as upper-case hexadecimal text (32, 40 and
// 128 characters). Stateless; safe on any thread. File digests block on the
// file reads.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class QNHashUtility {
public:
    static QString MD5StringOfData(const QByteArray& data);
    static QString SHA1StringOfData(const QByteArray& data);
    static QString SHA512StringOfData(const QByteArray& data);

    // The digest of the text's UTF-8 bytes up to the first zero byte.
    static QString MD5StringOfString(const QString& text);
    static QString SHA1StringOfString(const QString& text);
    static QString SHA512StringOfString(const QString& text);

    // A null QString when the path is not a readable file (folders included).
    static QString MD5StringOfFile(const QString& path);
    static QString SHA1StringOfFile(const QString& path);
    static QString SHA512StringOfFile(const QString& path);

    // Reads the file in chunks of `chunkSize` bytes (0 or less means 4096),
    // never the whole file at once; a null QString when it cannot be opened
    // or a read fails.
    static QString hashStringWithFile(const QString& path, QCryptographicHash::Algorithm algorithm,
                                      qint64 chunkSize);

private:
    static QString digestText(const QByteArray& digest);
    static QByteArray textBytes(const QString& text);
};
