#include "platform/UrlOpener.h"

#include "platform/MainDispatcher.h"

#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

namespace nk::workspace {

namespace {

bool openable(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("file")) return !url.toLocalFile().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// The openers still running. A handler may stay in its opener for as long
// as it shows the address, so an opener is never stopped, not even when the
// client quits; it is held here, never destroyed while it runs, and lets go
// of itself once it ended. Held from a pointer that is never freed, so that
// an opener outliving the client is still held at its exit.
QSet<QProcess*>& running() {
    static auto* processes = new QSet<QProcess*>;
    return *processes;
}

void release(QProcess* process) {
    running().remove(process);
    process->deleteLater();
}

}  // namespace

void openUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done, int graceMs) {
    QPointer<QObject> alive(context);
    // Answers once, later on the main thread, and only while the caller lives.
    auto answered = std::make_shared<bool>(false);
    auto answer = [alive, answered, done = std::move(done)](bool opened) {
        if (*answered) return;
        *answered = true;
        if (alive) done(opened);
    };
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!openable(url) || opener.isEmpty()) {
        MainDispatcher::post([answer] { answer(false); });
        return;
    }
    // The process has no parent, so that the caller's end does not stop the
    // handler; it goes once it ended. The address is one argument, never a
    // shell's word, and a valid address with a scheme never reads as an option.
    auto* process = new QProcess;
    running().insert(process);
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        answer(false);
        release(process);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int status, QProcess::ExitStatus how) {
                         answer(how == QProcess::NormalExit && status == 0);
                         release(process);
                     });
    QTimer::singleShot(graceMs, process, [answer] { answer(true); });
    process->start();
}

}  // namespace nk::workspace
