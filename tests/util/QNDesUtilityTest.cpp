/*
 * Exercises a text cipher that applies DES in CBC mode with a fixed initialisation vector, pads to
 * whole blocks and writes the result as Base64. Known answers pin the format, round trips show
 * that both directions agree, and further cases cover size limits, key handling and malformed
 * input. Refusal is reported as a null string, which the tests keep apart from an empty result.
 * For plain blocks that the public encryption would not produce, a helper calls Nettle directly
 * with the same vector.
 */
#include "util/QNDesUtility.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

namespace {
// Exactly eight bytes, so this key is neither padded nor cut.
const QString kKey = QStringLiteral("abcdefgh");
}

TEST(QNDesUtility, KnownAnswers) {
    const struct {
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"", "N/ZO6ECm2VE="},
        {"hello", "Z/lTwAunDjY="},
        {"123456", "rYSFO+p262E="},
    };
    // CBC mixes the vector into the first block, so a different vector would change each of the
    // cipher texts above.
    EXPECT_EQ(QNDesUtility::initialisationVector().toHex(), "9e4b27d1c6f0385a");
    for (const auto& c : cases) {
        EXPECT_EQ(QNDesUtility::encryptUseDES(QString::fromLatin1(c.plain), kKey), c.cipher) << c.plain;
        const QString plain = QNDesUtility::decryptUseDES(QString::fromLatin1(c.cipher), kKey);
        // QString compares a null and an empty string as equal, so for the empty text this check
        // alone tells success from refusal.
        EXPECT_FALSE(plain.isNull());
        EXPECT_EQ(plain, QString::fromLatin1(c.plain));
    }
}

TEST(QNDesUtility, RoundTrips) {
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("12345678"),  // a whole block gets a whole block of padding
        QStringLiteral("温馨提示, 点击确定按钮"),
        QString::fromUtf8("\xF0\x9F\x98\x80 emoji"),
        QString(500, QChar(u'z')),
    };
    const QString keys[] = {kKey, QStringLiteral("秘密钥匙"), QStringLiteral("k"), QString()};
    for (const QString& key : keys)
        for (const QString& text : texts) {
            // A round trip would not notice a change made to both directions at once; the known
            // answers are there for that.
            const QString cipher = QNDesUtility::encryptUseDES(text, key);
            ASSERT_FALSE(cipher.isNull());
            EXPECT_EQ(QNDesUtility::decryptUseDES(cipher, key), text);
        }
}

TEST(QNDesUtility, OutputLimit) {
    // 1023 bytes and one byte of padding make 1024, or 128 blocks, and Base64 turns them into 342
    // groups of 4, 1368 characters. With 1024 bytes of text a whole block of padding is added, and
    // the resulting 1032 bytes exceed the limit.
    const QString largest(1023, QChar(u'q'));
    const QString cipher = QNDesUtility::encryptUseDES(largest, kKey);
    EXPECT_EQ(cipher.size(), 1368);
    EXPECT_EQ(QByteArray::fromBase64(cipher.toLatin1()).size(), 1024);
    EXPECT_EQ(QNDesUtility::decryptUseDES(cipher, kKey), largest);
    EXPECT_TRUE(QNDesUtility::encryptUseDES(QString(1024, QChar(u'q')), kKey).isNull());
    // 341 three-byte characters are 1023 bytes; one more is too many.
    EXPECT_FALSE(QNDesUtility::encryptUseDES(QString(341, QChar(u'温')), kKey).isNull());
    // The limit counts UTF-8 bytes and not characters: 342 times 3 is 1026.
    EXPECT_TRUE(QNDesUtility::encryptUseDES(QString(342, QChar(u'温')), kKey).isNull());
    // More than 1024 encrypted bytes is refused even when well formed.
    EXPECT_TRUE(QNDesUtility::decryptUseDES(QString::fromLatin1(QByteArray(1032, 'x').toBase64()), kKey).isNull());
}

// Key bytes after the eighth are ignored and a short key is filled up with zeros. The last check
// swaps 'a' (0x61) for '`' (0x60) and 'c' (0x63) for 'b' (0x62), which alters parity bits alone.
TEST(QNDesUtility, KeyIsEightZeroPaddedBytes) {
    const QString cipher = QNDesUtility::encryptUseDES(QStringLiteral("hello"), kKey);
    EXPECT_EQ(QNDesUtility::decryptUseDES(cipher, QStringLiteral("abcdefgh-and-more")), "hello");
    EXPECT_EQ(QNDesUtility::encryptUseDES(QStringLiteral("x"), QStringLiteral("abc")),
              QNDesUtility::encryptUseDES(QStringLiteral("x"), QString::fromLatin1(QByteArray("abc\0\0\0\0\0", 8))));
    // Parity bits (the low bit of each byte) do not count, so a wrong key must
    // differ in more than those.
    EXPECT_EQ(QNDesUtility::decryptUseDES(cipher, QStringLiteral("`bbdefgh")), "hello");
}

TEST(QNDesUtility, HostileInputGivesNothing) {
    // Twelve characters are padded to 16 bytes, 24 in Base64. Cutting off the last four leaves 15
    // bytes, which is no whole number of blocks.
    const QString cipher = QNDesUtility::encryptUseDES(QStringLiteral("hello world!"), kKey);
    const QString refused[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("not base64 at all!"),
        QStringLiteral("Z/lT wAunDjY="),    // junk inside: Qt's default decoder would skip it
        QStringLiteral("Z/lTwAunDjY=\n"),
        QStringLiteral("Z/lTwAunDjY=é"),
        cipher.left(cipher.size() - 4),  // cut short
        QStringLiteral("AAAA"),          // 3 bytes, not a block
        QString::fromLatin1(QByteArray(8, '\0').toBase64()),
    };
    for (const QString& text : refused) EXPECT_TRUE(QNDesUtility::decryptUseDES(text, kKey).isNull()) << text.toStdString();
    // A wrong key raises no error of its own; it yields other bytes, which here fail the checks
    // made after decryption.
    EXPECT_TRUE(QNDesUtility::decryptUseDES(cipher, QStringLiteral("zyxwvuts")).isNull());
}

namespace {

// Ciphertexts of raw blocks, made with the library directly, for plain texts
// the public operation never produces.
QString rawCipher(const QByteArray& plain, const QByteArray& key) {
    // No padding is added here, so the plain text must be a multiple of 8 bytes long, and the key
    // must hold at least 8 bytes because Nettle reads that many.
    des_ctx context;
    des_set_key(&context, reinterpret_cast<const uint8_t*>(key.constData()));
    // cbc_encrypt overwrites the vector with the last cipher block, so it has to work on a local
    // copy.
    QByteArray iv = QNDesUtility::initialisationVector();
    QByteArray out(plain.size(), '\0');
    cbc_encrypt(&context, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE,
                reinterpret_cast<uint8_t*>(iv.data()), std::size_t(plain.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(plain.constData()));
    return QString::fromLatin1(out.toBase64());
}

}  // namespace

TEST(QNDesUtility, RawCipherMatchesTheOperation) {
    // Five letters and three bytes of value 3 fill one block. Matching the known answer shows that
    // the helper encrypts as the operation does, which the tests below rely on.
    EXPECT_EQ(rawCipher(QByteArray("hello\x03\x03\x03", 8), "abcdefgh"), "Z/lTwAunDjY=");
}

// Each of these pads is one byte away from valid; only the strict check
// tells them apart.
TEST(QNDesUtility, PaddingIsCheckedStrictly) {
    const QByteArray key("pad-test");
    // In order: a count of 0, a count of 9 that exceeds the block, a count of 3 with a 2 among its
    // bytes, a count of 7 preceded by eights, and a count of 8 preceded by sevens. The explicit
    // lengths keep the zero byte in the first row.
    const QByteArray refused[] = {
        QByteArray("abcdefg\x00", 8),
        QByteArray("abcdefg\x09", 8),
        QByteArray("abcde\x02\x03\x03", 8),
        QByteArray("\x08\x08\x08\x08\x08\x08\x08\x07", 8),
        QByteArray("abcdefgh\x07\x07\x07\x07\x07\x07\x07\x08", 16),
    };
    for (const QByteArray& plain : refused)
        EXPECT_TRUE(QNDesUtility::decryptUseDES(rawCipher(plain, key), QString::fromLatin1(key)).isNull())
            << plain.toHex().constData();
    EXPECT_EQ(QNDesUtility::decryptUseDES(rawCipher(QByteArray("abcde\x03\x03\x03", 8), key), QString::fromLatin1(key)),
              "abcde");
    // Eight bytes of value 8 are all padding, so nothing is left of the block.
    EXPECT_EQ(QNDesUtility::decryptUseDES(rawCipher(QByteArray(8, '\x08'), key), QString::fromLatin1(key)), "");
}

TEST(QNDesUtility, ResultMustBeUtf8) {
    const QByteArray key("utf8-key");
    // The padding is valid in both blocks, so the encoding decides. E9 is é in Latin-1, but in
    // UTF-8 it opens a three-byte sequence that is not completed; C3 A9 is the UTF-8 form.
    EXPECT_TRUE(QNDesUtility::decryptUseDES(rawCipher(QByteArray("caf\xE9\x04\x04\x04\x04", 8), key),
                                            QString::fromLatin1(key))
                    .isNull());
    EXPECT_EQ(QNDesUtility::decryptUseDES(rawCipher(QByteArray("caf\xC3\xA9\x03\x03\x03", 8), key),
                                          QString::fromLatin1(key)),
              QStringLiteral("caf\u00E9"));
}
