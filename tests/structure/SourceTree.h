#pragma once
// Reading the source tree for the structure tests: the README's layer order,
// the files of a folder, and C++ text with its comments blanked out.

#include <QString>
#include <QStringList>

namespace nk::structure {

QString sourceDir();

struct Layer {
    QString name;
    bool coming = false;  // marked "[coming]": its folder is not built yet
};

// The layer order as the README states it: the backticked names in the
// parentheses after "links only the layers below it", each perhaps followed
// by "[coming]".
QList<Layer> layerOrder();
QStringList layerNames();
bool isComing(const QString& layer);

// The levels of src/meeting's subfolders as the README states them, from the
// top: the parentheses after "its subfolders stand in levels from the top",
// levels split by ";", each the backticked names in it.
QList<QStringList> meetingLevels();

// Every C++ file (.h, .hpp, .inc, .cpp) below `folder` (relative to the
// source tree), as paths relative to the source tree; none for a missing folder.
QStringList cppFiles(const QString& folder);
QString readText(const QString& relativePath);

// The text with every comment replaced by spaces (line breaks kept), so that
// offsets and line numbers stay; string and character literals stay whole.
QString blankComments(const QString& text);
int lineAt(const QString& text, qsizetype offset);

}  // namespace nk::structure
