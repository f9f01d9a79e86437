#pragma once
// The launch code a web page hands to the client ("netkorvel://" URL, the
// "launchCode" environment variable or a process argument): the lowercase
// hex of UTF-8 "key=value\n" lines, a "-", and the hex of the user code.
// Pure parsing apart from the cache, which uses nk::UserDefaults; any thread.

#include <QString>
#include <QVariantMap>
#include <optional>
#include <string>

class QNURLSchemesUtility {
public:
    // Nothing for a null or empty code; otherwise always the eight string
    // entries "api", "evtID", "userID", "siteID", "userCode", "updateRoot",
    // "productName" and "productLang", empty for what the code lacks. It
    // does not tell whether the code was well formed.
    static std::optional<QVariantMap> testLauncherCode(const QString& code);
    // The code's entries when a join can start from it: "api", "evtID",
    // "userID" and "siteID" are all there; nothing otherwise.
    static std::optional<QVariantMap> joinableLauncherCode(const QString& code);

    // The cache of the last join's launch code. What is stored is a launch
    // text rebuilt from the code's "evtID", "siteID" and "userID" alone (no
    // user code, no engine token), which testLauncherCode reads back. A null
    // or empty code leaves the stored value in place.
    static void cachedLauncherCode(const QString& code);
    // The stored text, or a null string when none is stored.
    static QString readLastLauncherCode();

    // A launch text (no prefix, no user code) carrying the given ids.
    static QString launchTextWithIds(const QString& evtID, const QString& siteID, const QString& userID);
};

// url: a launch code with its prefix. Outputs, in order: the launch text, the
// values of "api=", "evtID=", "userID=", "siteID=", "updateRoot=",
// "productName=", "productLang=", and the user code. True when all seven keys
// were found; an output not reached keeps what it held.
bool parse_param(const char* url, std::string& raw, std::string& api, std::string& evtID, std::string& userID,
                 std::string& siteID, std::string& updateRoot, std::string& productName, std::string& productLang,
                 std::string& userCode);

// Hex digit pairs to bytes (an odd last digit is ignored; a character that is
// not a hex digit counts as 0; upper- and lower-case digits decode alike).
// from_num drops 00 bytes, from_hex keeps them.
std::string from_hex(const std::string& text);
std::string from_num(const std::string& text);
