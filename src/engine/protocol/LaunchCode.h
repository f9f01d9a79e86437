#pragma once
// The engine launch code: where the relay is, which meeting, who, and the
// relay's signature over meeting and name.
//
// Text form: the lowercase hex of the UTF-8 lines
//   "nk1" \n host \n port \n meeting \n name \n token
// Hex holds no "-", so the text survives the client, which passes only what
// stands before the first "-". The token is issued by the relay (HMAC over
// meeting and name); this class only carries it. The code is a secret: log
// it masked.

#include <QString>
#include <optional>

namespace nk::proto {

struct LaunchCode {
    QString host;
    quint16 port = 0;
    QString meeting;
    QString name;
    QString token;

    // Empty when a field cannot be carried (see isValidName/isValidMeeting).
    QString encode() const;
    // Refuses anything not produced by encode(); *error says why.
    static std::optional<LaunchCode> decode(const QString& text, QString* error = nullptr);

    static bool isValidMeeting(const QString& meeting);  // [A-Za-z0-9_.]{1,64}
    static bool isValidName(const QString& name);        // 1..64 UTF-16 units of valid Unicode, no control characters
};

}  // namespace nk::proto
