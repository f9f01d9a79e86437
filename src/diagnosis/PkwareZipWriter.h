#pragma once
// A zip archive whose members are deflated and encrypted with the
// traditional PKWARE scheme, which the feedback service opens. minizip
// writes the archive structure in raw mode; the deflate stream comes from
// zlib and the encryption (12-byte header, three keys over a 32-bit CRC
// table) is our own, since the minizip of the system encrypts with a CRC
// table read at the wrong width on 64-bit. The scheme is weak: it keeps
// casual readers out, no more. Blocks on the file system; one thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>

class PkwareZipWriter {
public:
    PkwareZipWriter();
    ~PkwareZipWriter();
    PkwareZipWriter(const PkwareZipWriter&) = delete;
    PkwareZipWriter& operator=(const PkwareZipWriter&) = delete;

    // Creates the archive, replacing a file of that name.
    bool open(const QString& path);
    // One member under `name`, encrypted with `password` (none when empty).
    bool add(const QString& name, const QByteArray& data, const QByteArray& password,
             const QDateTime& modified = QDateTime::currentDateTime());
    // True when the archive was completed.
    bool close();

    // The encrypted form of `data` for a member with that CRC-32: the
    // 12-byte header (11 random bytes and the CRC's high byte), then the
    // bytes. Exposed for tests.
    static QByteArray encrypt(const QByteArray& data, const QByteArray& password, quint32 crc);

private:
    void* m_zip = nullptr;
};
