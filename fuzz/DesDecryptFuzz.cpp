// DES decryption of arbitrary Base64 text (the quick-login answer's fields).
// The first byte picks one of a few keys, the rest is the cipher text.

#include "util/QNDesUtility.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const QString keys[] = {QStringLiteral("abcdefgh"), QStringLiteral(""), QStringLiteral("长长的钥匙")};
    const QString& key = keys[data[0] % 3];
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    (void)QNDesUtility::decryptUseDES(text, key);
    return 0;
}
