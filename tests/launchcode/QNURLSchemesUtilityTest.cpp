/*
 * Checks that a launch code, hex text behind an optional scheme prefix, parses into a dictionary
 * of eight strings, and that a cut-down form of it can be cached and read back. The parsing tests
 * build codes from readable key=value lines through the hex helper and compare the results field
 * by field in one shared function. The cache tests run on a fixture, store a code, then feed the
 * stored text through the same parser to show which fields survive. The last test takes its code
 * from a separate process instead of building it.
 */
#include "FirstState.h"
#include "launchcode/LaunchCodeDefaultsKeys.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/UserDefaults.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

// A literal with its NUL bytes.
template <std::size_t N>
QByteArray bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops only that one and keeps those inside:
    // "12\0" "34" gives five bytes. That literal is written in two pieces because "\034" would be
    // read as a single octal escape.
    return QByteArray(text, N - 1);
}

const QByteArray kIssued =
    "api=https://events.example/param\nevtID=E1\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=meet\nproductLang=zh\n";

// Fields stand in the order the brace lists below use, so a new field must go into each of those
// lists too.
struct Expected {
    const char* api;
    const char* evtID;
    const char* userID;
    const char* siteID;
    const char* updateRoot;
    const char* productName;
    const char* productLang;
    const char* userCode;
};

const Expected kFull{"https://events.example/param", "E1", "2", "3", "", "meet", "zh", "123456"};

struct ParseCase {
    const char* label;
    QString code;
    Expected expected;
};

void expectDictionary(const QVariantMap& d, const Expected& e, const char* label) {
    SCOPED_TRACE(label);
    // A key that is absent also reads as an empty string, so the comparisons below can't notice
    // it; the size check does.
    EXPECT_EQ(d.size(), 8);
    EXPECT_EQ(d.value("api").toString(), QString::fromUtf8(e.api));
    EXPECT_EQ(d.value("evtID").toString(), QString::fromUtf8(e.evtID));
    EXPECT_EQ(d.value("userID").toString(), QString::fromUtf8(e.userID));
    EXPECT_EQ(d.value("siteID").toString(), QString::fromUtf8(e.siteID));
    EXPECT_EQ(d.value("updateRoot").toString(), QString::fromUtf8(e.updateRoot));
    EXPECT_EQ(d.value("productName").toString(), QString::fromUtf8(e.productName));
    EXPECT_EQ(d.value("productLang").toString(), QString::fromUtf8(e.productLang));
    EXPECT_EQ(d.value("userCode").toString(), QString::fromUtf8(e.userCode));
}

}  // namespace

TEST(QNURLSchemesUtility, NullOrEmptyCodeGivesNothing) {
    EXPECT_FALSE(QNURLSchemesUtility::testLauncherCode(QString()).has_value());
    EXPECT_FALSE(QNURLSchemesUtility::testLauncherCode(QStringLiteral("")).has_value());
    // Text that is present but holds no keys is still parsed: the result is a dictionary of eight
    // empty strings, not an empty optional.
    const auto garbage = QNURLSchemesUtility::testLauncherCode(QStringLiteral("zz"));
    ASSERT_TRUE(garbage.has_value());
    expectDictionary(*garbage, {"", "", "", "", "", "", "", ""}, "garbage");
}

TEST(QNURLSchemesUtility, ParsesLaunchCodes) {
    const QString params = hex(kIssued);
    const QString user = hex("123456");
    const QString code = params + "-" + user;
    // The parameters and the user code are decoded separately, so the user code survives broken
    // parameters. A missing key empties the values after it: without evtID only api remains,
    // without api none does. A key is found at its first occurrence, even inside another value,
    // and a value runs to the line feed, which is why a carriage return stays in it. A 00 byte
    // ends a parameter value ("E\0X" gives "E") but is skipped in the user code ("12\0" "34" gives
    // "1234").
    const ParseCase cases[] = {
        {"netkorvel prefix", "netkorvel://" + code, kFull},
        {"other prefix", "otherapp://" + code, kFull},
        {"no prefix", code, kFull},
        {"slash tail", "netkorvel://" + code + "/?x=1-99", kFull},
        {"quote tail", "netkorvel://" + code + "\"tail/more", kFull},
        {"no dash", params, {kFull.api, "E1", "2", "3", "", "meet", "zh", ""}},
        {"dash at the end", params + "-", {kFull.api, "E1", "2", "3", "", "meet", "zh", ""}},
        {"no api", hex("evtID=E1\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=m\nproductLang=zh\n") + "-" + user,
         {"", "", "", "", "", "", "", "123456"}},
        {"no evtID", hex("api=https://a/\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=m\nproductLang=zh\n") + "-" + user,
         {"https://a/", "", "", "", "", "", "", "123456"}},
        {"reordered keys",
         hex("productLang=zh\nsiteID=3\nuserID=2\nevtID=E1\napi=https://events.example/param\nproductName=meet\n"
             "updateRoot=\n") + "-" + user,
         kFull},
        {"key inside a value",
         hex("productName=xapi=https://inner/\napi=https://outer/\nevtID=E\nuserID=1\nsiteID=2\nupdateRoot=\n"
             "productLang=zh\n"),
         {"https://inner/", "E", "1", "2", "", "xapi=https://inner/", "zh", ""}},
        {"carriage return kept",
         hex("api=https://a/\r\nevtID=E1\r\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=m\nproductLang=zh\n"),
         {"https://a/\r", "E1\r", "2", "3", "", "m", "zh", ""}},
        // Upper-case digits decode as lower-case ones do.
        {"upper-case hex", "netkorvel://" + params.toUpper() + "-" + user.toUpper(), kFull},
        // The user code's digits decode to no line feed, so the last key has
        // no line end.
        {"missing final line feed",
         hex("api=https://a/\nevtID=E1\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=m\nproductLang=zh") + "-" + user,
         {"https://a/", "E1", "2", "3", "", "m", "", "123456"}},
        {"00 byte in the user code", params + "-" + hex(bytes("12\0" "34")), {kFull.api, "E1", "2", "3", "",
                                                                                     "meet", "zh", "1234"}},
        {"00 byte in a value",
         hex(bytes("api=https://a/\nevtID=E\0X\nuserID=2\nsiteID=3\nupdateRoot=\nproductName=m\nproductLang=zh\n")),
         {"https://a/", "E", "2", "3", "", "m", "zh", ""}},
    };
    for (const ParseCase& c : cases) {
        const auto d = QNURLSchemesUtility::testLauncherCode(c.code);
        // ASSERT, not EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(d.has_value()) << c.label;
        expectDictionary(*d, c.expected, c.label);
    }
}

TEST(QNURLSchemesUtility, ParseParamWithoutSlashesLeavesOutputsAlone) {
    // Each output starts as a different letter, so the joined string below shows whether any of
    // them was touched or swapped.
    std::string raw = "r", api = "a", evt = "e", user = "u", site = "s", root = "o", name = "n", lang = "l",
                code = "c";
    EXPECT_FALSE(parse_param("6170693d", raw, api, evt, user, site, root, name, lang, code));
    EXPECT_EQ(raw + api + evt + user + site + root + name + lang + code, "raeusonlc");

    EXPECT_TRUE(parse_param(("x://" + hex(kIssued) + "-3132").toLatin1().constData(), raw, api, evt, user, site,
                            root, name, lang, code));
    EXPECT_EQ(raw, (hex(kIssued) + "-3132").toStdString());
    EXPECT_EQ(code, "12");
}

TEST(QNURLSchemesUtility, HexDecoders) {
    // The explicit length 4 is needed, since a plain literal would end at the 00 byte. from_num
    // drops that byte and returns three characters.
    EXPECT_EQ(from_hex("4a4A0041"), std::string("JJ\0A", 4));
    EXPECT_EQ(from_num("4a4A0041"), "JJA");
    EXPECT_EQ(from_hex("414"), "A");          // an odd last digit is ignored
    EXPECT_EQ(from_hex("zz41"), std::string("\0A", 2));  // non-digits count as 0
}

class LauncherCodeCache : public nk::test::FirstStateTest {};

TEST_F(LauncherCodeCache, KeepsOnlyTheIds) {
    // isNull rather than isEmpty: nothing stored must read back as a null string.
    EXPECT_TRUE(QNURLSchemesUtility::readLastLauncherCode().isNull());
    QNURLSchemesUtility::cachedLauncherCode(QString());
    QNURLSchemesUtility::cachedLauncherCode(QStringLiteral(""));
    EXPECT_TRUE(QNURLSchemesUtility::readLastLauncherCode().isNull());

    const QString code = "netkorvel://" + hex(kIssued) + "-" + hex("987654321");
    QNURLSchemesUtility::cachedLauncherCode(code);
    const QString stored = QNURLSchemesUtility::readLastLauncherCode();
    EXPECT_FALSE(stored.contains('-'));
    EXPECT_FALSE(stored.contains(hex("987654321")));
    // Decoding first also catches the digits if they were stored in upper case, which the text
    // search above would miss.
    EXPECT_FALSE(QByteArray::fromHex(stored.toLatin1()).contains("987654321"));
    EXPECT_FALSE(QByteArray::fromHex(stored.toLatin1()).contains("events.example"));

    const auto read = QNURLSchemesUtility::testLauncherCode(stored);
    ASSERT_TRUE(read.has_value());
    // The ids are readable although api is empty. As a code without an api key parses to nothing,
    // the stored form has to keep that key with an empty value.
    expectDictionary(*read, {"", "E1", "2", "3", "", "", "", ""}, "cached");

    // Null and empty leave the stored value in place.
    QNURLSchemesUtility::cachedLauncherCode(QString());
    EXPECT_EQ(QNURLSchemesUtility::readLastLauncherCode(), stored);
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(nk::launchkeys::kCachedLauncherCode), stored);
}

TEST_F(LauncherCodeCache, EngineLaunchCodeIsStoredWithoutItsToken) {
    QProcess meetingd;
    meetingd.start(QStringLiteral(NK_MEETINGD_PATH), {"--launch-code", "demo", QStringLiteral("张三")});
    // False after ten seconds or if the process can't start, so the output is read only from a
    // finished run.
    ASSERT_TRUE(meetingd.waitForFinished(10000));
    const QString engineCode = QString::fromLatin1(meetingd.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(engineCode.isEmpty());
    const QList<QByteArray> lines = QByteArray::fromHex(engineCode.toLatin1()).split('\n');
    ASSERT_EQ(lines.size(), 6);
    const QByteArray token = lines.last();
    // An empty token would be found in any text and make the contains checks below meaningless.
    ASSERT_FALSE(token.isEmpty());

    // An earlier meeting's ids are replaced by empty ones.
    QNURLSchemesUtility::cachedLauncherCode(hex(kIssued) + "-31");
    QNURLSchemesUtility::cachedLauncherCode(engineCode);
    const QString stored = QNURLSchemesUtility::readLastLauncherCode();
    EXPECT_NE(stored, engineCode);
    EXPECT_FALSE(stored.contains(QString::fromLatin1(token.toHex())));
    EXPECT_FALSE(QByteArray::fromHex(stored.toLatin1()).contains(token));
    const auto read = QNURLSchemesUtility::testLauncherCode(stored);
    ASSERT_TRUE(read.has_value());
    expectDictionary(*read, {"", "", "", "", "", "", "", ""}, "engine code");
}
