/*
 * Runs the openssl command three times to build a small chain of trust on disk. The constructor
 * does all the work and reports through m_ok and m_error instead of throwing, so callers check
 * ok() before they use the file paths. The two functions at the end each hold one shared instance.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>

namespace nk::test {

TestCertificates::TestCertificates(const QString& name) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QFile ext(m_dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write server.ext");
        return;
    }
    // The x509 step reads these extensions. TLS clients match the host they dialled against
    // subjectAltName, so both the name and the numeric address must be listed.
    ext.write("basicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    ext.close();
    const QString ec = QStringLiteral("ec_paramgen_curve:prime256v1");
    // Order matters: the last step signs server.csr with ca.key, which the first two leave behind.
    // && stops at the first failure, so m_error describes that one. -nodes leaves the keys
    // unencrypted, so no passphrase is asked for.
    m_ok = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", m_dir.filePath("ca.key"),
                "-out", caFile(), "-days", "2", "-subj", "/CN=" + name, "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
           run({"req", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", serverKeyFile(), "-out",
                m_dir.filePath("server.csr"), "-subj", "/CN=localhost"}) &&
           run({"x509", "-req", "-in", m_dir.filePath("server.csr"), "-CA", caFile(), "-CAkey",
                m_dir.filePath("ca.key"), "-CAcreateserial", "-out", serverCertFile(), "-days", "2", "-extfile",
                ext.fileName()});
}

bool TestCertificates::run(const QStringList& arguments) {
    QProcess openssl;
    // openssl reports errors on stderr; merging puts them into the readAll() that fills m_error.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1: %2").arg(arguments.first(), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

QString TestCertificates::caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
QString TestCertificates::serverCertFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
QString TestCertificates::serverKeyFile() const { return m_dir.filePath(QStringLiteral("server.key")); }

const TestCertificates& trustedAuthority() {
    static const TestCertificates authority;
    return authority;
}

const TestCertificates& strangerAuthority() {
    static const TestCertificates authority(QStringLiteral("another test CA"));
    return authority;
}

}  // namespace nk::test
