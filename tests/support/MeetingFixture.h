#pragma once
// A real meeting for window tests: a netkorvel-meetingd of the test's own on
// free ports, the client started as the application delegate starts it
// (ClientStartUp) with its settings pointed at that service, a join made
// through the login window with a nickname and the meeting password (the
// attendee's "123456" or the host's "654321"), bots that join the same
// meeting, and a look at the main meeting window (a grab, its pixels, a
// PNG). The program is in its first state when the fixture is made and again
// when it goes (FirstState).
// Main thread.

#include "BotProcess.h"
#include "ClientStartUp.h"
#include "FirstState.h"
#include "RelayProcess.h"

#include <QImage>
#include <QJsonObject>
#include <QStringList>
#include <memory>
#include <vector>

class QNMeetingWindowController;
class QNMeetingWindowView2;

namespace nk::test {

class MeetingFixture : private FirstState {
public:
    static QString attendeePassword() { return QStringLiteral("123456"); }
    static QString hostPassword() { return QStringLiteral("654321"); }

    // `demo`, `reconnectWindowMs` and `serviceArguments` make the service as
    // RelayProcess takes them.
    explicit MeetingFixture(const QJsonObject& demo = {}, int reconnectWindowMs = -1, const QStringList& serviceArguments = {});
    ~MeetingFixture();
    MeetingFixture(const MeetingFixture&) = delete;
    MeetingFixture& operator=(const MeetingFixture&) = delete;

    RelayProcess& service() { return m_service; }
    ClientStartUp& client() { return *m_client; }
    // Why the last step failed (alerts and the client's log), for messages.
    QString failure() const { return m_failure; }

    // Starts the client and joins through the login window; true once the
    // main meeting window shows and I have my user id.
    bool join(const QString& name, const QString& password);
    // The standing a bot's launch code gives it.
    using Standing = RelayProcess::Standing;
    // A bot in the same meeting with `arguments` after its launch code; a
    // host code's holder joins as host.
    BotProcess& addBot(const QString& name, const QStringList& arguments = {}, Standing standing = Standing::Attendee);

    QNMeetingWindowController* windowController() const;
    QNMeetingWindowView2* meetingView() const;
    // The main meeting window as drawn now.
    QImage grab() const;
    // Writes the grab to `path` (a PNG); false when that failed.
    bool saveGrab(const QString& path) const;

private:
    RelayProcess m_service;
    std::unique_ptr<ClientStartUp> m_client;
    std::vector<std::unique_ptr<BotProcess>> m_bots;
    QStringList m_alerts;
    QString m_failure;
};

}  // namespace nk::test
