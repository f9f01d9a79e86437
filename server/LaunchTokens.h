#pragma once
// Signs and checks the participant tokens inside engine launch codes: an
// HMAC-SHA256 over meeting, name and standing with the relay's secret, so
// that a launch code cannot be made up for another meeting, name or standing.
//
// Token text (lowercase hex):
//   attendee:            32 digits, the MAC over "nk1\n" meeting "\n" name
//   presenter or host:   the standing as the digits "01" (presenter) or "02" (host), then
//                        32 digits, the MAC over "nk2\n" standing "\n" meeting "\n" name
// A host login hands out host tokens; its holder joins as host. Pure; any thread.

#include <QByteArray>
#include <QString>
#include <optional>

namespace nk::relay {

// What a launch code lets its holder be on joining.
enum class Standing { Attendee = 0, Presenter = 1, Host = 2 };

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

private:
    QByteArray m_secret;
};

}  // namespace nk::relay
