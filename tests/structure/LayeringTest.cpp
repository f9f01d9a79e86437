// The layers of src/ include only layers below them, in the order the
// contributors' README gives, and no layer below src/ui includes QtWidgets.
// The build's target links catch most of this; an include of a header-only
// part of a higher layer they do not, and the README's order is checked
// against the folders as well.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(NK_SOURCE_DIR);

// The layer order as the README states it: the backticked names in the
// parentheses after "links only the layers below it".
QStringList layerOrder() {
    QFile readme(kSourceDir + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype start = text.indexOf(QStringLiteral("links only the layers below it ("));
    if (start < 0) return {};
    const qsizetype end = text.indexOf(u')', start);
    QStringList layers;
    static const QRegularExpression name(QStringLiteral("`([a-z]+)`"));
    auto it = name.globalMatch(text.mid(start, end - start));
    while (it.hasNext()) layers << it.next().captured(1);
    return layers;
}

QSet<QString> widgetHeaders() {
    QSet<QString> names;
    const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
    for (const QString& file : dir.entryList(QDir::Files)) names.insert(file);
    return names;
}

struct Include {
    QString file;  // relative to src/
    int line;
    QString target;
};

QList<Include> includesOf(const QString& layer) {
    QList<Include> out;
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QDirIterator files(kSourceDir + QStringLiteral("/src/") + layer, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        int line = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            ++line;
            const auto m = include.match(QString::fromUtf8(raw));
            if (m.hasMatch())
                out << Include{QDir(kSourceDir + QStringLiteral("/src")).relativeFilePath(f.fileName()), line, m.captured(1)};
        }
    }
    return out;
}

}  // namespace

TEST(Layering, EveryFolderOfSrcIsALayerOfTheReadme) {
    const QStringList layers = layerOrder();
    ASSERT_GE(layers.size(), 5) << "the README's layer list was not found";
    for (const QString& folder : QDir(kSourceDir + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(layers.contains(folder)) << "src/" << folder.toStdString() << " is missing from the README's layer order";
}

TEST(Layering, NoLayerIncludesAHigherLayerAndNoneBelowUiIncludesQtWidgets) {
    const QStringList layers = layerOrder();
    ASSERT_GE(layers.size(), 5);
    const QSet<QString> widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget"))) << "the QtWidgets headers were not found";
    const int ui = int(layers.indexOf(QStringLiteral("ui")));
    ASSERT_GE(ui, 0);
    for (int rank = 0; rank < layers.size(); ++rank) {
        for (const Include& inc : includesOf(layers[rank])) {
            const QString where = QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.target);
            const QString first = inc.target.section(u'/', 0, 0);
            const int target = inc.target.contains(u'/') ? int(layers.indexOf(first)) : -1;
            EXPECT_LE(target, rank) << where.toStdString() << ": a higher layer";
            if (rank < ui) {
                const bool widget = first == QLatin1String("QtWidgets") || widgets.contains(inc.target);
                EXPECT_FALSE(widget) << where.toStdString() << ": QtWidgets below src/ui";
            }
        }
    }
}
