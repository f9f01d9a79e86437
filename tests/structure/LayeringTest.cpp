// The layers of src/ include only layers below them, in the order the
// contributors' README gives, and no layer below src/ui includes QtWidgets
// or QtOpenGLWidgets; inside src/meeting each subfolder includes only the
// levels below its own, as the README gives them; the meeting service (server/) includes only what the
// README allows it. The build's target links catch most of this; an include
// of a header-only part of a higher layer they do not, and the README's
// order is checked against the folders as well. Includes are read from every
// C++ file (.h, .hpp, .inc, .cpp), quoted or angle-bracketed, resolved as
// the compiler does: a quoted one beside the including file first, then from
// src/, then from a layer's own include folder (<LqRoutine/IRoutine.h> is
// src/engine/include/LqRoutine/IRoutine.h).

#include "SourceTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace nk::structure;

namespace {

const QString kMeeting = QStringLiteral("src/meeting/");

// The widget modules: their folder names and every header in them.
const QStringList& widgetModules() {
    static const QStringList modules{QStringLiteral("QtWidgets"), QStringLiteral("QtOpenGLWidgets")};
    return modules;
}

QSet<QString> widgetHeaders() {
    QSet<QString> names;
    for (const QString& module : widgetModules()) {
        const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + u'/' + module);
        for (const QString& file : dir.entryList(QDir::Files)) names.insert(file);
    }
    return names;
}

bool isWidgetInclude(const QString& target, const QSet<QString>& widgets) {
    return widgetModules().contains(target.section(u'/', 0, 0)) || widgets.contains(target);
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

// What an include is resolved against: the C++ files of src/ and server/,
// as paths relative to the source tree.
struct Tree {
    explicit Tree(const QStringList& paths) {
        for (const QString& path : paths) {
            files.insert(path);
            if (path.startsWith(QLatin1String("src/"))) byName[path.section(u'/', -1)] << path;
        }
    }
    bool exists(const QString& path) const { return files.contains(path); }
    QSet<QString> files;
    QHash<QString, QStringList> byName;  // the files of src/ by their name
};

const Tree& sourceTree() {
    static const Tree tree(cppFiles(QStringLiteral("src")) + cppFiles(QStringLiteral("server")));
    return tree;
}

// The include as a path relative to the source tree: a quoted include beside
// its file when it starts with "." or exists there; else below src/ when it
// exists there; else the one file below src/ whose path ends in it (a
// layer's include folder); else below src/.
QString resolve(const Include& inc, const Tree& tree) {
    if (inc.quoted) {
        const QString beside = QDir::cleanPath(QFileInfo(inc.file).path() + u'/' + inc.target);
        if (inc.target.startsWith(u'.') || tree.exists(beside)) return beside;
    }
    const QString fromSrc = QDir::cleanPath(QStringLiteral("src/") + inc.target);
    if (tree.exists(fromSrc)) return fromSrc;
    const QString tail = u'/' + QDir::cleanPath(inc.target);
    QString found;
    for (const QString& file : tree.byName.value(tail.section(u'/', -1))) {
        if (!file.endsWith(tail)) continue;
        if (!found.isEmpty()) return fromSrc;  // more than one: none is meant for sure
        found = file;
    }
    return found.isEmpty() ? fromSrc : found;
}

bool existsInTree(const QString& path) { return QFileInfo::exists(sourceDir() + u'/' + path); }

// The layer a resolved include lands in: -1 outside src/'s layers.
int layerRank(const QString& resolved, const QStringList& layers) {
    if (!resolved.startsWith(QLatin1String("src/"))) return -1;
    return int(layers.indexOf(resolved.section(u'/', 1, 1)));
}

// The level of a path of src/meeting: the index in `levels` of the level
// that names its subfolder (0 the top); the files at the top of the folder
// lie below every level (levels.size()); -1 in a subfolder no level names.
int meetingLevel(const QString& path, const QList<QStringList>& levels) {
    const QString rest = path.mid(kMeeting.size());
    if (!rest.contains(u'/')) return int(levels.size());
    const QString folder = rest.section(u'/', 0, 0);
    for (int i = 0; i < levels.size(); ++i)
        if (levels[i].contains(folder)) return i;
    return -1;
}

// Whether `file` of src/meeting may include `resolved`: anything outside
// src/meeting (the layer test sees to that), its own subfolder, or a lower
// level; never a subfolder no level names.
bool meetingMayInclude(const QString& file, const QString& resolved, const QList<QStringList>& levels) {
    if (!resolved.startsWith(kMeeting)) return true;
    const int from = meetingLevel(file, levels);
    const int to = meetingLevel(resolved, levels);
    if (from < 0 || to < 0) return false;
    const auto folderOf = [](const QString& path) {
        const QString rest = path.mid(kMeeting.size());
        return rest.contains(u'/') ? rest.section(u'/', 0, 0) : QString();
    };
    return folderOf(file) == folderOf(resolved) || to > from;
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

TEST(Layering, IncludesResolveToTheLayerTheyReach) {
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
        // A layer's own include folder, angle-bracketed or quoted.
        {"src/platform/A.cpp", "LqRoutine/IRoutine.h", false, "engine"},
        {"src/util/A.cpp", "SwfView/SwfPlayer.h", true, "pageplayer"},
        {"src/platform/A.cpp", "Player.h", false, "pageplayer"},
        // Two files end in it: neither is taken.
        {"src/platform/A.cpp", "Log.h", false, ""},
        {"src/center/A.cpp", "QString", false, ""},
    };
    const Tree tree({QStringLiteral("src/engine/include/LqRoutine/IRoutine.h"),
                     QStringLiteral("src/pageplayer/include/SwfView/SwfPlayer.h"),
                     QStringLiteral("src/pageplayer/player/Player.h"), QStringLiteral("src/engine/Log.h"),
                     QStringLiteral("src/media/Log.h")});
    for (const auto& c : cases) {
        const Include inc{QString::fromLatin1(c.file), 1, QString::fromLatin1(c.target), c.quoted};
        const int rank = layerRank(resolve(inc, tree), layers);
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
            const QString resolved = resolve(inc, sourceTree());
            const bool inTree = inc.quoted || layerRank(resolved, layers) >= 0;
            if (inTree) {
                EXPECT_TRUE(resolved.startsWith(QLatin1String("src/")) || !inc.target.startsWith(u'.'))
                    << where.toStdString() << ": outside src/";
                EXPECT_LE(layerRank(resolved, layers), rank) << where.toStdString() << ": a higher layer";
            }
            if (rank < ui) {
                EXPECT_FALSE(isWidgetInclude(inc.target, widgets)) << where.toStdString() << ": widgets below src/ui";
            }
        }
    }
    EXPECT_GT(seen, 1000) << "the includes were not found";
}

TEST(Layering, EverySubfolderOfTheMeetingLayerStandsInOneLevelOfTheReadme) {
    const QList<QStringList> levels = meetingLevels();
    ASSERT_GE(levels.size(), 3) << "the README's levels of src/meeting were not found";
    QStringList named;
    for (const QStringList& level : levels) named << level;
    for (const QString& folder : QDir(sourceDir() + u'/' + kMeeting).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        EXPECT_EQ(named.count(folder), 1) << "src/meeting/" << folder.toStdString()
                                          << " stands in no level, or in more than one, of the README";
    }
    EXPECT_EQ(levels.first(), QStringList{QStringLiteral("window")}) << "the window stands above every pane";
}

TEST(Layering, TheMeetingLevelsAllowIncludesOnlyIntoTheOwnFolderOrALowerLevel) {
    const QList<QStringList> levels{{QStringLiteral("window")},
                                    {QStringLiteral("toolbar"), QStringLiteral("video")},
                                    {QStringLiteral("shared")}};
    const struct {
        const char* file;
        const char* resolved;
        bool allowed;
    } cases[] = {
        {"src/meeting/window/A.cpp", "src/meeting/video/B.h", true},
        {"src/meeting/window/A.cpp", "src/meeting/shared/B.h", true},
        {"src/meeting/video/A.cpp", "src/meeting/video/sub/B.h", true},
        {"src/meeting/video/A.cpp", "src/meeting/MeetingNotificationNames.h", true},
        {"src/meeting/video/A.cpp", "src/center/QNMeetingCenter.h", true},
        {"src/meeting/video/A.cpp", "src/meeting/window/B.h", false},
        {"src/meeting/video/A.cpp", "src/meeting/toolbar/B.h", false},  // its own level
        {"src/meeting/shared/A.h", "src/meeting/toolbar/B.h", false},
        {"src/meeting/A.h", "src/meeting/shared/B.h", false},
        {"src/meeting/window/A.cpp", "src/meeting/unnamed/B.h", false},
        {"src/meeting/unnamed/A.cpp", "src/meeting/shared/B.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingMayInclude(QString::fromLatin1(c.file), QString::fromLatin1(c.resolved), levels), c.allowed)
            << c.file << " includes " << c.resolved;
}

TEST(Layering, NoSubfolderOfTheMeetingLayerIncludesItsOwnLevelOrAHigherOne) {
    const QList<QStringList> levels = meetingLevels();
    ASSERT_GE(levels.size(), 3) << "the README's levels of src/meeting were not found";
    int seen = 0;
    for (const Include& inc : includesOf(kMeeting)) {
        const QString resolved = resolve(inc, sourceTree());
        if (!resolved.startsWith(kMeeting)) continue;
        ++seen;
        EXPECT_TRUE(meetingMayInclude(inc.file, resolved, levels))
            << inc.file.toStdString() << ":" << inc.line << " includes " << inc.target.toStdString()
            << ", which stands on its own level or above it in the README's levels of src/meeting";
    }
    EXPECT_GT(seen, 100) << "the meeting layer's includes were not found";
}

TEST(Layering, TheMeetingServiceIncludesOnlyWhatTheReadmeAllowsIt) {
    const QStringList allowed = serverAllowance();
    ASSERT_FALSE(allowed.isEmpty()) << "the README does not say what server/ may include";
    const QStringList layers = layerNames();
    int fromSrc = 0;
    for (const Include& inc : includesOf(QStringLiteral("server"))) {
        const QString resolved = resolve(inc, sourceTree());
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
