#include "MeetingCenterQueries.h"

#include <atomic>

namespace {

class NoMeetingCenter final : public MeetingCenterQueries {
public:
    qint64 myUserID() const override { return 0; }
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64) const override { return nullptr; }
    bool isMyUserRoleOrganizer() const override { return false; }
    bool isMyUserRoleLecturer() const override { return false; }
};

std::atomic<MeetingCenterQueries*> g_installed{nullptr};

}  // namespace

void MeetingCenterQueries::install(MeetingCenterQueries* queries) { g_installed.store(queries); }

MeetingCenterQueries& MeetingCenterQueries::current() {
    static NoMeetingCenter none;
    MeetingCenterQueries* installed = g_installed.load();
    return installed != nullptr ? *installed : none;
}
