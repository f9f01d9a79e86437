#include "ParticipantTable.h"

namespace nk::engine {

const UserInfo* ParticipantTable::apply(const QJsonObject& user) {
    const int64_t id = user.value(QLatin1String("id")).toInteger();
    if (id == 0) return nullptr;
    std::unique_ptr<UserInfo>& slot = m_users[id];
    if (!slot) slot = std::make_unique<UserInfo>();
    UserInfo& info = *slot;
    info.userID = id;
    info.userName = user.value(QLatin1String("name")).toString().toStdString();
    info.role = int32_t(user.value(QLatin1String("role")).toInteger(LQ_ROLE_ATTENDEE));
    info.privilege = user.value(QLatin1String("privilege")).toInteger();
    info.status = uint32_t(user.value(QLatin1String("status")).toInteger());
    // A camera is open only where there is one: a participant without a
    // camera shows none, whatever a host asked of it.
    if (!(info.status & LQ_STATUS_HAS_VIDEO)) info.status &= ~LQ_STATUS_VIDEO_OPEN;
    info.userType = int32_t(user.value(QLatin1String("userType")).toInteger());
    info.userData = user.value(QLatin1String("data")).toString().toStdString();
    info.order = user.value(QLatin1String("order")).toInteger();
    return &info;
}

const UserInfo* ParticipantTable::find(int64_t id) const {
    const auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : it->second.get();
}

void ParticipantTable::remove(int64_t id) { m_users.erase(id); }

}  // namespace nk::engine
