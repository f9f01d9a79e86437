#pragma once
// One participant as the relay keeps it; the same fields travel to the
// engines as the "user" object of the protocol.

#include "LaunchTokens.h"

#include <QJsonObject>
#include <QString>

namespace nk::relay {

// Role and status bits shared with the engine's participant record.
inline constexpr qint32 kRoleHost = 0x1;
inline constexpr qint32 kRolePresenter = 0x2;
inline constexpr qint32 kRolePanelist = 0x4;
inline constexpr qint32 kRoleAttendee = 0x8;
inline constexpr quint32 kStatusHasMic = 0x1;
inline constexpr quint32 kStatusHasCamera = 0x2;
inline constexpr quint32 kStatusMicOpen = 0x4;
inline constexpr quint32 kStatusCameraOpen = 0x8;
inline constexpr quint32 kStatusMicMute = 0x10;
inline constexpr quint32 kStatusChatForbidden = 0x80;
inline constexpr quint32 kStatusVideoActive = 0x2000;
inline constexpr quint32 kStatusHandUp = 0x8000;

// The client type of a telephone line; it has no connection of its own.
inline constexpr qint32 kUserTypeTelephone = 12;

struct Participant {
    qint64 id = 0;
    QString name;
    // The name its launch code was issued for; a rename leaves it.
    QString identity;
    // What its launch code lets it be (a host code: take the host role).
    Standing standing = Standing::Attendee;
    qint32 role = kRoleAttendee;
    // It held the host or the presenter role at some time in this run of the
    // service (setRole notes it; nothing takes it back).
    bool heldHostOrPresenter = false;
    qint64 privilege = 0;
    quint32 status = 0;
    qint32 userType = 0;
    QString userData;
    qint64 order = 0;
    // Handed to it alone when it joins; a hello that shows it gets this place
    // back while it is held (32 hex digits).
    QString resumeSecret;
    // Its place in an earlier run of the service, as a ticket of that run
    // vouched at its join (the place's first return in this run); none for
    // any other join. Told to everyone as the "user" object's "former" {run, id}.
    FormerPlace former;
    // While its connection is lost: since when (monotonic ms); -1 when present.
    qint64 awaySinceMs = -1;
    bool away() const { return awaySinceMs >= 0; }
    // Who made its video the active one while its camera was closed (0:
    // nobody): the video becomes active when the camera opens, not before.
    qint64 activeWhenOpenBy = 0;

    bool isHost() const { return role & kRoleHost; }
    // What its ticket says to a later run, which takes restatements of
    // drawings only from such a participant's former place: it held the host
    // or the presenter role in this run, or it is the former place the
    // service announced back whose ticket said so of its run. So the right
    // to restate goes on from run to run for one whose role was handed on.
    bool ticketVouchesForRole() const { return heldHostOrPresenter || (former.known() && former.hostOrPresenter); }
    // Sets or clears a special role and keeps the attendee bit meaning "none of them".
    void setRole(qint32 bit, bool on);
    void setStatus(quint32 bit, bool on) { status = on ? (status | bit) : (status & ~bit); }
    QJsonObject toJson() const;
};

}  // namespace nk::relay
