#pragma once
// The XDG base folders stand in for the macOS application-support, caches and
// preferences folders. Most answers are the program's own subfolder
// ("netkorvel") of the XDG folder; nothing is created here but the runtime
// folder.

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
QString genericConfigHome(); // $XDG_CONFIG_HOME, default ~/.config (autostart entries)

// The program's folder for runtime files of this user (port records of
// running services): $XDG_RUNTIME_DIR/netkorvel, or, without an absolute
// XDG_RUNTIME_DIR, <temp>/netkorvel-runtime-<uid>. Unlike the others it is
// made here, owner-only (0700), and checked: a folder that is a symbolic
// link or belongs to another user is refused, and then the answer is empty.
QString runtimeFolder();

// Creates the folder and its parents; false when it could not.
bool ensureFolder(const QString& path);

}  // namespace nk::xdg
