#pragma once
// A PATH of the test's own, in place of the desktop's, while it lives: it
// holds an `xdg-open` written by the test (one that notes each address in
// a file and ends with a chosen status, after printing what a desktop's
// opener prints when it has no handler), or none at all. A machine with an
// opener of its own at /usr/bin still finds only the test's: the system's
// folders follow the test's, and a PATH without an opener holds the test's
// empty folder alone.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace nk::test {

class FakeOpener {
public:
    enum class Kind { Takes, NoMethod, Lingers, None };

    explicit FakeOpener(Kind kind) : m_savedPath(qgetenv("PATH")) {
        if (kind != Kind::None) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
            if (script.open(QIODevice::WriteOnly)) {
                QByteArray body = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log().toUtf8() + "'\n";
                if (kind == Kind::NoMethod) body += "echo 'xdg-open: no method available for opening '\"$1\" >&2\nexit 3\n";
                if (kind == Kind::Lingers) body += "exec sleep 5 </dev/null >/dev/null 2>&1\n";
                script.write(body);
                script.close();
                script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        // Only the opener's folder and the system's tools: no opener of the
        // machine's own is found instead of this one.
        qputenv("PATH", (m_dir.path() + (kind == Kind::None ? QString() : QStringLiteral(":/usr/bin:/bin"))).toUtf8());
    }
    ~FakeOpener() { qputenv("PATH", m_savedPath); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The addresses the opener was run with, in order.
    QStringList opened() const {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString log() const { return m_dir.filePath(QStringLiteral("opened.txt")); }
    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};

}  // namespace nk::test
