/*
 * Gives the structure tests their view of the source tree: layers and levels parsed from the
 * README's prose, sorted file lists, and file texts with comments blanked. Paths go in and come
 * out relative to sourceDir(), so what cppFiles returns can be handed straight to readText.
 * Nothing is cached: layerNames and isComing parse the README afresh through layerOrder. Failed
 * reads and missing README phrases give empty results, not errors, which is why callers check
 * minimum counts.
 */
#include "SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace nk::structure {

QString sourceDir() { return QStringLiteral(NK_SOURCE_DIR); }

QList<Layer> layerOrder() {
    QFile readme(sourceDir() + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    // simplified() folds line breaks into single spaces, so the phrase is found however the README
    // wraps it.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype start = text.indexOf(QStringLiteral("links only the layers below it ("));
    if (start < 0) return {};
    const qsizetype end = text.indexOf(u')', start);
    QList<Layer> layers;
    static const QRegularExpression name(QStringLiteral("`([a-z]+)`( \\[coming\\])?"));
    auto it = name.globalMatch(text.mid(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        // "`core`, `chat` [coming]" gives {core, false} and {chat, true}; the order of the README
        // is kept.
        layers << Layer{m.captured(1), !m.captured(2).isEmpty()};
    }
    return layers;
}

QStringList layerNames() {
    QStringList names;
    for (const Layer& layer : layerOrder()) names << layer.name;
    return names;
}

// Semicolons separate levels and backquoted names fill them: "(`a`, `b`; `c`)" gives {{a, b},
// {c}}. A part without such a name adds no level.
QList<QStringList> meetingLevels() {
    const QString text = readText(QStringLiteral("README.md")).simplified();
    const qsizetype start = text.indexOf(QStringLiteral("its subfolders stand in levels from the top ("));
    if (start < 0) return {};
    const qsizetype open = text.indexOf(u'(', start);
    const qsizetype close = text.indexOf(u')', open);
    QList<QStringList> levels;
    static const QRegularExpression name(QStringLiteral("`([a-z]+)`"));
    for (const QString& part : text.mid(open + 1, close - open - 1).split(u';')) {
        QStringList level;
        for (auto it = name.globalMatch(part); it.hasNext();) level << it.next().captured(1);
        if (!level.isEmpty()) levels << level;
    }
    return levels;
}

// A name that is no layer also gives false.
bool isComing(const QString& layer) {
    for (const Layer& l : layerOrder())
        if (l.name == layer) return l.coming;
    return false;
}

QStringList cppFiles(const QString& folder) {
    QStringList out;
    const QDir top(sourceDir());
    QDirIterator files(sourceDir() + u'/' + folder,
                       {QStringLiteral("*.h"), QStringLiteral("*.hpp"), QStringLiteral("*.inc"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) out << top.relativeFilePath(files.next());
    // QDirIterator promises no order; sorting keeps reports the same from run to run.
    out.sort();
    return out;
}

QString readText(const QString& relativePath) {
    QFile f(sourceDir() + u'/' + relativePath);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

namespace {

// Whether the token that ends just before `at` is a number (0x1'F, 1'000).
bool startsWithDigit(const QString& text, qsizetype at) {
    // Walks back over the whole token: in 0x1'F it starts at 0, a number, but in u'x' at u, so
    // that quote opens a literal.
    qsizetype start = at;
    while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == u'\'')) --start;
    return start < at && text[start].isDigit();
}

}  // namespace

// Keeps length and newlines, so an offset in the result fits the original and lineAt gives the
// true line. Literals are skipped whole, so "//" inside a string stays.
QString blankComments(const QString& text) {
    QString out = text;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to && i < n; ++i)
            if (out[i] != u'\n') out[i] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            qsizetype end = text.indexOf(u'\n', i);
            if (end < 0) end = n;
            blank(i, end);
            i = end;
        } else if (c == u'/' && next == u'*') {
            qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == u'R' && next == u'"' && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == u'_'))) {
            // R"delim( ... )delim"
            const qsizetype open = text.indexOf(u'(', i + 2);
            if (open < 0) break;
            // For R"x(a)x" the closer is )x", so quotes and backslashes inside the raw string end
            // nothing.
            const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = text.indexOf(close, open);
            i = end < 0 ? n : end + close.size();
        } else if (c == u'\'' && startsWithDigit(text, i)) {
            ++i;  // a digit separator (1'000), not a character literal
        } else if (c == u'"' || c == u'\'') {
            // A backslash skips the character after it, so \" does not close the literal. A
            // newline does end it, which keeps a stray quote from swallowing later lines.
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != u'\n') j += text[j] == u'\\' ? 2 : 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

int lineAt(const QString& text, qsizetype offset) { return int(QStringView(text).left(offset).count(u'\n')) + 1; }

}  // namespace nk::structure
