#pragma once
// Opening an address in the desktop's handler: the desktop's opener
// (`xdg-open`, found on PATH) run with the address, in place of the
// workspace's open-URL call. Qt's own call answers once a handler was
// started and cannot tell that none took the address; the opener's exit
// status can. Main thread.

#include <QObject>
#include <QUrl>
#include <functional>

namespace nk::workspace {

// How long an opener that has not ended yet counts as still opening: some
// openers run the handler in the foreground until it quits, so one still
// running after this has found a handler.
inline constexpr int kOpenerGraceMs = 3000;

// Runs the opener with `url` and calls `done` once on the main thread:
// true when the opener ended with status 0 or still runs after `graceMs`,
// false when there is none on PATH, it cannot start, crashes or ends with
// another status, or the address is not a valid file, http or https one
// (nothing is run then). `done` is dropped when `context` goes first; the
// opener itself is never stopped, since it may be the handler now showing
// the address.
void openUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done,
             int graceMs = kOpenerGraceMs);

}  // namespace nk::workspace
