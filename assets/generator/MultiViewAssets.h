#pragma once
// The multi-view area's pictures: the document-type icons
// ("Document-type-<kind>", each also "@2x"), the selector's desktop and
// media icons ("DesktopShare-icon-桌面-未选", "DesktopShare-icon-视频-未选"),
// the title bar's page and full-screen buttons ("Document-page-..."), the
// media buttons ("Document-lod-..."), the toolbar separator
// ("i.doc.toolbar.sep") and the seven 30-point frames of the upload row's
// loading animation ("i.doc.loding.process1" to "i.doc.loding.process7"),
// and the sheets with cells of their own in place of the generic ones: the
// pen options' widths ("btnNoteBrushSize", six cells) and colours
// ("btnNoteColor", sixteen), the documents list's media icons ("i.doc.icon",
// thirteen).
// "@2x" names are drawn at twice their size in points.

#include <QString>
#include <QStringList>

class MultiViewAssets {
public:
    // Every image name written by write().
    static QStringList names();
    static bool write(const QString& folder);
};
