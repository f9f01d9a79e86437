/*
 * Decodes launch codes, which are hex-coded lines of key=value text, into a map of fields, and
 * writes a reduced code back to the user defaults. Parsing is lenient: testLauncherCode() returns
 * whatever fields were found, and joinableLauncherCode() adds the check that the four needed for a
 * join are present. The saved code passes through the same parser when read again, so writer and
 * parser must agree on key names, line ends and order.
 */
#include "QNURLSchemesUtility.h"

#include "LaunchCodeDefaultsKeys.h"
#include "platform/UserDefaults.h"
#include "util/StringBridge.h"

#include <array>

namespace {

// Any other character counts as 0, so decoding has no failure path and bad input just yields other
// bytes.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Two digits make one byte: 6170 gives 16*6+1 = 97 and 16*7+0 = 112, the text ap. A last digit
// without a partner is ignored. KeepNul decides whether zero bytes stay in the result.
template <bool KeepNul>
std::string decodePairs(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const char byte = static_cast<char>(16 * digitValue(text[i]) + digitValue(text[i + 1]));
        if (KeepNul || byte != '\0') out.push_back(byte);
    }
    return out;
}

std::string toHex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

}  // namespace

std::string from_hex(const std::string& text) { return decodePairs<true>(text); }

std::string from_num(const std::string& text) { return decodePairs<false>(text); }

// Returns true only when all seven keys are found, each with its line feed. On false, the outputs
// of keys before the failing one stay set, and callers rely on that. The user code and raw text
// are filled before the keys are looked at.
bool parse_param(const char* url, std::string& raw, std::string& api, std::string& evtID, std::string& userID,
                 std::string& siteID, std::string& updateRoot, std::string& productName, std::string& productLang,
                 std::string& userCode) {
    if (!url) return false;
    std::string s(url);
    const std::size_t slashes = s.find("//");
    if (slashes == std::string::npos) return false;
    s = s.substr(slashes + 2);
    // This and the next cut leave the text up to the first quote or slash, whichever comes
    // earlier.
    if (const std::size_t quote = s.find('"'); quote != std::string::npos) s.resize(quote);
    if (const std::size_t slash = s.find('/'); slash != std::string::npos) s.resize(slash);

    std::string userCodeHex;
    // A dash with nothing after it leaves the user code empty.
    if (const std::size_t dash = s.find('-'); dash != std::string::npos && dash + 1 < s.size())
        userCodeHex = s.substr(dash + 1);
    userCode = from_num(userCodeHex);
    // Taken after the cuts but before decoding, so it still holds the dash and the user code.
    raw = s;

    // The whole launch text is decoded, "-" and user code included: what
    // they decode to follows the last line of the parameter text.
    const std::string text = from_hex(s);
    struct Key {
        const char* name;
        std::string* output;
    };
    // This order decides which fields survive an incomplete text, so the ids stand before the
    // update and product keys.
    const std::array<Key, 7> keys{{{"api=", &api},
                                   {"evtID=", &evtID},
                                   {"userID=", &userID},
                                   {"siteID=", &siteID},
                                   {"updateRoot=", &updateRoot},
                                   {"productName=", &productName},
                                   {"productLang=", &productLang}}};
    for (const Key& key : keys) {
        // Each search starts at the beginning, so the lines of the text may come in any order.
        const std::size_t p = text.find(key.name);
        if (p == std::string::npos) return false;
        const std::size_t e = text.find('\n', p);
        if (e == std::string::npos) return false;
        // For evtID=42 at position 0, the line feed is at 8 and the value starts at 6, leaving two
        // characters.
        const std::size_t start = p + std::char_traits<char>::length(key.name);
        *key.output = text.substr(start, e - start);
    }
    return true;
}

std::optional<QVariantMap> QNURLSchemesUtility::joinableLauncherCode(const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    std::optional<QVariantMap> values = testLauncherCode(code);
    if (!values) return std::nullopt;
    // A parsed map alone proves nothing, as even an unreadable code yields one with empty values.
    // A text from launchTextWithIds() fails here because its api is empty.
    for (const char* key : {"api", "evtID", "userID", "siteID"})
        if (values->value(QString::fromLatin1(key)).toString().isEmpty()) return std::nullopt;
    return values;
}

std::optional<QVariantMap> QNURLSchemesUtility::testLauncherCode(const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    std::string bytes = code.toStdString();
    // The parser looks for the double slash, so a bare code gets a scheme in front; the scheme
    // itself is cut off there and not compared.
    if (bytes.find("://") == std::string::npos) bytes = "netkorvel://" + bytes;

    std::string raw, api, evtID, userID, siteID, updateRoot, productName, productLang, userCode;
    // The result is ignored on purpose: a text from launchTextWithIds() has no updateRoot, so
    // parsing returns false although its ids are already filled.
    parse_param(bytes.c_str(), raw, api, evtID, userID, siteID, updateRoot, productName, productLang, userCode);

    return QVariantMap{{QStringLiteral("api"), platformString(api)},
                       {QStringLiteral("evtID"), platformString(evtID)},
                       {QStringLiteral("userID"), platformString(userID)},
                       {QStringLiteral("siteID"), platformString(siteID)},
                       {QStringLiteral("userCode"), platformString(userCode)},
                       {QStringLiteral("updateRoot"), platformString(updateRoot)},
                       {QStringLiteral("productName"), platformString(productName)},
                       {QStringLiteral("productLang"), platformString(productLang)}};
}

// The parameters take the site before the user, while the text has the user first; both are
// strings, so a swapped call would compile. Each line, the last included, needs its line feed for
// the parser to accept it.
QString QNURLSchemesUtility::launchTextWithIds(const QString& evtID, const QString& siteID, const QString& userID) {
    // "api=" comes first since the parser stops at the first missing key.
    const QByteArray text = "api=\nevtID=" + evtID.toUtf8() + "\nuserID=" + userID.toUtf8() + "\nsiteID=" +
                            siteID.toUtf8() + "\n";
    return QString::fromStdString(toHex(text));
}

void QNURLSchemesUtility::cachedLauncherCode(const QString& code) {
    if (code.isEmpty()) return;
    // The code itself holds a secret (the user code, or an engine code's
    // relay token): only the ids the readers need are kept.
    const std::optional<QVariantMap> parsed = testLauncherCode(code);
    const QVariantMap values = parsed.value_or(QVariantMap{});
    // A code that could not be read still replaces the saved one, with empty ids.
    const QString text = launchTextWithIds(values.value(QStringLiteral("evtID")).toString(),
                                           values.value(QStringLiteral("siteID")).toString(),
                                           values.value(QStringLiteral("userID")).toString());
    nk::UserDefaults::standard().setString(QString::fromLatin1(nk::launchkeys::kCachedLauncherCode), text);
}

QString QNURLSchemesUtility::readLastLauncherCode() {
    auto& defaults = nk::UserDefaults::standard();
    const QString key = QString::fromLatin1(nk::launchkeys::kCachedLauncherCode);
    // A null string means nothing was saved; a saved text is never empty, since it holds the key
    // names even without ids.
    if (!defaults.contains(key)) return QString();
    return defaults.stringForKey(key);
}
