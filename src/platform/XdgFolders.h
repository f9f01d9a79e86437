#pragma once
// The XDG base folders stand in for the macOS application-support, caches and
// preferences folders. Most answers are the program's own subfolder
// ("netkorvel") of the XDG folder; nothing is created here.

#include <QString>

namespace nk::xdg {

QString configHome();  // $XDG_CONFIG_HOME/netkorvel, default ~/.config/netkorvel
QString dataHome();    // $XDG_DATA_HOME/netkorvel, default ~/.local/share/netkorvel
QString cacheHome();   // $XDG_CACHE_HOME/netkorvel, default ~/.cache/netkorvel
QString stateHome();   // $XDG_STATE_HOME/netkorvel, default ~/.local/state/netkorvel
QString logsFolder();  // stateHome()/logs

// The user's own XDG folders, without the program's subfolder: they stand in
// for ~/Library/Caches and ~/Library (data).
QString genericCacheHome();  // $XDG_CACHE_HOME, default ~/.cache
QString genericDataHome();   // $XDG_DATA_HOME, default ~/.local/share

// Creates the folder and its parents; false when it could not.
bool ensureFolder(const QString& path);

}  // namespace nk::xdg
