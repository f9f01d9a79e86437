#pragma once
// What this layer (and the bridge above it) asks of the meeting state center.
// The state center implements it and installs it at start-up; tests install
// fakes. Main thread only, like the state center itself.

#include <QtGlobal>
#include <memory>

class QNUserSession;

class MeetingCenterQueries {
public:
    // My own user id in the meeting; 0 before joining and after leaving.
    virtual qint64 myUserID() const = 0;
    // The session of a current participant, or null.
    virtual std::shared_ptr<QNUserSession> getUserSessionByID(qint64 userID) const = 0;
    // True when my own participant holds the host role bit.
    virtual bool isMyUserRoleOrganizer() const = 0;
    // True when my own participant holds the presenter (lecturer) role bit.
    virtual bool isMyUserRoleLecturer() const = 0;

    // The installed queries are not owned; nullptr uninstalls.
    static void install(MeetingCenterQueries* queries);
    // The installed queries, or a stand-in that answers 0, null and false.
    static MeetingCenterQueries& current();

protected:
    virtual ~MeetingCenterQueries() = default;
};
