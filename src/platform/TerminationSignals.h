#pragma once
// The requests to end the process that come as signals: SIGTERM (a logout,
// `kill`, the second copy's end of this one), SIGINT (Ctrl+C) and SIGHUP (the
// terminal went). Once watched, each arrives as `requested` on the main
// thread, so the client can leave its meeting before it quits; the handler
// itself only writes the signal's number into a pipe. Main thread.

#include <QObject>

class QSocketNotifier;

namespace nk {

class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    static TerminationSignals& instance();
    // Installs the handlers once; false when the pipe or a handler could not
    // be set up (the signals then keep their default action).
    bool watch();
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void requested(int signal);

private:
    TerminationSignals() = default;
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace nk
