#pragma once
// What this layer (and the bridge above it) asks of the meeting state center.
// The state center implements it and installs it at start-up; tests install
// fakes. Until then the stand-in answers 0, null and false. Main thread only,
// like the state center itself.

#include "platform/CallSlot.h"

#include <QtGlobal>
#include <memory>

class QNUserSession;

class MeetingCenterQueries : public nk::CallSlot<MeetingCenterQueries> {
public:
    virtual ~MeetingCenterQueries() = default;

    // My own user id in the meeting; 0 before joining and after leaving.
    virtual qint64 myUserID() const { return 0; }
    // The session of a current participant, or null.
    virtual std::shared_ptr<QNUserSession> getUserSessionByID(qint64 userID) const {
        (void)userID;
        return nullptr;
    }
    // True when my own participant holds the host role bit.
    virtual bool isMyUserRoleOrganizer() const { return false; }
    // True when my own participant holds the presenter (lecturer) role bit.
    virtual bool isMyUserRoleLecturer() const { return false; }
};
