// The layers of src/ include only layers below them, in the order the
// contributors' README gives, and no layer below src/ui includes QtWidgets;
// the meeting service (server/) includes only what the README allows it.
// The build's target links catch most of this; an include of a header-only
// part of a higher layer they do not, and the README's order is checked
// against the folders as well. Includes are read from every C++ file (.h,
// .hpp, .inc, .cpp), relative ones ("../center/X.h") resolved as the
// compiler does: beside the including file first, then from src/.

#include "SourceTree.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

QSet<QString> widgetHeaders() {
    QSet<QString> names;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString& file : dir.entryList(QDir::Files)) names.insert(file);
    return names;
}

struct Include {
    QString file;  // relative to the source tree
    int line;
    QString target;  // as written
    bool quoted;
};

QList<Include> includesOf(const QString& folder) {
    QList<Include> out;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    for (const QString& path : cppFiles(folder)) {
        const QStringList lines = blankComments(readText(path)).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const auto m = include.match(lines[i]);
            if (m.hasMatch()) out << Include{path, i + 1, m.captured(2), m.captured(1) == QLatin1String("\"")};
        }
    }
    return out;
}

// The include as a path relative to the source tree: a quoted include
// beside its file when it starts with "." or exists there, else below src/.
QString resolve(const Include& inc, bool (*exists)(const QString&)) {
    if (inc.quoted) {
        const QString beside = QDir::cleanPath(QFileInfo(inc.file).path() + u'/' + inc.target);
        if (inc.target.startsWith(u'.') || exists(beside)) return beside;
    }
    return QDir::cleanPath(QStringLiteral("src/") + inc.target);
}

bool existsInTree(const QString& path) { return QFileInfo::exists(sourceDir() + u'/' + path); }

// The layer a resolved include lands in: -1 outside src/'s layers.
int layerRank(const QString& resolved, const QStringList& layers) {
    if (!resolved.startsWith(QLatin1String("src/"))) return -1;
    return int(layers.indexOf(resolved.section(u'/', 1, 1)));
}

// What the README allows server/: the backticked paths after "may include
// only", up to the next "; "; one ending in "/" is a folder below src/.
QStringList serverAllowance() {
    const QString text = readText(QStringLiteral("README.md")).simplified();
    const qsizetype start = text.indexOf(QStringLiteral("The meeting service (`server/`) may include only"));
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QStringLiteral("; "), start);
    QStringList out;
    static const QRegularExpression path(QStringLiteral("`([a-z][\\w/.]*)`"));
    for (auto it = path.globalMatch(text.mid(start, end - start)); it.hasNext();) out << it.next().captured(1);
    return out;
}

}  // namespace

TEST(Layering, EveryFolderOfSrcIsALayerOfTheReadme) {
    const QStringList layers = layerNames();
    ASSERT_GE(layers.size(), 5) << "the README's layer list was not found";
    for (const QString& folder : QDir(sourceDir() + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(layers.contains(folder)) << "src/" << folder.toStdString() << " is missing from the README's layer order";
}

TEST(Layering, RelativeIncludesResolveToTheLayerTheyReach) {
    const QStringList layers = layerNames();
    const struct {
        const char* file;
        const char* target;
        bool quoted;
        const char* layer;
    } cases[] = {
        {"src/records/A.cpp", "../center/QNMeetingCenter.h", true, "center"},
        {"src/ui/sub/A.h", "../../dispatch/B.h", true, "dispatch"},
        {"src/center/A.cpp", "./B.h", true, "center"},
        {"src/center/A.cpp", "platform/MainDispatcher.h", true, "platform"},
        {"src/center/A.cpp", "platform/MainDispatcher.h", false, "platform"},
        {"server/A.cpp", "../src/app/B.h", true, "app"},
    };
    auto nothingBeside = [](const QString&) { return false; };
    for (const auto& c : cases) {
        const Include inc{QString::fromLatin1(c.file), 1, QString::fromLatin1(c.target), c.quoted};
        const int rank = layerRank(resolve(inc, nothingBeside), layers);
        EXPECT_EQ(rank >= 0 ? layers[rank] : QString(), QString::fromLatin1(c.layer)) << c.file << " " << c.target;
    }
}

TEST(Layering, NoLayerIncludesAHigherLayerAndNoneBelowUiIncludesQtWidgets) {
    const QStringList layers = layerNames();
    ASSERT_GE(layers.size(), 5);
    const QSet<QString> widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget"))) << "the QtWidgets headers were not found";
    const int ui = int(layers.indexOf(QStringLiteral("ui")));
    ASSERT_GE(ui, 0);
    int seen = 0;
    for (int rank = 0; rank < layers.size(); ++rank) {
        for (const Include& inc : includesOf(QStringLiteral("src/") + layers[rank])) {
            ++seen;
            const QString where = QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.target);
            const QString resolved = resolve(inc, existsInTree);
            const bool inTree = inc.quoted || layerRank(resolved, layers) >= 0;
            if (inTree) {
                EXPECT_TRUE(resolved.startsWith(QLatin1String("src/")) || !inc.target.startsWith(u'.'))
                    << where.toStdString() << ": outside src/";
                EXPECT_LE(layerRank(resolved, layers), rank) << where.toStdString() << ": a higher layer";
            }
            if (rank < ui) {
                const QString first = inc.target.section(u'/', 0, 0);
                const bool widget = first == QLatin1String("QtWidgets") || widgets.contains(inc.target);
                EXPECT_FALSE(widget) << where.toStdString() << ": QtWidgets below src/ui";
            }
        }
    }
    EXPECT_GT(seen, 1000) << "the includes were not found";
}

TEST(Layering, TheMeetingServiceIncludesOnlyWhatTheReadmeAllowsIt) {
    const QStringList allowed = serverAllowance();
    ASSERT_FALSE(allowed.isEmpty()) << "the README does not say what server/ may include";
    const QStringList layers = layerNames();
    int fromSrc = 0;
    for (const Include& inc : includesOf(QStringLiteral("server"))) {
        const QString resolved = resolve(inc, existsInTree);
        if (resolved.startsWith(QLatin1String("server/"))) continue;  // its own files
        if (!resolved.startsWith(QLatin1String("src/")) || !existsInTree(resolved)) {
            EXPECT_FALSE(inc.target.startsWith(u'.')) << inc.file.toStdString() << ":" << inc.line << " includes "
                                                      << inc.target.toStdString() << ": outside server/ and src/";
            continue;  // a system or library header
        }
        ++fromSrc;
        const QString below = resolved.mid(4);
        bool ok = false;
        for (const QString& a : allowed) ok |= a.endsWith(u'/') ? below.startsWith(a) : below == a;
        EXPECT_TRUE(ok) << inc.file.toStdString() << ":" << inc.line << " includes " << below.toStdString()
                        << ", which the README does not allow server/";
    }
    EXPECT_GT(fromSrc, 0);
}
