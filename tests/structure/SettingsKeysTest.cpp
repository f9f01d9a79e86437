// The settings keys (user defaults, credential store) and the window
// registry's keys: every layer keeps the keys it uses in its keys headers
// (src/<layer>/...Keys.h), each text in exactly one header (a higher layer
// that needs a lower layer's key names it through an alias), and no call of
// a settings or registry operation spells its key out. A registry key
// ("My...WindowControllerKey") and a dotted settings key ("save.video.fps")
// are distinctive enough that no source outside the headers spells them at
// all; a short key ("userId") may still be a field name of a reply.
//
// Reading the code: a call is one of the operations below with a string
// literal (bare or wrapped in QStringLiteral, QLatin1String, QString,
// QString::fromLatin1 or fromUtf8) as its first argument. The names that
// other classes share (contains, setValue, remove, secret) count only on a
// receiver that names the defaults or the store.

#include "SourceTree.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

bool isKeysHeader(const QString& path) { return path.endsWith(QLatin1String("Keys.h")); }

struct Keys {
    QMap<QString, QString> headerOf;  // key text to the header that declares it
    QStringList problems;
};

Keys readHeaders() {
    Keys keys;
    static const QRegularExpression entry(QStringLiteral(
        "^\\s*inline\\s+constexpr\\s+(?:const\\s+)?char\\s+(\\w+)\\s*\\[\\]\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*;"));
    for (const QString& path : cppFiles(QStringLiteral("src"))) {
        if (!isKeysHeader(path)) continue;
        const QStringList lines = readText(path).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const auto m = entry.match(lines[i]);
            if (!m.hasMatch()) continue;
            const QString text = m.captured(2);
            if (keys.headerOf.contains(text))
                keys.problems << QStringLiteral("%1:%2: \"%3\" is already declared in %4")
                                     .arg(path).arg(i + 1).arg(text, keys.headerOf[text]);
            else
                keys.headerOf.insert(text, path);
        }
    }
    return keys;
}

struct LiteralKey {
    qsizetype offset;
    QString operation;
    QString key;
};

// The settings and registry calls in `code` (comments blanked) whose key is a literal.
QList<LiteralKey> literalKeysAtCalls(const QString& code) {
    static const QRegularExpression call(QStringLiteral(
        "\\b("
        // user defaults, credential store
        "stringForKey|valueForKey|setString|setSecret|removeSecret|loadSecret|contains|setValue|remove|secret|"
        // the window registry
        "getWindowControllerWithKey|hasWindowController|removeWindowControllerWithKey|windowForKey|"
        "viewControllerForKey|contentViewForKey|showWindowForKey|registerWindowController"
        ")\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|QString)"
        "\\s*\\(\\s*)?\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QSet<QString> shared = {QStringLiteral("contains"), QStringLiteral("setValue"), QStringLiteral("remove"),
                                         QStringLiteral("secret")};
    QList<LiteralKey> out;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString operation = m.captured(1);
        if (shared.contains(operation)) {
            // The receiver as written just before the dot: "defaults", "standard()".
            qsizetype end = m.capturedStart(1);
            while (end > 0 && (code[end - 1].isSpace() || code[end - 1] == u'.' || code[end - 1] == u'>' ||
                               code[end - 1] == u'-'))
                --end;
            const QString before = code.mid(std::max<qsizetype>(0, end - 40), end - std::max<qsizetype>(0, end - 40));
            static const QRegularExpression settingsName(QStringLiteral("(?:[Dd]efaults|[Ss]tore|[Cc]redentials)\\w*$"));
            const bool onSettings = before.endsWith(QLatin1String("standard()")) || settingsName.match(before).hasMatch();
            if (!onSettings) continue;
        }
        out << LiteralKey{m.capturedStart(), operation, m.captured(2)};
    }
    return out;
}

// Whether a key text is one no source outside the headers may spell.
bool isDistinctive(const QString& key) {
    return key.endsWith(QLatin1String("WindowControllerKey")) || (key.contains(u'.') && !key.contains(u' '));
}

}  // namespace

// The reading of a call, on the forms the sources take.
TEST(SettingsKeys, ReadsTheLiteralKeyOfACall) {
    const struct {
        const char* code;
        const char* key;  // null: no literal key at a call
    } cases[] = {
        {"defaults.stringForKey(QStringLiteral(\"save.video.fps\")).toInt();", "save.video.fps"},
        {"nk::UserDefaults::standard().contains(QStringLiteral(\"help.guideURL\"))", "help.guideURL"},
        {"m_defaults->remove(QLatin1String(\"ServerIP\"));", "ServerIP"},
        {"defaults.setString(\"loginUserName\", name);", "loginUserName"},
        {"nk::CredentialStore::standard().setSecret(QString::fromLatin1(\"loginPassword\"), p);", "loginPassword"},
        {"dispatch->hasWindowController(QStringLiteral(\"MyCameraWindowControllerKey\"))", "MyCameraWindowControllerKey"},
        {"QWidget* w = windowForKey(\n        QStringLiteral(\"MyLoginWindowControllerKey\"));", "MyLoginWindowControllerKey"},
        {"defaults.setString(nk::centerkeys::kServerIP, QStringLiteral(\"127.0.0.1\"));", nullptr},
        {"defaults.stringForKey(key(nk::appkeys::kOldDefaultServerIP));", nullptr},
        {"if (names.contains(QStringLiteral(\"save.video.fps\"))) return;", nullptr},
        {"payload.remove(QStringLiteral(\"userId\"));", nullptr},
        {"settings.setValue(QStringLiteral(\"geometry\"), g);", nullptr},
    };
    for (const auto& c : cases) {
        const QList<LiteralKey> found = literalKeysAtCalls(blankComments(QString::fromLatin1(c.code)));
        if (!c.key) {
            EXPECT_TRUE(found.isEmpty()) << c.code;
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.code;
        EXPECT_EQ(found[0].key, QString::fromLatin1(c.key)) << c.code;
    }
    EXPECT_TRUE(isDistinctive(QStringLiteral("MyChatWindowControllerKey")));
    EXPECT_TRUE(isDistinctive(QStringLiteral("save.video.fps")));
    EXPECT_FALSE(isDistinctive(QStringLiteral("userId")));
    EXPECT_FALSE(isDistinctive(QStringLiteral("a sentence. Another")));
}

TEST(SettingsKeys, EveryKeyIsDeclaredOnceAndNoCallSpellsItsKey) {
    const Keys keys = readHeaders();
    for (const QString& p : keys.problems) ADD_FAILURE() << p.toStdString();
    ASSERT_GE(keys.headerOf.size(), 60) << "the keys headers were not found";

    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    int files = 0;
    for (const QString& path : cppFiles(QStringLiteral("src"))) {
        if (isKeysHeader(path)) continue;
        ++files;
        const QString code = blankComments(readText(path));
        for (const LiteralKey& k : literalKeysAtCalls(code))
            ADD_FAILURE() << path.toStdString() << ":" << lineAt(code, k.offset) << ": " << k.operation.toStdString()
                          << " of the literal key \"" << k.key.toStdString() << "\": declare it in the layer's keys header";
        for (auto it = literal.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            const QString text = m.captured(1);
            if (!keys.headerOf.contains(text) || !isDistinctive(text)) continue;
            ADD_FAILURE() << path.toStdString() << ":" << lineAt(code, m.capturedStart()) << ": the key \""
                          << text.toStdString() << "\" is spelled out instead of taken from "
                          << keys.headerOf[text].toStdString();
        }
    }
    EXPECT_GT(files, 500);
}
