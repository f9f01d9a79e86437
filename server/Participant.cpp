/*
 * Applies role changes so that the attendee bit stays consistent with the special ones, and
 * renders the participant for the engines.
 */
#include "Participant.h"

namespace nk::relay {

void Participant::setRole(qint32 bit, bool on) {
    role = on ? (role | bit) : (role & ~bit);
    if (on && (bit & (kRoleHost | kRolePresenter))) heldHostOrPresenter = true;
    const qint32 special = kRoleHost | kRolePresenter | kRolePanelist;
    // Granting host (0x1) to an attendee (0x8) gives 0x9, then 0x1; clearing it gives 0, then 0x8
    // again.
    role = (role & special) ? (role & ~kRoleAttendee) : (role | kRoleAttendee);
}

QJsonObject Participant::toJson() const {
    QJsonObject user{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("role"), role},
        {QStringLiteral("privilege"), privilege},
        {QStringLiteral("status"), qint64(status)},
        {QStringLiteral("userType"), userType},
        {QStringLiteral("data"), userData},
        {QStringLiteral("order"), order},
    };
    // Only the run and id go out; former.hostOrPresenter stays in the service.
    if (former.known())
        user.insert(QStringLiteral("former"), QJsonObject{{QStringLiteral("run"), former.run}, {QStringLiteral("id"), former.id}});
    return user;
}

}  // namespace nk::relay
