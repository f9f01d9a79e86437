// The relay's token reader on arbitrary meeting, name and token (split at
// the first two line feeds): whatever it accepts must be the token the relay
// issues for that meeting, name and standing, and no other standing's.

#include "LaunchTokens.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    if (parts.size() < 3) return 0;
    const nk::relay::LaunchTokens tokens(QByteArrayLiteral("0123456789abcdef0123456789abcdef"));
    const QString& meeting = parts[0];
    const QString& name = parts[1];
    const QString token = parts.mid(2).join(u'\n');
    const auto standing = tokens.standingOf(meeting, name, token);
    if (!standing) return 0;
    if (tokens.tokenFor(meeting, name, *standing) != token.toLower()) std::abort();
    for (auto other : {nk::relay::Standing::Attendee, nk::relay::Standing::Presenter, nk::relay::Standing::Host})
        if (other != *standing && tokens.tokenFor(meeting, name, other) == token.toLower()) std::abort();
    return 0;
}
