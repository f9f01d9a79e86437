/*
 * Answers meeting-state queries from public fields, so a test changes its own id, its roles or the
 * participants directly and the next query sees it.
 */
#pragma once
// A meeting state center with a fixed own id and session table, installed
// while alive.

#include "records/MeetingCenterQueries.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

#include <QMap>

class FakeMeetingCenter final : public MeetingCenterQueries {
public:
    qint64 myID = 0;
    QMap<qint64, std::shared_ptr<QNUserSession>> sessions;
    bool organizer = false;
    bool lecturer = false;

    FakeMeetingCenter() { MeetingCenterQueries::install(this); }
    // Installs null, not an earlier center, so while two exist the end of either leaves none
    // installed.
    ~FakeMeetingCenter() override { MeetingCenterQueries::install(nullptr); }

    void addParticipant(qint64 id, const QString& name) {
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(id);
        info->setUserName(name);
        auto session = std::make_shared<QNUserSession>();
        session->updateSessionUserInfo(info);
        sessions.insert(id, session);
    }

    qint64 myUserID() const override { return myID; }
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64 userID) const override {
        // An unknown id gives a null session and adds no entry to the map.
        return sessions.value(userID);
    }
    bool isMyUserRoleOrganizer() const override { return organizer; }
    bool isMyUserRoleLecturer() const override { return lecturer; }
};
