/*
 * Checks the escaping of text that is to stand between the quotes of a JSON string. A table gives
 * the expected bytes for the get form and the set form, which differ there just for the solidus,
 * and a round trip through Qt's parser then shows that both forms read back as the original text.
 */
#include "util/QNJSONStringFix.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char* label;
    QString text;
    std::string get;  // stringGetByJSON
    std::string set;  // stringSetToJSON
};

std::vector<EscapeCase> cases() {
    return {
        {"quote", QStringLiteral("a\"b"), "a\\\"b", "a\\\"b"},
        {"solidus tells them apart", QStringLiteral("a/b"), "a/b", "a\\/b"},
        {"tab lf cr", QStringLiteral("\t\n\r"), "\\t\\n\\r", "\\t\\n\\r"},
        {"backspace form feed", QStringLiteral("\b\f"), "\\b\\f", "\\b\\f"},
        {"backslash", QStringLiteral("\\"), "\\\\", "\\\\"},
        {"escaped again", QStringLiteral("\\n\\\""), "\\\\n\\\\\\\"", "\\\\n\\\\\\\""},
        {"other controls", QString::fromUtf8("\x01\x1f\x0b", 3), "\\u0001\\u001f\\u000b", "\\u0001\\u001f\\u000b"},
        {"nul", QString(QChar(0)), "\\u0000", "\\u0000"},
        {"delete is copied", QStringLiteral("\x7f"), "\x7f", "\x7f"},
        {"accent and Chinese", QStringLiteral("é温"), "\xC3\xA9\xE6\xB8\xA9", "\xC3\xA9\xE6\xB8\xA9"},
        {"emoji whole", QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"unpaired surrogate", QString(QChar(0xDC00)), "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"no quotes added", QStringLiteral("plain"), "plain", "plain"},
    };
}

}  // namespace

TEST(QNJSONStringFix, EscapeTable) {
    for (const EscapeCase& c : cases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(QNJSONStringFix::stringGetByJSON(c.text), c.get);
        EXPECT_EQ(QNJSONStringFix::stringSetToJSON(c.text), c.set);
        EXPECT_EQ(QNJSONStringFix::fixStringGetByJSON(c.text), QString::fromStdString(c.get));
        // The QString variant of set follows the get column: "a/b" stays as it is here, while
        // stringSetToJSON() escapes the solidus.
        EXPECT_EQ(QNJSONStringFix::fixStringSetToJSON(c.text), QString::fromStdString(c.get));
    }
}

TEST(QNJSONStringFix, NullAndEmpty) {
    for (const QString& text : {QString(), QStringLiteral("")}) {
        EXPECT_EQ(QNJSONStringFix::stringGetByJSON(text), "");
        EXPECT_EQ(QNJSONStringFix::stringSetToJSON(text), "");
        // A null text comes back empty but not null.
        EXPECT_FALSE(QNJSONStringFix::fixStringGetByJSON(text).isNull());
        EXPECT_FALSE(QNJSONStringFix::fixStringSetToJSON(text).isNull());
    }
}

// Every code point below U+0080 and a few beyond, placed in a hand-built body,
// must read back as the same string.
TEST(QNJSONStringFix, BodiesParseBackToTheText) {
    QString all;
    // Starts at U+0000, so the escaping must go by the length of the text and not stop at a zero.
    for (char16_t c = 0; c < 0x80; ++c) all += QChar(c);
    all += QStringLiteral("é温\u2028") + QString::fromUtf8("\xF0\x9F\x98\x80");
    for (bool set : {false, true}) {
        const std::string escaped = set ? QNJSONStringFix::stringSetToJSON(all) : QNJSONStringFix::stringGetByJSON(all);
        // The functions add no quotes, so the body supplies them. A quote or backslash left
        // unescaped would end the string early or change what is read back.
        const QByteArray body = QByteArray("{\"v\":\"") + QByteArray::fromStdString(escaped) + "\"}";
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(doc.object().value("v").toString(), all);
    }
}
