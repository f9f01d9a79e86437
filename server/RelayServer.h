#pragma once
// The conference relay: accepts engine connections, checks each hello
// against its launch token, hands requests to the meeting model and fans the
// answers out. A malformed frame, or 5 s without any frame, closes that one
// connection; a closed connection leaves its meeting for the others.
//
// Lives on the thread that runs its event loop (the main thread of
// netkorvel-meetingd); no locking.

#include "LaunchTokens.h"
#include "Meeting.h"
#include "MeetingConfig.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <map>
#include <memory>

namespace nk::proto {
struct Frame;
}

namespace nk::relay {

class PeerConnection;

class RelayServer : public QObject {
public:
    explicit RelayServer(MeetingConfig config, QObject* parent = nullptr);
    ~RelayServer() override;

    bool listen(const QString& address, quint16 port, QString* error);
    quint16 port() const { return m_server.serverPort(); }
    const Meeting* meeting(const QString& id) const;

    static constexpr int kSilenceLimitMs = 5000;

private:
    void accept();
    void onFrame(PeerConnection* connection, const nk::proto::Frame& frame);
    void onClosed(PeerConnection* connection, const QString& reason);
    void hello(PeerConnection* connection, const QJsonObject& request);
    void request(PeerConnection* connection, const QJsonObject& request);
    // A media frame of a participant, to its receivers with the sender id in front.
    void media(PeerConnection* connection, const nk::proto::Frame& frame);
    void deliver(const Meeting& meeting, const Outbox& out);
    void noteSize(const Meeting& meeting, int before);
    void dropSilent();

    MeetingConfig m_config;
    LaunchTokens m_tokens;
    QTcpServer m_server;
    QTimer m_silenceTimer;
    std::map<QString, std::unique_ptr<Meeting>> m_meetings;
    QHash<qint64, PeerConnection*> m_byUser;
    QHash<PeerConnection*, qint64> m_connections;
    qint64 m_nextSerial = 1;
    qint64 m_nextUserId = 10001;
};

}  // namespace nk::relay
