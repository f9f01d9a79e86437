#include "LaunchTokens.h"

#include <QMessageAuthenticationCode>

namespace nk::relay {
namespace {

constexpr int kMacDigits = 32;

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
    if (!sameText(tokenFor(meeting, name, standing).toLatin1(), token.toLower().toLatin1())) return std::nullopt;
    return standing;
}

}  // namespace nk::relay
