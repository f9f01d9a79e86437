#pragma once
// The short meeting link ("POST /rest/confManage/getShortUrlHemlo"): answers
// the meeting's short join link only for a "userSign" that a quick login
// handed out, together with the meeting password of that same answer as
// the client sends it (decrypted from "gPcode", or "gPcode" as handed out);
// the meeting code alone is not enough. Every refusal is answered with its
// error code. Main thread of the service.

#include "HttpService.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace nk::relay {

// The signatures the quick login handed out, with the passwords of the
// same answer.
class IssuedSigns {
public:
    void remember(const QString& userSign, const QString& meetingId, const QStringList& passwords);
    // The meeting of `userSign` when `password` came with it.
    std::optional<QString> meetingFor(const QString& userSign, const QString& password) const;

private:
    struct Issued {
        QString meetingId;
        QStringList passwords;
    };
    QHash<QString, Issued> m_issued;
};

class ShortUrl {
public:
    static constexpr int kBadRequest = 80001;
    static constexpr int kUnknownSign = 90007;

    ShortUrl(std::shared_ptr<const IssuedSigns> signs, QString host, quint16 httpsPort);

    HttpServiceReply answer(const HttpServiceRequest& request) const;

private:
    std::shared_ptr<const IssuedSigns> m_signs;
    QString m_host;
    quint16 m_httpsPort;
};

}  // namespace nk::relay
