/*
 * Keeps a CA and a server certificate signed by it usable on disk by running the openssl command.
 * ensure() locks the folder, checks the CA pair first and the server pair after it, and remakes
 * from the first part that does not fit. makeCa() and makeServer() write under temporary names,
 * rename on success and remove leftovers either way. The lock is held until ensure() returns, so
 * the checks and renames of two starts do not mix.
 */
#include "TlsFiles.h"

#include "platform/Log.h"
#include "platform/XdgFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>

namespace nk::relay {

namespace {

// Two minutes, twice what run() allows a single openssl command.
constexpr int kLockWaitMs = 120000;

// Where a file is written before it takes its place: unique to this process.
QString temporaryFor(const QString& path) {
    // In process 4242, ca.pem is first written as ca.pem.tmp-4242 in the same folder, so the later
    // rename stays within one file system.
    return path + QStringLiteral(".tmp-%1").arg(QCoreApplication::applicationPid());
}

// Moves the complete temporary files into place, replacing what was there.
bool putInPlace(const QStringList& paths, QString* error) {
    for (const QString& path : paths) {
        // rename() replaces an existing target in one step, where QFile::rename() would refuse.
        // The files move one by one, so a stop between two moves can leave a new key beside an old
        // certificate; the next ensure() notices that through keyFits().
        if (std::rename(QFile::encodeName(temporaryFor(path)).constData(), QFile::encodeName(path).constData()) != 0) {
            *error = QStringLiteral("cannot move %1 into place").arg(path);
            return false;
        }
    }
    return true;
}

void removeTemporaries(const QStringList& paths) {
    for (const QString& path : paths) QFile::remove(temporaryFor(path));
}

// The shift clears the top bit, so the first of the 24 hex digits is at most 7 and the serial
// stays positive. It is random because each CA made here has the same subject name, and issuer and
// serial together must tell certificates apart.
QString randomSerial() {
    return QStringLiteral("0x%1%2")
        .arg(QRandomGenerator::system()->generate64() >> 1, 16, 16, QLatin1Char('0'))
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

TlsFiles::TlsFiles(QString folder) : m_folder(std::move(folder)) {}

QString TlsFiles::defaultFolder() { return nk::xdg::dataHome() + QStringLiteral("/meetingd-tls"); }

QString TlsFiles::caFile() const { return m_folder + QStringLiteral("/ca.pem"); }
QString TlsFiles::caKeyFile() const { return m_folder + QStringLiteral("/ca.key"); }
QString TlsFiles::serverCertFile() const { return m_folder + QStringLiteral("/server.pem"); }
QString TlsFiles::serverKeyFile() const { return m_folder + QStringLiteral("/server.key"); }

bool TlsFiles::ensure(QString* error) const {
    if (!nk::xdg::ensureFolder(m_folder)) {
        *error = QStringLiteral("cannot make %1").arg(m_folder);
        return false;
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QLockFile lock(m_folder + QStringLiteral("/.lock"));
    // Only a holder that is gone makes the lock stale, however long openssl takes.
    lock.setStaleLockTime(0);
    // A first try without waiting, so that a wait is logged before it begins.
    if (!lock.tryLock(0)) {
        nk::log::write(QStringLiteral("[meetingd] waiting for another start's lock of %1").arg(m_folder));
        if (!lock.tryLock(kLockWaitMs)) {
            *error = QStringLiteral("cannot lock %1 (another start holds it)").arg(m_folder);
            return false;
        }
    }
    const bool caThere = QFileInfo::exists(caFile()) && QFileInfo::exists(caKeyFile());
    const bool caFits = caThere && keyFits(caKeyFile(), caFile());
    if (!caFits) {
        if (caThere)
            nk::log::write(QStringLiteral("[meetingd] the CA key and certificate in %1 do not belong together: "
                                          "making a new CA (clients must trust the new %2)")
                               .arg(m_folder, caFile()));
        // A new CA makes an existing server certificate worthless, so both are made, in this
        // order: makeServer() signs with the CA files.
        if (!makeCa(error) || !makeServer(error)) return false;
        return true;
    }
    const bool serverThere = QFileInfo::exists(serverCertFile()) && QFileInfo::exists(serverKeyFile());
    if (serverThere && keyFits(serverKeyFile(), serverCertFile()) && serverFitsCa()) return true;
    if (serverThere)
        nk::log::write(QStringLiteral("[meetingd] the server key and certificate in %1 do not fit its CA: making new ones").arg(m_folder));
    return makeServer(error);
}

// Both commands print the public key in the same PEM form, so comparing the bytes is enough. An
// unreadable file counts as not fitting, so ensure() replaces it instead of failing.
bool TlsFiles::keyFits(const QString& keyFile, const QString& certFile) const {
    QString ignored;
    QByteArray fromKey;
    QByteArray fromCert;
    return run({"pkey", "-in", keyFile, "-pubout"}, &ignored, &fromKey) &&
           run({"x509", "-in", certFile, "-noout", "-pubkey"}, &ignored, &fromCert) && !fromKey.isEmpty() && fromKey == fromCert;
}

bool TlsFiles::serverFitsCa() const {
    QString ignored;
    // verify also fails for an expired server certificate, so a later start makes a new one.
    return run({"verify", "-CAfile", caFile(), serverCertFile()}, &ignored);
}

bool TlsFiles::makeCa(QString* error) const {
    const QStringList files{caKeyFile(), caFile()};
    // The chain stops at the first failure. The key's permissions are narrowed before the rename,
    // so it takes its final name already owner-only.
    const bool made = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                           temporaryFor(caKeyFile()), "-out", temporaryFor(caFile()), "-days", "3650", "-set_serial", randomSerial(),
                           "-subj", "/CN=netkorvel-meetingd local CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                           "keyUsage=critical,keyCertSign,cRLSign"},
                          error) &&
                      QFile::setPermissions(temporaryFor(caKeyFile()), QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                      putInPlace(files, error);
    removeTemporaries(files);
    return made;
}

bool TlsFiles::makeServer(QString* error) const {
    const QString csr = temporaryFor(m_folder + QStringLiteral("/server.csr"));
    const QString ext = temporaryFor(m_folder + QStringLiteral("/server.ext"));
    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write %1").arg(ext);
        return false;
    }
    extFile.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    extFile.close();
    const QStringList files{serverKeyFile(), serverCertFile()};
    const bool made =
        run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", temporaryFor(serverKeyFile()),
             "-out", csr, "-subj", "/CN=localhost"},
            error) &&
        QFile::setPermissions(temporaryFor(serverKeyFile()), QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        run({"x509", "-req", "-in", csr, "-CA", caFile(), "-CAkey", caKeyFile(), "-set_serial", randomSerial(), "-out",
             temporaryFor(serverCertFile()), "-days", "825", "-extfile", ext},
            error) &&
        putInPlace(files, error);
    QFile::remove(csr);
    QFile::remove(ext);
    removeTemporaries(files);
    return made;
}

bool TlsFiles::run(const QStringList& arguments, QString* error, QByteArray* output) const {
    QProcess openssl;
    // When the caller wants the output, stderr stays apart so that a warning cannot get into a
    // compared key; otherwise both are merged for the error text.
    openssl.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    const bool finished = openssl.waitForFinished(60000);
    if (output) *output = openssl.readAllStandardOutput();
    // A missing openssl ends here too: waitForFinished() answers false for a process that did not
    // start.
    if (!finished || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2").arg(arguments.first(), QString::fromLocal8Bit(output ? openssl.readAllStandardError() : openssl.readAll()));
        return false;
    }
    return true;
}

}  // namespace nk::relay
