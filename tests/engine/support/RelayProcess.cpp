#include "RelayProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace nk::test {

RelayProcess::RelayProcess(const QJsonObject& demo) {
    if (!demo.isEmpty()) {
        QJsonObject meeting = demo;
        meeting.insert(QStringLiteral("id"), QStringLiteral("demo"));
        meeting.insert(QStringLiteral("name"), QStringLiteral("Demo"));
        const QJsonObject config{{QStringLiteral("secret"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                                 {QStringLiteral("meetings"), QJsonArray{meeting}}};
        const QString path = m_configDir.filePath(QStringLiteral("meetingd.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0) return;
        m_configArguments = {QStringLiteral("--config"), path};
    }
    m_process.setProgram(QStringLiteral(NK_MEETINGD_PATH));
    m_process.setArguments(m_configArguments + QStringList{QStringLiteral("--port"), QStringLiteral("0")});
    m_process.start();
    if (!m_process.waitForStarted(5000)) return;
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(10000)) line += m_process.readAllStandardOutput();
    if (!line.startsWith("netkorvel-meetingd listening on ")) return;
    m_port = quint16(line.trimmed().mid(line.trimmed().lastIndexOf(':') + 1).toUInt());
}

RelayProcess::~RelayProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString RelayProcess::launchCode(const QString& name, const QString& meeting) {
    QProcess command;
    command.start(QStringLiteral(NK_MEETINGD_PATH),
                  m_configArguments + QStringList{QStringLiteral("--launch-code"), meeting, name, QStringLiteral("--port"),
                                                  QString::number(m_port)});
    command.waitForFinished(10000);
    return QString::fromLatin1(command.readAllStandardOutput()).trimmed();
}

QString RelayProcess::log() {
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

}  // namespace nk::test
