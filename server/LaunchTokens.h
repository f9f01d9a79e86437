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
// `meeting` during run `run` (a text the service makes anew at each start),
// and whether it held the host or the presenter role at some time there or
// was the former place that run announced back for a ticket that said so of
// its own run (so one whose role was handed on restates at every later
// restart; nobody who never held either role gains it):
//   neither role:        32 digits, the MAC over "nk-former\n" run "\n" meeting "\n" id "\n" name
//   host or presenter:   "01", then 32 digits, the MAC over "nk-former-role\n" run "\n" meeting "\n" id "\n" name
// Engines keep a ticket as an opaque text.
// Pure; any thread.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace nk::relay {

// What a launch code lets its holder be on joining.
enum class Standing { Attendee = 0, Presenter = 1, Host = 2 };

// A participant's place in a run of the service before this one: that run
// and the user id it had there (0: none), and whether it held the host or
// the presenter role at some time in that run, as its ticket vouches. The
// place is the run and the id.
struct FormerPlace {
    QString run;
    qint64 id = 0;
    bool hostOrPresenter = false;
    bool known() const { return id != 0; }
    bool operator==(const FormerPlace& o) const { return id == o.id && run == o.run; }
};

// Why a join's "former" vouches for no place.
enum class FormerFault {
    None,
    Malformed,   // not an object {run, id, ticket} of a run's text, an id above 0 and a ticket's form
    Unverified,  // its ticket is not this secret's for that run, id, this meeting and this name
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

    QString formerTicket(const QString& run, const QString& meeting, qint64 id, const QString& name, bool hostOrPresenter = false) const;
    // The place a join's "former" object {run, id, ticket} names, when its
    // ticket is this secret's for that run, meeting, id and name; otherwise
    // none, and `fault` says why.
    std::optional<FormerPlace> formerPlaceOf(const QJsonValue& former, const QString& meeting, const QString& name,
                                             FormerFault* fault = nullptr) const;

private:
    QByteArray m_secret;
};

}  // namespace nk::relay
