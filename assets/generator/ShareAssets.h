#pragma once
// The share chooser's eight tile icons ("DesktopShare-icon-<kind>-未选@2x"
// and "-已选@2x" for 白板, 桌面, 程序 and 视频; 240 x 240, drawn dark on
// clear for the tile at rest and light for the blue tile under the mouse)
// and the about dialog's pictures: "Meeting-about_background" (a TIFF of
// 500 x 265) and "Meeting-about_logo@2x" (264 x 72).

#include <QString>
#include <QStringList>

class ShareAssets {
public:
    // Every image file name written by write().
    static QStringList names();
    static bool write(const QString& folder);
};
