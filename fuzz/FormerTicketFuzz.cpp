// The relay's reading of a join's former place (a JSON object {meeting, name,
// former}, as it comes): whatever it accepts names the place whose ticket the
// relay issues for that run, meeting, id and name, and the role it vouches
// for is the one that ticket says; whatever it refuses has its fault, and a
// ticket not of a ticket's form (32 lower-case hex digits, or "01" and 32)
// is malformed, never one that does not verify.

#include "LaunchTokens.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nk::relay::LaunchTokens tokens(QByteArrayLiteral("0123456789abcdef0123456789abcdef"));
    const QJsonObject join = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))).object();
    const QString meeting = join.value(QLatin1String("meeting")).toString();
    const QString name = join.value(QLatin1String("name")).toString();
    const QJsonValue former = join.value(QLatin1String("former"));
    nk::relay::FormerFault fault = nk::relay::FormerFault::None;
    const auto place = tokens.formerPlaceOf(former, meeting, name, &fault);
    const QString ticket = former.toObject().value(QLatin1String("ticket")).toString();
    const QString digits = ticket.size() == 34 && ticket.startsWith(QLatin1String("01")) ? ticket.mid(2) : ticket;
    bool ticketForm = digits.size() == 32;
    for (const QChar c : digits) ticketForm = ticketForm && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    if (!ticketForm && fault == nk::relay::FormerFault::Unverified) std::abort();
    if (!place) {
        if (fault == nk::relay::FormerFault::None) std::abort();
        return 0;
    }
    if (fault != nk::relay::FormerFault::None || !place->known() || place->run.isEmpty()) std::abort();
    if (tokens.formerTicket(place->run, meeting, place->id, name, place->hostOrPresenter) != ticket) std::abort();
    return 0;
}
