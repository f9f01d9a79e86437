// The URL-scheme launch-code parser on arbitrary text, and the cache that
// rebuilds a launch text from its ids: what the cache stores must parse back
// to the same ids.

#include "launchcode/QNURLSchemesUtility.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string raw, api, evtID, userID, siteID, updateRoot, productName, productLang, userCode;
    (void)parse_param(bytes.c_str(), raw, api, evtID, userID, siteID, updateRoot, productName, productLang, userCode);
    (void)from_hex(bytes);
    (void)from_num(bytes);

    const QString code = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const auto parsed = QNURLSchemesUtility::testLauncherCode(code);
    if (!parsed) return 0;
    const QString evt = parsed->value(QStringLiteral("evtID")).toString();
    const QString site = parsed->value(QStringLiteral("siteID")).toString();
    const QString user = parsed->value(QStringLiteral("userID")).toString();
    // The rebuilt text must read back as the ids it was made of. Keys are
    // found anywhere in the text, so an id holding the key of a later line
    // ("userID=" inside evtID) reads differently; only such ids are spared.
    const auto holds = [](const QString& id, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (id.contains(QLatin1String(key))) return true;
        return false;
    };
    if (holds(evt, {"userID=", "siteID="}) || holds(user, {"siteID="})) return 0;
    const auto back = QNURLSchemesUtility::testLauncherCode(QNURLSchemesUtility::launchTextWithIds(evt, site, user));
    if (!back || back->value(QStringLiteral("evtID")).toString() != evt ||
        back->value(QStringLiteral("siteID")).toString() != site ||
        back->value(QStringLiteral("userID")).toString() != user ||
        !back->value(QStringLiteral("userCode")).toString().isEmpty())
        std::abort();
    return 0;
}
