/*
 * Turns starting a program at login on or off through the platform's autostart entries; no state
 * is kept here, so each query looks the entries up again.
 */
#include "QNAppStartAtLogin.h"

#include "platform/AutostartEntries.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Only a local file can be started; any other URL names no program.
QString programOf(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : QString(); }

}  // namespace

QUrl QNAppStartAtLogin::getAppMainBundlePathURL() {
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}

bool QNAppStartAtLogin::isAppStartAtLogin(const QUrl& url) { return !url.isEmpty() && willStartAtLogin(url); }

// Only an empty URL gives -1. A web address returns 0 although setStartAtLogin changes nothing for
// it.
int QNAppStartAtLogin::setAppStartAtLogin(const QUrl& url, bool enabled) {
    if (url.isEmpty()) return -1;
    setStartAtLogin(url, enabled);
    return 0;
}

bool QNAppStartAtLogin::willStartAtLogin(const QUrl& url) {
    const QString program = programOf(url);
    return !program.isEmpty() && !nk::autostart::entriesRunning(program).isEmpty();
}

void QNAppStartAtLogin::setStartAtLogin(const QUrl& url, bool enabled) {
    const QString program = programOf(url);
    if (program.isEmpty()) return;
    // Checking first keeps a repeated enable from adding a second entry.
    const bool present = willStartAtLogin(url);
    if (enabled && !present) nk::autostart::addEntry(program, QFileInfo(program).fileName());
    else if (!enabled && present) nk::autostart::removeEntries(program);
}
