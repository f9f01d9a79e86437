#pragma once
// A throw-away certificate authority and a server certificate signed by it,
// for "localhost" and 127.0.0.1, made with the openssl command in a
// temporary folder that lives as long as this object.

#include <QString>
#include <QTemporaryDir>

namespace nk::test {

class TestCertificates {
public:
    // `name` distinguishes the subjects of two authorities in one test.
    explicit TestCertificates(const QString& name = QStringLiteral("netkorvel test CA"));

    bool ok() const { return m_ok; }
    QString errorText() const { return m_error; }
    QString caFile() const;
    QString serverCertFile() const;
    QString serverKeyFile() const;

private:
    bool run(const QStringList& arguments);

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};

// The test binary's two authorities, made on first use and kept to its end
// (openssl runs once per authority and process, not per suite or test): the
// one the HTTPS tests trust through "HttpClient.extraCAFile", and a stranger
// whose servers they must refuse.
const TestCertificates& trustedAuthority();
const TestCertificates& strangerAuthority();

}  // namespace nk::test
