// The desktop entry run.sh registers for netkorvel:// links: with no desktop
// environment, xdg-open and gio open both hand the link to the program, whose
// path the entry quotes only when the desktop-entry format asks for it.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LinkHandler : public ::testing::Test {
protected:
    // A stand-in client at `path` that appends its argument to `got`.
    QString standIn(const QString& path) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(got()).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString got() const { return home.filePath(QStringLiteral("got")); }
    // No desktop environment: only the folders of the test's own.
    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY", QStringLiteral(":0")));
        return env;
    }
    int run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(home.path());
        process.start(program, arguments);
        if (!process.waitForFinished(20000)) return -1;
        return process.exitCode();
    }
    QString registered(const QString& program) {
        EXPECT_EQ(run(QStringLiteral(NK_SOURCE_DIR "/scripts/register-link-handler.sh"), {program}), 0);
        QFile entry(home.filePath(QStringLiteral("data/applications/netkorvel.desktop")));
        EXPECT_TRUE(entry.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Exec="))) return line.mid(5);
        return QString();
    }
    // The links the stand-in received, once `count` arrived.
    QStringList received(int count) {
        QStringList lines;
        nk::test::waitFor([&] {
            QFile file(got());
            lines = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                   : QStringList();
            return lines.size() >= count;
        });
        return lines;
    }
    QTemporaryDir home;
};

}  // namespace

TEST_F(LinkHandler, XdgOpenAndGioOpenHandTheLinkToThePlainProgram) {
    const QString program = standIn(home.filePath(QStringLiteral("bin/netkorvel")));
    EXPECT_EQ(registered(program), program + QStringLiteral(" %u"));
    EXPECT_EQ(run(QStringLiteral("xdg-open"), {QStringLiteral("netkorvel://6170693d-75")}), 0);
    EXPECT_EQ(received(1), QStringList{QStringLiteral("netkorvel://6170693d-75")});
    EXPECT_EQ(run(QStringLiteral("gio"), {QStringLiteral("open"), QStringLiteral("netkorvel://abc")}), 0);
    EXPECT_EQ(received(2), (QStringList{QStringLiteral("netkorvel://6170693d-75"), QStringLiteral("netkorvel://abc")}));
}

// A path the format reserves characters of is quoted and escaped, so that a
// launcher that reads the format (gio) finds the program.
TEST_F(LinkHandler, APathThatNeedsQuotingIsQuotedAndEscaped) {
    const QString program = standIn(home.filePath(QStringLiteral("my apps/net$korvel")));
    EXPECT_EQ(registered(program), QStringLiteral("\"%1/my apps/net\\\\$korvel\" %u").arg(home.path()));
    EXPECT_EQ(run(QStringLiteral("gio"), {QStringLiteral("open"), QStringLiteral("netkorvel://abc")}), 0);
    EXPECT_EQ(received(1), QStringList{QStringLiteral("netkorvel://abc")});
}
