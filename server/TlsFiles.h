#pragma once
// The meeting service's own certificate authority and its server
// certificate for 127.0.0.1 and localhost, made with the openssl command on
// first start in a folder of the service's data (keys owner-only). The
// client trusts the CA through its extra-CA setting, in addition to the
// system's roots. Blocks while openssl runs; main thread of the service.
//
// Services starting at once make the files one at a time: each takes the
// folder's lock file before it looks, and writes each file under a
// temporary name that is renamed into place only when complete, so no start
// sees half a set. A start that finds a CA key and certificate that do not
// belong together (or a server pair that does not fit the CA) makes new ones
// and logs why.

#include <QString>

namespace nk::relay {

class TlsFiles {
public:
    explicit TlsFiles(QString folder);

    static QString defaultFolder();  // <XDG data>/netkorvel/meetingd-tls

    // Makes the files that are missing or do not match; false with *error
    // when openssl fails or the folder's lock cannot be had.
    bool ensure(QString* error) const;

    QString caFile() const;
    QString serverCertFile() const;
    QString serverKeyFile() const;
    QString caKeyFile() const;

private:
    bool run(const QStringList& arguments, QString* error, QByteArray* output = nullptr) const;
    // Whether the private key in `keyFile` is the one of the certificate in `certFile`.
    bool keyFits(const QString& keyFile, const QString& certFile) const;
    bool serverFitsCa() const;
    bool makeCa(QString* error) const;
    bool makeServer(QString* error) const;

    QString m_folder;
};

}  // namespace nk::relay
