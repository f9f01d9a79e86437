// The autostart entry reader on well-formed and broken entries, and entries
// written for awkward program paths reading back as the same program.

#include "platform/AutostartEntries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(AutostartEntries, ExecProgramUndoesQuotingAndRefusesBrokenQuoting) {
    const struct {
        const char* exec;
        const char* program;
    } cases[] = {
        {"/usr/bin/netkorvel --hidden %U", "/usr/bin/netkorvel"},
        {"  /usr/bin/lead", "/usr/bin/lead"},
        {"\"/opt/Net Korvel/bin/nk\" %u", "/opt/Net Korvel/bin/nk"},
        {"\"/a\\\"b\\`c\\$d\\\\e\"", "/a\"b`c$d\\e"},
        {"/a%%b", "/a%b"},
        {"\"/unterminated", ""},
        {"\"/ends in backslash\\", ""},
        {"\"/a\"b", ""},
        {"\"/a\\qb\"", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nk::autostart::execProgram(QString::fromUtf8(c.exec)), QString::fromUtf8(c.program)) << c.exec;
}

TEST(AutostartEntries, ReaderTakesOnlyTheDesktopEntryGroup) {
    const struct {
        const char* text;
        bool parsed;
        const char* exec;
        bool hidden;
    } cases[] = {
        {"[Desktop Entry]\r\nExec=/a\\sb\\\\c\r\nHidden=true\r\n", true, "/a b\\c", true},
        {"# comment\n[Desktop Entry]\nExec[de]=/localised\nExec = /plain \nExec=/second\nHidden=True\n", true,
         "/plain", false},
        {"[Other]\nExec=/other\n[Desktop Entry]\nName=x\n[Desktop Action new]\nExec=/action\n", true, "", false},
        {"[Desktop Entry]\n[Desktop Entry]\nExec=/repeated-group\n", true, "", false},
        {"Exec=/no-group\n", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        const auto entry = nk::autostart::parseDesktopEntry(QByteArray(c.text));
        ASSERT_EQ(entry.has_value(), c.parsed) << c.text;
        if (!entry) continue;
        EXPECT_EQ(entry->exec, QString::fromUtf8(c.exec)) << c.text;
        EXPECT_EQ(entry->hidden, c.hidden) << c.text;
    }
}

TEST(AutostartEntries, WrittenEntriesRunTheirProgramAndAreRemovedAgain) {
    // The test binary has XDG folders of its own.
    QDir(nk::autostart::folder()).removeRecursively();
    // Another program's entry under the name ours would take stays.
    ASSERT_TRUE(QDir().mkpath(nk::autostart::folder()));
    QFile other(nk::autostart::folder() + QStringLiteral("/nk.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nExec=/usr/bin/other\n");
    other.close();

    for (const QString& program : {QStringLiteral("/usr/bin/nk"), QStringLiteral("/opt/Net Korvel/bin/nk"),
                                   QStringLiteral("/tmp/a\"b$c`d\\e%f %%g"), QStringLiteral("/tmp/new\nline\ttab"),
                                   QStringLiteral("/tmp/überall/nk")}) {
        ASSERT_TRUE(nk::autostart::addEntry(program, QStringLiteral("nk")));
        const QStringList found = nk::autostart::entriesRunning(program);
        ASSERT_EQ(found.size(), 1) << program.toStdString();
        EXPECT_NE(found.first(), other.fileName());
        EXPECT_TRUE(nk::autostart::removeEntries(program));
        EXPECT_TRUE(nk::autostart::entriesRunning(program).isEmpty()) << program.toStdString();
    }
    EXPECT_EQ(nk::autostart::entriesRunning(QStringLiteral("/usr/bin/other")), QStringList{other.fileName()});
}

}  // namespace
