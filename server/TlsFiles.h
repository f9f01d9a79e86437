#pragma once
// The meeting service's own certificate authority and its server
// certificate for 127.0.0.1 and localhost, made with the openssl command on
// first start in a folder of the service's data (keys owner-only). The
// client trusts the CA through its extra-CA setting, in addition to the
// system's roots. Blocks while openssl runs; main thread of the service.

#include <QString>

namespace nk::relay {

class TlsFiles {
public:
    explicit TlsFiles(QString folder);

    static QString defaultFolder();  // <XDG data>/netkorvel/meetingd-tls

    // Makes the files that are missing; false with *error when openssl fails.
    bool ensure(QString* error) const;

    QString caFile() const;
    QString serverCertFile() const;
    QString serverKeyFile() const;

private:
    bool run(const QStringList& arguments, QString* error) const;

    QString m_folder;
};

}  // namespace nk::relay
