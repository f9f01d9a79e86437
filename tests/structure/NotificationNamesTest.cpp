// The notification names: every layer keeps the names it posts in its own
// names header (src/<layer>/...NotificationNames.h, found by globbing every
// layer folder), each text in exactly one header; a name a lower layer
// observes but a higher one posts lives in the lower header under
// "// Posted by <layer>:". The sources name them only through those headers.
// A name observed that nothing posts fails; a name posted that nothing
// observes yet is fine (its window may still be coming), and so is a name
// whose poster is a layer the README marks [coming].
//
// Reading the code: a reference to a header constant (`Namespace::name`,
// aliases resolved) observes when the nearest call around it, through
// string wrappers such as QString::fromLatin1, is named like "observe"
// (addObserver, removeObserver, a local observe helper) or when its line
// tests a notification's `.name`; any other reference posts.

#include "SourceTree.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

struct Name {
    QString text;
    QString header;  // the file that holds its text
    QString layer;   // the header's layer
    QString poster;  // the layer that posts it
};

struct Names {
    QMap<QString, Name> byKey;          // "Namespace::name" of the text's own entry
    QMap<QString, QString> keyOf;       // any "Namespace::name" (aliases too) to its key
    QSet<QString> namespaces;
    QSet<QString> otherMembers;  // "Namespace::member" of the headers' tables and types
    QStringList problems;
};

QString layerOfFile(const QString& path) { return path.section(u'/', 1, 1); }

bool isNamesHeader(const QString& path) { return path.endsWith(QLatin1String("NotificationNames.h")); }

Names readHeaders() {
    Names names;
    static const QRegularExpression ns(QStringLiteral("^\\s*namespace\\s+([A-Za-z_][\\w:]*)\\s*\\{"));
    static const QRegularExpression entry(QStringLiteral(
        "^\\s*inline\\s+constexpr\\s+(?:const\\s+)?char\\s+(\\w+)\\s*\\[\\]\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*;"));
    static const QRegularExpression alias(
        QStringLiteral("^\\s*inline\\s+constexpr\\s+const\\s+auto\\s*&\\s*(\\w+)\\s*=\\s*([A-Za-z_][\\w:]*)\\s*;"));
    static const QRegularExpression member(
        QStringLiteral("^\\s*(?:struct\\s+(\\w+)|inline\\s+constexpr\\s+[\\w:]+\\s+(\\w+)\\s*(?:\\[|=))"));
    static const QRegularExpression marker(QStringLiteral("^\\s*//\\s*Posted by (\\w+):\\s*$"));
    QList<std::pair<QString, QString>> aliases;  // (alias key, target as written)
    QMap<QString, QString> aliasNamespace;
    for (const QString& layer : layerNames()) {
        for (const QString& path : cppFiles(QStringLiteral("src/") + layer)) {
            if (!isNamesHeader(path)) continue;
            QString current;
            QString poster = layer;
            const QStringList lines = readText(path).split(u'\n');
            for (int i = 0; i < lines.size(); ++i) {
                const QString& line = lines[i];
                if (auto m = ns.match(line); m.hasMatch()) {
                    current = m.captured(1);
                    names.namespaces.insert(current);
                    poster = layer;
                } else if (auto m = marker.match(line); m.hasMatch()) {
                    poster = m.captured(1);
                } else if (auto m = entry.match(line); m.hasMatch()) {
                    const QString key = current + QStringLiteral("::") + m.captured(1);
                    for (const Name& other : names.byKey)
                        if (other.text == m.captured(2))
                            names.problems << QStringLiteral("%1:%2: \"%3\" is already declared in %4")
                                                  .arg(path).arg(i + 1).arg(m.captured(2), other.header);
                    names.byKey.insert(key, Name{m.captured(2), path, layer, poster});
                    names.keyOf.insert(key, key);
                } else if (auto m = alias.match(line); m.hasMatch()) {
                    const QString key = current + QStringLiteral("::") + m.captured(1);
                    aliases << std::make_pair(key, m.captured(2));
                    aliasNamespace.insert(key, current);
                } else if (auto m = member.match(line); m.hasMatch()) {
                    names.otherMembers.insert(current + QStringLiteral("::") + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
                }
            }
        }
    }
    for (const auto& [key, target] : aliases) {
        const QString qualified = target.contains(QLatin1String("::")) ? target : aliasNamespace[key] + "::" + target;
        if (names.keyOf.contains(qualified)) names.keyOf.insert(key, names.keyOf[qualified]);
        else names.problems << QStringLiteral("%1 names %2, which no names header declares").arg(key, target);
    }
    return names;
}

enum class Use { Observe, Post };

// How the reference at `at` uses its name (see the top of the file).
Use useAt(const QString& code, qsizetype at) {
    const qsizetype lineStart = code.lastIndexOf(u'\n', at) + 1;
    qsizetype lineEnd = code.indexOf(u'\n', at);
    if (lineEnd < 0) lineEnd = code.size();
    static const QRegularExpression testsName(QStringLiteral("\\.name\\b"));
    if (testsName.match(code.mid(lineStart, lineEnd - lineStart)).hasMatch()) return Use::Observe;
    static const QSet<QString> wrappers = {
        QStringLiteral("fromLatin1"), QStringLiteral("fromUtf8"),     QStringLiteral("QLatin1String"),
        QStringLiteral("QString"),    QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1StringView"),
        QStringLiteral("QByteArray")};
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = code[i];
        if (c == u')' || c == u']') ++depth;
        else if (c == u'}') ++depth;
        else if (c == u'(' || c == u'[' || c == u'{') {
            if (depth > 0) {
                --depth;
                continue;
            }
            if (c != u'(') return Use::Post;  // a braced list or a subscript: a table of names
            qsizetype end = i;
            while (end > 0 && code[end - 1].isSpace()) --end;
            qsizetype start = end;
            while (start > 0 && (code[start - 1].isLetterOrNumber() || code[start - 1] == u'_')) --start;
            const QString callee = code.mid(start, end - start);
            if (callee.contains(QLatin1String("bserve"), Qt::CaseInsensitive)) return Use::Observe;
            if (!wrappers.contains(callee)) return Use::Post;
        } else if (depth == 0 && c == u';') {
            return Use::Post;
        }
    }
    return Use::Post;
}

struct Reference {
    QString key;
    QString file;
    int line;
    Use use;
};

QString nameAlternatives(const QSet<QString>& namespaces) {
    QStringList escaped;
    for (const QString& ns : namespaces) escaped << QRegularExpression::escape(ns);
    return escaped.join(u'|');
}

}  // namespace

// The reading of a use, on the forms the sources take.
TEST(NotificationNames, ReadsHowEachFormUsesItsName) {
    const struct {
        const char* code;
        Use use;
    } cases[] = {
        {"center.addObserver(QString::fromLatin1(N::a), this, [this](const nk::Notification&) {});", Use::Observe},
        {"center.removeObserver(this, QLatin1String(N::a));", Use::Observe},
        {"observe(N::a, &Login::didLeave);", Use::Observe},
        {"if (n.name == QLatin1String(N::a)) return;", Use::Observe},
        {"post(QString::fromLatin1(N::a), {{QStringLiteral(\"userID\"), id}});", Use::Post},
        {"queueEvent([](Center* c) { return QVariantMap(); }, QString::fromLatin1(N::a));", Use::Post},
        {"post(ok ? N::b : N::a, payload);", Use::Post},
        {"const Row rows[] = {{\"x\", N::a}};", Use::Post},
        {"x = 1; name = N::a;", Use::Post},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(useAt(code, code.indexOf(QLatin1String("N::a"))), c.use) << c.code;
    }
}

TEST(NotificationNames, EveryObservedNameIsPostedAndNamesLiveOnlyInTheirHeaders) {
    ASSERT_GE(layerNames().size(), 5) << "the README's layer list was not found";
    const Names names = readHeaders();
    for (const QString& p : names.problems) ADD_FAILURE() << p.toStdString();
    ASSERT_GE(names.byKey.size(), 50) << "the names headers were not found";

    QSet<QString> texts;
    for (const Name& n : names.byKey) texts.insert(n.text);
    const QRegularExpression reference(QStringLiteral("\\b(%1)::(\\w+)\\b").arg(nameAlternatives(names.namespaces)));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression literalName(QStringLiteral(
        "\\b(addObserver|post|postNotification\\w*)\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1|"
        "QString::fromUtf8|QString)\\s*\\(\\s*)?\"([^\"]*)\""));

    QList<Reference> references;
    for (const QString& layer : layerNames()) {
        for (const QString& path : cppFiles(QStringLiteral("src/") + layer)) {
            if (isNamesHeader(path)) continue;
            const QString code = blankComments(readText(path));
            for (auto it = literal.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                EXPECT_FALSE(texts.contains(m.captured(1)))
                    << path.toStdString() << ":" << lineAt(code, m.capturedStart()) << ": the name \""
                    << m.captured(1).toStdString() << "\" is spelled out instead of taken from its names header";
            }
            for (auto it = literalName.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                ADD_FAILURE() << path.toStdString() << ":" << lineAt(code, m.capturedStart()) << ": "
                              << m.captured(1).toStdString() << " of the literal name \"" << m.captured(2).toStdString()
                              << "\": declare it in the layer's names header";
            }
            for (auto it = reference.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                const QString written = m.captured(1) + QStringLiteral("::") + m.captured(2);
                if (!names.keyOf.contains(written)) {
                    if (names.otherMembers.contains(written)) continue;  // a table or a type of the header
                    ADD_FAILURE() << path.toStdString() << ":" << lineAt(code, m.capturedStart()) << ": " << written.toStdString()
                                  << " is in no names header";
                    continue;
                }
                references << Reference{names.keyOf[written], path, lineAt(code, m.capturedStart()), useAt(code, m.capturedStart())};
            }
        }
    }

    // Observed: read from the code, and every name a header keeps for a poster above it.
    QMap<QString, QString> observedAt;
    for (const Reference& r : references)
        if (r.use == Use::Observe) observedAt.insert(r.key, QStringLiteral("%1:%2").arg(r.file).arg(r.line));
    for (auto it = names.byKey.cbegin(); it != names.byKey.cend(); ++it)
        if (it->poster != it->layer && !observedAt.contains(it.key())) observedAt.insert(it.key(), it->header);
    EXPECT_GE(observedAt.size(), 10) << "the observers were not found";

    // Names observed before the one object that posts them is built, inside
    // a layer that is: each entry names its poster. A listed name that is
    // posted fails, so the list only shrinks.
    const QMap<QString, QString> awaitingPoster = {
        {QStringLiteral("notification.toolbaritem.anno.touchup.inside2"),
         QStringLiteral("the multi-view area's annotation toolbar (src/meeting/multiview)")},
        {QStringLiteral("penSelectView_didMouseExited:"), QStringLiteral("the documents pane's pen options pop-over")},
        {QStringLiteral("penSelectView_lineItemButtonPressed:"), QStringLiteral("the documents pane's pen options pop-over")},
        {QStringLiteral("penSelectView_colorItemButtonPressed:"), QStringLiteral("the documents pane's pen options pop-over")},
        {QStringLiteral("penSelectView_menuItemCommonSelector:"), QStringLiteral("the documents pane's pen options pop-over")},
    };

    const QStringList layers = layerNames();
    for (auto it = observedAt.cbegin(); it != observedAt.cend(); ++it) {
        const Name& name = names.byKey[it.key()];
        EXPECT_TRUE(layers.contains(name.poster)) << name.header.toStdString() << ": \"" << name.text.toStdString()
                                                  << "\" is posted by " << name.poster.toStdString() << ", no layer";
        if (isComing(name.poster)) continue;  // its poster is not built yet
        bool posted = false;
        for (const Reference& r : references)
            posted |= r.key == it.key() && r.use == Use::Post && layerOfFile(r.file) == name.poster;
        if (awaitingPoster.contains(name.text)) {
            EXPECT_FALSE(posted) << "\"" << name.text.toStdString() << "\" is posted now ("
                                 << awaitingPoster.value(name.text).toStdString() << "): take it off the list";
            continue;
        }
        EXPECT_TRUE(posted) << it.value().toStdString() << " observes \"" << name.text.toStdString() << "\" ("
                            << it.key().toStdString() << "), which nothing in src/" << name.poster.toStdString()
                            << " posts";
    }
}
