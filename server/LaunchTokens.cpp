/*
 * Makes and checks keyed texts that tie a name to a meeting: tokens that carry a standing, and
 * tickets for a former place. No issued text is stored; a check computes the expected one again
 * from the same secret, through tokenFor or formerTicket, and compares. Each kind of message
 * starts with its own label, so a MAC made for one kind does not pass for another.
 */
#include "LaunchTokens.h"

#include <QJsonObject>
#include <QMessageAuthenticationCode>

namespace nk::relay {
namespace {

// Half of the 64 hex digits of a SHA-256 MAC, which leaves 128 bits.
constexpr int kMacDigits = 32;
// A run's text: what the service makes at its start, with room to spare.
constexpr int kMaxRunLength = 64;

// What a ticket of one who held the host or the presenter role begins with.
constexpr char kRoleTicketPrefix[] = "01";

bool isLowerHex(QStringView text) {
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

bool sameText(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;  // constant time: no early exit on the first mismatch
    for (int i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

LaunchTokens::LaunchTokens(QByteArray secret) : m_secret(std::move(secret)) {}

QString LaunchTokens::sign(const QByteArray& message) const {
    const QByteArray mac = QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(kMacDigits));
}

QString LaunchTokens::tokenFor(const QString& meeting, const QString& name, Standing standing) const {
    if (standing == Standing::Attendee)
        return sign(QByteArrayLiteral("nk1\n") + meeting.toUtf8() + '\n' + name.toUtf8());
    // The digits stand in front of the MAC and also inside its message, so changing 01 to 02 in a
    // token makes the check fail. standingOf reads only these two values, so the numbers of the
    // enum must stay in step with it.
    const QByteArray digits = QByteArray::number(int(standing)).rightJustified(2, '0');
    return QString::fromLatin1(digits) + sign(QByteArrayLiteral("nk2\n") + digits + '\n' + meeting.toUtf8() + '\n' + name.toUtf8());
}

std::optional<Standing> LaunchTokens::standingOf(const QString& meeting, const QString& name, const QString& token) const {
    Standing standing = Standing::Attendee;
    if (token.size() == kMacDigits + 2) {
        const QStringView digits = QStringView(token).left(2);
        if (digits == u"01") standing = Standing::Presenter;
        else if (digits == u"02") standing = Standing::Host;
        else return std::nullopt;
    } else if (token.size() != kMacDigits) {
        return std::nullopt;
    }
    // The token is lower-cased first, so a MAC in upper-case hex is accepted here; formerPlaceOf
    // takes lower case only.
    if (!sameText(tokenFor(meeting, name, standing).toLatin1(), token.toLower().toLatin1())) return std::nullopt;
    return standing;
}

QString LaunchTokens::formerTicket(const QString& run, const QString& meeting, qint64 id, const QString& name, bool hostOrPresenter) const {
    const QByteArray message = run.toUtf8() + '\n' + meeting.toUtf8() + '\n' + QByteArray::number(id) + '\n' + name.toUtf8();
    if (!hostOrPresenter) return sign(QByteArrayLiteral("nk-former\n") + message);
    return QLatin1String(kRoleTicketPrefix) + sign(QByteArrayLiteral("nk-former-role\n") + message);
}

std::optional<FormerPlace> LaunchTokens::formerPlaceOf(const QJsonValue& former, const QString& meeting, const QString& name,
                                                       FormerFault* fault) const {
    auto none = [fault](FormerFault why) {
        if (fault) *fault = why;
        return std::nullopt;
    };
    // Cleared first, so a caller's old value does not outlast a success; a refusal overwrites it.
    if (fault) *fault = FormerFault::None;
    if (!former.isObject()) return none(FormerFault::Malformed);
    const QJsonObject o = former.toObject();
    const QJsonValue run = o.value(QLatin1String("run"));
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue ticket = o.value(QLatin1String("ticket"));
    if (!run.isString() || !id.isDouble() || !ticket.isString()) return none(FormerFault::Malformed);
    const QString runText = run.toString();
    // A whole number a 64-bit id holds; any other answers 0.
    const qint64 number = id.toInteger(0);
    if (runText.isEmpty() || runText.size() > kMaxRunLength || number <= 0) return none(FormerFault::Malformed);
    const QString given = ticket.toString();
    // Length decides along with the prefix: a plain ticket of 32 digits may happen to begin with
    // 01. The role is only a claim until the MAC below, whose label depends on it, confirms it.
    const bool role = given.size() == kMacDigits + 2 && given.startsWith(QLatin1String(kRoleTicketPrefix));
    if ((given.size() != kMacDigits && !role) || !isLowerHex(QStringView(given).right(kMacDigits))) return none(FormerFault::Malformed);
    // Unverified means a well-formed ticket whose MAC does not match this run, meeting, id, name
    // and role.
    if (!sameText(formerTicket(runText, meeting, number, name, role).toLatin1(), given.toLatin1())) return none(FormerFault::Unverified);
    return FormerPlace{runText, number, role};
}

}  // namespace nk::relay
