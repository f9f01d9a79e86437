#include "QNDesUtility.h"

#include <QStringDecoder>
#include <cstring>
#include <nettle/cbc.h>
#include <nettle/des.h>

// The build may set another vector (CMake cache entry NETKORVEL_DES_IV).
#ifndef NETKORVEL_DES_IV
#define NETKORVEL_DES_IV "9e4b27d1c6f0385a"
#endif

namespace {

constexpr int hexValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

constexpr bool isHexVector(const char* text) {
    for (int i = 0; i < 2 * DES_BLOCK_SIZE; ++i)
        if (hexValue(text[i]) < 0) return false;
    return text[2 * DES_BLOCK_SIZE] == '\0';
}

static_assert(isHexVector(NETKORVEL_DES_IV), "NETKORVEL_DES_IV must be 16 hexadecimal digits");

}  // namespace

QByteArray QNDesUtility::initialisationVector() { return QByteArray::fromHex(NETKORVEL_DES_IV); }

QByteArray QNDesUtility::keyBytes(const QString& key) {
    return key.toUtf8().leftJustified(DES_KEY_SIZE, '\0', true);
}

QByteArray QNDesUtility::crypt(const QByteArray& input, const QString& key, bool encrypt) {
    const QByteArray keyData = keyBytes(key);
    des_ctx context;
    // The weak-key answer is ignored: the schedule is set up all the same, and
    // the service chooses the keys. Parity bits do not count.
    des_set_key(&context, reinterpret_cast<const uint8_t*>(keyData.constData()));
    uint8_t iv[DES_BLOCK_SIZE];
    std::memcpy(iv, initialisationVector().constData(), DES_BLOCK_SIZE);
    QByteArray output(input.size(), '\0');
    auto* dst = reinterpret_cast<uint8_t*>(output.data());
    const auto* src = reinterpret_cast<const uint8_t*>(input.constData());
    if (encrypt)
        cbc_encrypt(&context, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv,
                    std::size_t(input.size()), dst, src);
    else
        cbc_decrypt(&context, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv,
                    std::size_t(input.size()), dst, src);
    std::memset(&context, 0, sizeof context);
    return output;
}

QString QNDesUtility::encryptUseDES(const QString& plainText, const QString& key) {
    QByteArray plain = plainText.toUtf8();
    if (plain.size() >= kOutputLimit) return {};
    const int pad = DES_BLOCK_SIZE - int(plain.size() % DES_BLOCK_SIZE);
    plain.append(QByteArray(pad, char(pad)));
    return QString::fromLatin1(crypt(plain, key, true).toBase64());
}

QString QNDesUtility::decryptUseDES(const QString& cipherText, const QString& key) {
    const auto decoded =
        QByteArray::fromBase64Encoding(cipherText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QByteArray& encrypted = decoded.decoded;
    if (encrypted.isEmpty() || encrypted.size() % DES_BLOCK_SIZE != 0 || encrypted.size() > kOutputLimit) return {};
    QByteArray plain = crypt(encrypted, key, false);
    // Strict PKCS #7: 1 to 8 bytes, each holding the pad length.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > DES_BLOCK_SIZE) return {};
    for (qsizetype i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad) return {};
    plain.chop(pad);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(plain);
    if (decoder.hasError()) return {};
    return text.isNull() ? QStringLiteral("") : text;
}
