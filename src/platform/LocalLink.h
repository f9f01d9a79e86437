#pragma once
// The per-user local socket between copies of the client (a Unix socket
// through QLocalServer/QLocalSocket, in the checked runtime folder): the
// running copy listens; a copy started later forwards its launch link, asks
// whether one runs (ping) or asks it to come to the front (raise), then
// quits. Both ends check the other's user with SO_PEERCRED and refuse any
// other user. A connection that has not finished a message within
// kUnfinishedTimeoutMs of its start or its last answer is closed, so no
// peer holds one open. The server runs on the main thread and never blocks; the
// client calls block for at most their time-out and must not be made on the
// thread of a server they talk to.

#include "LocalLinkMessage.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace nk {

class LocalLinkServer : public QObject {
    Q_OBJECT
public:
    // <runtime folder>/instance.socket; empty when the runtime folder is
    // refused.
    static QString defaultSocketPath();

    static constexpr int kUnfinishedTimeoutMs = 10000;

    explicit LocalLinkServer(QObject* parent = nullptr);
    ~LocalLinkServer() override;

    // Listens at `path` (the default path when empty). False when there is
    // no path, when a running copy answers there, or when listening fails; a
    // socket left behind by a copy that died is replaced.
    bool listen(const QString& path = QString());
    void close();
    bool isListening() const;
    QString socketPath() const;
    // Asked for each ping: whether this copy shows a window. Without one a
    // ping is answered as by a copy that does.
    void setHasVisibleWindow(std::function<bool()> query);
    // How long a connection may stay unfinished (tests); kUnfinishedTimeoutMs by default.
    void setUnfinishedTimeoutMs(int ms);

signals:
    void linkReceived(const QString& link);
    void raiseRequested();

private:
    class Connection;
    struct Private;
    std::unique_ptr<Private> d;
};

namespace LocalLinkClient {

enum class Answer {
    Delivered,      // the running copy took the message
    NoWindow,       // ping only: a copy runs but shows no window
    NoRunningCopy,  // nothing listens (or no runtime folder)
    Refused,        // a peer of another user, a refusal, or no answer in time
};

// `path` empty: LocalLinkServer::defaultSocketPath(). `peerPid`, when
// given, gets the process id of the listening peer (0 when none was
// reached).
Answer send(const LocalLinkMessage& message, const QString& path = QString(), int timeoutMs = 3000,
            qint64* peerPid = nullptr);
Answer forwardLink(const QString& link, const QString& path = QString(), int timeoutMs = 3000);
Answer ping(const QString& path = QString(), int timeoutMs = 3000, qint64* peerPid = nullptr);
Answer raise(const QString& path = QString(), int timeoutMs = 3000, qint64* peerPid = nullptr);

}  // namespace LocalLinkClient

}  // namespace nk
