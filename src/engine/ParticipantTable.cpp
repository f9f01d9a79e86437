/*
 * Keeps one record and at most one former identity per participant id, in two maps that apply()
 * fills and remove() empties together. formerOf() and holderOf() read the second map in opposite
 * directions, from a present id to the earlier one and back.
 */
#include "ParticipantTable.h"

namespace nk::engine {

const UserInfo* ParticipantTable::apply(const QJsonObject& user) {
    const int64_t id = user.value(QLatin1String("id")).toInteger();
    if (id == 0) return nullptr;
    std::unique_ptr<UserInfo>& slot = m_users[id];
    if (!slot) slot = std::make_unique<UserInfo>();
    UserInfo& info = *slot;
    info.userID = id;
    // A key missing from the object sets its field back to the default, so the record holds only
    // what the latest object said.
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
    // An object without a former id also erases one stored earlier, so holderOf() no longer finds
    // this participant by it.
    const QJsonObject former = user.value(QLatin1String("former")).toObject();
    if (const int64_t formerId = former.value(QLatin1String("id")).toInteger(); formerId != 0)
        m_formers[id] = Former{former.value(QLatin1String("run")).toString(), formerId};
    else
        m_formers.erase(id);
    return &info;
}

ParticipantTable::Former ParticipantTable::formerOf(int64_t id) const {
    const auto it = m_formers.find(id);
    return it == m_formers.end() ? Former{} : it->second;
}

int64_t ParticipantTable::holderOf(const QString& run, int64_t formerId) const {
    // Run and id must both match; if two participants share a former identity, the lower present
    // id is returned, as the map runs in id order.
    if (formerId == 0) return 0;
    for (const auto& [id, former] : m_formers)
        if (former.id == formerId && former.run == run) return id;
    return 0;
}

const UserInfo* ParticipantTable::find(int64_t id) const {
    const auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : it->second.get();
}

void ParticipantTable::remove(int64_t id) {
    m_users.erase(id);
    m_formers.erase(id);
}

}  // namespace nk::engine
