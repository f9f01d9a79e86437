#pragma once
// Signs and checks the participant tokens inside engine launch codes: an
// HMAC-SHA256 over meeting, name and standing with the relay's secret, so
// that a launch code cannot be made up for another meeting, name or standing.
//
// Token text (lowercase hex):
//   attendee:            32 digits, the MAC over "nk1\n" meeting "\n" name
//   presenter or host:   the standing as the digits "01" (presenter) or "02" (host), then
//                        32 digits, the MAC over "nk2\n" standing "\n" meeting "\n" name
// A host login hands out host tokens; its holder joins as host.
//
// A former-place ticket vouches, to a later run of the service with the same
// secret, that the participant of identity `name` had user id `id` in
// `meeting` during run `run` (a text the service makes anew at each start):
// 32 digits, the MAC over "nk-former\n" run "\n" meeting "\n" id "\n" name.
// Pure; any thread.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace nk::relay {

// What a launch code lets its holder be on joining.
enum class Standing { Attendee = 0, Presenter = 1, Host = 2 };

// A participant's place in a run of the service before this one: that run
// and the user id it had there (0: none).
struct FormerPlace {
    QString run;
    qint64 id = 0;
    bool known() const { return id != 0; }
    bool operator==(const FormerPlace& o) const { return id == o.id && run == o.run; }
};

class LaunchTokens {
public:
    explicit LaunchTokens(QByteArray secret);

    QString tokenFor(const QString& meeting, const QString& name, Standing standing = Standing::Attendee) const;
    // The standing the token carries, or none when it is not this relay's
    // token for that meeting and name.
    std::optional<Standing> standingOf(const QString& meeting, const QString& name, const QString& token) const;
    bool verify(const QString& meeting, const QString& name, const QString& token) const {
        return standingOf(meeting, name, token).has_value();
    }
    // A MAC of this relay over any text, 32 hex digits (the quick login's user signs).
    QString sign(const QByteArray& message) const;

    QString formerTicket(const QString& run, const QString& meeting, qint64 id, const QString& name) const;
    // The place a join's "former" object {run, id, ticket} names, when its
    // ticket is this secret's for that run, meeting, id and name.
    std::optional<FormerPlace> formerPlaceOf(const QJsonValue& former, const QString& meeting, const QString& name) const;

private:
    QByteArray m_secret;
};

}  // namespace nk::relay
