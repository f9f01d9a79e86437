#pragma once
// Starting the client at login: its login item is an XDG autostart entry
// (nk::autostart) that runs the executable named by the file URL. Stateless;
// any thread; blocks on small file reads and writes.

#include <QUrl>

class QNAppStartAtLogin {
public:
    // The file URL of the running executable.
    static QUrl getAppMainBundlePathURL();
    // False for no URL, else willStartAtLogin.
    static bool isAppStartAtLogin(const QUrl& url);
    // -1 for no URL (nothing changes), else setStartAtLogin and 0.
    static int setAppStartAtLogin(const QUrl& url, bool enabled);
    // Whether a visible autostart entry runs the URL's file.
    static bool willStartAtLogin(const QUrl& url);
    // Adds one entry when enabled and absent, removes the URL's entries when
    // not enabled and present; otherwise changes nothing.
    static void setStartAtLogin(const QUrl& url, bool enabled);
};
