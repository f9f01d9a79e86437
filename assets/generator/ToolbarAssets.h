#pragma once
// The left toolbar's pictures: every item picture in its five variants
// ("LeftToolBar-btn-<variant>-<picture>@2x"), the six network-level icons
// ("LeftToolBar-icon-网络状态-<level>@2x") and the recording control's
// images ("Settings-更多-录制-<kind>@2x"). Drawn at twice their size in
// points: item pictures 84 x 84, the triangle 28 x 84, network icons 84 x 84,
// recorder images 16 x 16.

#include <QString>
#include <QStringList>

class ToolbarAssets {
public:
    // Every image name written by write().
    static QStringList names();
    static bool write(const QString& folder);
};
