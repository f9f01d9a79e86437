#include "PkwareZipWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <minizip/zip.h>
#include <zlib.h>

namespace {

// "Version made by": host system 3 (Unix) in the high byte, so readers take
// the member's mode from the high half of its external attributes; zip
// format version 2.0 (20) in the low byte.
constexpr uLong kMadeOnUnix = (3u << 8) | 20u;
constexpr uLong kOwnerOnlyFileMode = 0100600;  // S_IFREG | rw-------

class PkwareKeys {
public:
    explicit PkwareKeys(const QByteArray& password) {
        for (const char c : password) update(quint8(c));
    }
    quint8 encrypt(quint8 plain) {
        const quint8 cipher = plain ^ streamByte();
        update(plain);
        return cipher;
    }

private:
    // One step of the CRC-32 that zlib tabulates.
    static quint32 crc(quint32 value, quint8 byte) {
        return quint32(get_crc_table()[(value ^ byte) & 0xff]) ^ (value >> 8);
    }
    void update(quint8 byte) {
        m_keys[0] = crc(m_keys[0], byte);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1;
        m_keys[2] = crc(m_keys[2], quint8(m_keys[1] >> 24));
    }
    quint8 streamByte() const {
        const quint32 temp = (m_keys[2] | 2) & 0xffff;
        return quint8((temp * (temp ^ 1)) >> 8);
    }

    quint32 m_keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// Raw deflate (no zlib header), as zip members carry it.
bool deflateRaw(const QByteArray& data, QByteArray* out) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out->resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out->data());
    stream.avail_out = uInt(out->size());
    const int result = deflate(&stream, Z_FINISH);
    out->resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace

PkwareZipWriter::PkwareZipWriter() = default;

PkwareZipWriter::~PkwareZipWriter() {
    if (m_zip) zipClose(static_cast<zipFile>(m_zip), nullptr);
}

bool PkwareZipWriter::open(const QString& path) {
    if (m_zip) return false;
    QFile::remove(path);
    // The package holds the logs: owner-only from its first byte (the
    // archive writer keeps the mode of the file it truncates).
    QFile owned(path);
    if (!owned.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    owned.close();
    m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    return m_zip != nullptr;
}

QByteArray PkwareZipWriter::encrypt(const QByteArray& data, const QByteArray& password, quint32 crc) {
    PkwareKeys keys(password);
    QByteArray out;
    out.reserve(data.size() + 12);
    for (int i = 0; i < 11; ++i) out += char(keys.encrypt(quint8(QRandomGenerator::system()->bounded(256))));
    out += char(keys.encrypt(quint8(crc >> 24)));
    for (const char c : data) out += char(keys.encrypt(quint8(c)));
    return out;
}

bool PkwareZipWriter::add(const QString& name, const QByteArray& data, const QByteArray& password,
                          const QDateTime& modified) {
    if (!m_zip) return false;
    QByteArray compressed;
    if (!deflateRaw(data, &compressed)) return false;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const bool encrypted = !password.isEmpty();
    const QByteArray stored = encrypted ? encrypt(compressed, password, crc) : compressed;

    zip_fileinfo info{};
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date.tm_year = uInt(date.year());
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_mday = uInt(date.day());
    info.tmz_date.tm_hour = uInt(time.hour());
    info.tmz_date.tm_min = uInt(time.minute());
    info.tmz_date.tm_sec = uInt(time.second());
    // A Unix member of mode 0600: an unpacking reader makes its file
    // owner-only, as the package and its folder are, whatever its umask.
    info.external_fa = uLong(kOwnerOnlyFileMode) << 16;
    auto* zip = static_cast<zipFile>(m_zip);
    // Raw mode: minizip writes our bytes as they are; flag bit 0 marks the
    // member as encrypted.
    if (zipOpenNewFileInZip4(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeOnUnix,
                             encrypted ? 1 : 0) != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(zip, stored.constData(), unsigned(stored.size())) == ZIP_OK;
    const bool closed = zipCloseFileInZipRaw(zip, uLong(data.size()), uLong(crc)) == ZIP_OK;
    return written && closed;
}

bool PkwareZipWriter::close() {
    if (!m_zip) return false;
    const int result = zipClose(static_cast<zipFile>(m_zip), nullptr);
    m_zip = nullptr;
    return result == ZIP_OK;
}
