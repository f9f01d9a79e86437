#include "LaunchTokens.h"

#include <QMessageAuthenticationCode>

namespace nk::relay {

LaunchTokens::LaunchTokens(QByteArray secret) : m_secret(std::move(secret)) {}

QString LaunchTokens::tokenFor(const QString& meeting, const QString& name) const {
    const QByteArray message = QByteArrayLiteral("nk1\n") + meeting.toUtf8() + '\n' + name.toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(32));
}

bool LaunchTokens::verify(const QString& meeting, const QString& name, const QString& token) const {
    const QByteArray expected = tokenFor(meeting, name).toLatin1();
    const QByteArray given = token.toLower().toLatin1();
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;  // constant time: no early exit on the first mismatch
    for (int i = 0; i < expected.size(); ++i) difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    return difference == 0;
}

}  // namespace nk::relay
