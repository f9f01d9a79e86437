#pragma once
// Signs and checks the participant tokens inside engine launch codes: an
// HMAC-SHA256 over meeting and name with the relay's secret, so that a
// launch code cannot be made up for another meeting or name.

#include <QByteArray>
#include <QString>

namespace nk::relay {

class LaunchTokens {
public:
    explicit LaunchTokens(QByteArray secret);

    QString tokenFor(const QString& meeting, const QString& name) const;
    bool verify(const QString& meeting, const QString& name, const QString& token) const;

private:
    QByteArray m_secret;
};

}  // namespace nk::relay
