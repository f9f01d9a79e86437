#include "TlsFiles.h"

#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace nk::relay {

TlsFiles::TlsFiles(QString folder) : m_folder(std::move(folder)) {}

QString TlsFiles::defaultFolder() { return nk::xdg::dataHome() + QStringLiteral("/meetingd-tls"); }

QString TlsFiles::caFile() const { return m_folder + QStringLiteral("/ca.pem"); }
QString TlsFiles::serverCertFile() const { return m_folder + QStringLiteral("/server.pem"); }
QString TlsFiles::serverKeyFile() const { return m_folder + QStringLiteral("/server.key"); }

bool TlsFiles::ensure(QString* error) const {
    if (QFileInfo::exists(caFile()) && QFileInfo::exists(serverCertFile()) && QFileInfo::exists(serverKeyFile()))
        return true;
    if (!nk::xdg::ensureFolder(m_folder)) {
        *error = QStringLiteral("cannot make %1").arg(m_folder);
        return false;
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString caKey = m_folder + QStringLiteral("/ca.key");
    const QString csr = m_folder + QStringLiteral("/server.csr");
    const QString ext = m_folder + QStringLiteral("/server.ext");
    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(ext);
        return false;
    }
    extFile.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    extFile.close();
    const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
    const bool made =
        run({"req", "-x509", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", caKey, "-out", caFile(), "-days",
             "3650", "-subj", "/CN=netkorvel-meetingd local CA", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
            error) &&
        run({"req", "-newkey", "ec", "-pkeyopt", curve, "-nodes", "-keyout", serverKeyFile(), "-out", csr, "-subj",
             "/CN=localhost"},
            error) &&
        run({"x509", "-req", "-in", csr, "-CA", caFile(), "-CAkey", caKey, "-CAcreateserial", "-out",
             serverCertFile(), "-days", "825", "-extfile", ext},
            error);
    QFile::remove(csr);
    for (const QString& key : {caKey, serverKeyFile()})
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return made;
}

bool TlsFiles::run(const QStringList& arguments, QString* error) const {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(arguments.first(), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

}  // namespace nk::relay
