#pragma once
// DES-CBC with PKCS #7 padding and standard Base64 outside, for the
// "gPcode"/"hPcode" fields of the quick-login answer. Stateless; safe on any
// thread. Nothing here logs: keys and plain texts are secrets.

#include <QByteArray>
#include <QString>

class QNDesUtility {
public:
    // The encrypted side is at most this long, so a plain text may have at
    // most 1023 UTF-8 bytes.
    static constexpr int kOutputLimit = 1024;

    // Base64 of the encrypted UTF-8 bytes; a null QString on failure.
    static QString encryptUseDES(const QString& plainText, const QString& key);
    // The decrypted bytes as UTF-8 text; a null QString for text that is not
    // Base64, a length that is not a multiple of 8 or above the limit, a bad
    // padding (wrong key, damaged data) or a result that is not UTF-8.
    static QString decryptUseDES(const QString& cipherText, const QString& key);

    // The fixed initialisation vector of this build (8 bytes), the same for
    // both directions; it must match the meeting service's.
    static QByteArray initialisationVector();

private:
    // The first 8 bytes of the key's UTF-8 form, zero-padded when shorter.
    static QByteArray keyBytes(const QString& key);
    static QByteArray crypt(const QByteArray& input, const QString& key, bool encrypt);
};
