// netkorvel-bot as a user runs it: options it cannot carry out are refused
// before it connects, with the fault named, and the exit code tells a bot
// that the service dropped from one that left.

#include "BotProcess.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace nk::test;

TEST(BotCommands, RefusesOptionsItCannotCarryOutAndNamesTheFault) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    const QString code = relay.launchCode(QStringLiteral("bob"));
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{"--set-data", "mute.all=yes"}, "room data values are 64-bit integers"},
        {{"--set-data", "big=9223372036854775808"}, "room data values are 64-bit integers"},
        {{"--set-data", "=1"}, "--set-data takes key=value"},
        {{"--leave-after", "soon"}, "--leave-after takes seconds"},
        {{"--leave-after", "-1"}, "--leave-after takes seconds"},
        {{"--leave-after", "nan"}, "--leave-after takes seconds"},
        {{"--say-to", "bob:hi"}, "--say-to takes id:text"},
        {{"--display-video", "x"}, "--display-video takes a participant id"},
        {{"--greet"}, "--greet needs --say"},
        {{"--annotate-each-document"}, "--annotate-each-document needs --annotate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        BotProcess bot(QStringList{"--launch-code", code} + c.arguments);
        ASSERT_TRUE(bot.waitForExit());
        EXPECT_EQ(bot.exitCode(), 1);
        EXPECT_TRUE(bot.errors().contains(QString::fromUtf8(c.error))) << bot.errors().toStdString();
        EXPECT_TRUE(bot.lines().isEmpty()) << "refused before it connected";
    }

    // A code the bot can tell is broken: exit 1 before it connects.
    const QString token = nk::proto::LaunchCode::decode(code)->token;
    const QString withoutToken = code.left(code.size() - 2 * token.size());
    const struct {
        QString code;
        const char* error;
    } codes[] = {
        {withoutToken.left(withoutToken.size() - 4), "launch code is cut short"},
        {code.left(code.size() - 1), "odd length"},
        {code.left(8) + "zz" + code.mid(10), "not a hex digit"},
        {withoutToken + QString::fromLatin1(QByteArray("0123").toHex()), "bad token"},
    };
    for (const auto& c : codes) {
        BotProcess bot({"--launch-code", c.code});
        ASSERT_TRUE(bot.waitForExit());
        EXPECT_EQ(bot.exitCode(), 1) << c.error;
        EXPECT_TRUE(bot.errors().contains(QString::fromUtf8(c.error))) << bot.errors().toStdString();
    }
    // A token the relay did not issue (here one cut short by a byte): the
    // relay refuses it, the engine log says so, and the exit code is 2.
    BotProcess refused({"--launch-code", code.left(code.size() - 2)});
    ASSERT_TRUE(refused.waitForExit());
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(refused.errors().contains("the launch code is not valid for this meeting and name"))
        << refused.errors().toStdString();
}

// A launch code is a secret: the bot takes it from a file or its environment,
// and its command line, which every local user reads, never shows it.
TEST(BotCommands, TakesItsCodeFromAFileOrItsEnvironmentAndRefusesItOnTheCommandLine) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    const QString code = relay.launchCode(QStringLiteral("ann"));
    auto commandLine = [](qint64 pid) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    };

    QProcess onArgv;
    onArgv.start(BotProcess::program(), {QStringLiteral("--launch-code"), code});
    ASSERT_TRUE(onArgv.waitForFinished(10000));
    EXPECT_EQ(onArgv.exitCode(), 1);
    EXPECT_TRUE(onArgv.readAllStandardError().contains("visible to every local user"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("code"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    file.write(code.toUtf8() + "\n");
    file.close();
    BotProcess fromFile({"--launch-code-file", path, "--leave-after", "30"});
    EXPECT_GT(fromFile.joinedUserId(), 0) << fromFile.errors().toStdString();
    EXPECT_FALSE(commandLine(fromFile.processId()).contains(code.toUtf8()));
    // BotProcess hands "--launch-code" over in the environment.
    BotProcess fromEnvironment({"--launch-code", relay.launchCode(QStringLiteral("bob")), "--leave-after", "30"});
    EXPECT_GT(fromEnvironment.joinedUserId(), 0) << fromEnvironment.errors().toStdString();
    const QByteArray shown = commandLine(fromEnvironment.processId());
    EXPECT_FALSE(shown.contains(relay.launchCode(QStringLiteral("bob")).toUtf8())) << shown.toStdString();
    EXPECT_FALSE(shown.isEmpty());

    BotProcess missing({"--launch-code-file", folder.filePath(QStringLiteral("none"))});
    ASSERT_TRUE(missing.waitForExit());
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_TRUE(missing.errors().contains("--launch-code-file: cannot read")) << missing.errors().toStdString();
}

TEST(BotCommands, ABotTheServiceDropsExitsWithFourOneThatLeavesWithZero) {
    auto relay = std::make_unique<RelayProcess>();
    ASSERT_TRUE(relay->started()) << relay->log().toStdString();
    BotProcess leaver({"--launch-code", relay->launchCode(QStringLiteral("ann")), "--leave-after", "0.2"});
    // The bot's engine tries the lost service again for a second only.
    qputenv("NK_RECONNECT_WINDOW_MS", "1000");
    BotProcess stayer({"--launch-code", relay->launchCode(QStringLiteral("bob"))});
    qunsetenv("NK_RECONNECT_WINDOW_MS");
    ASSERT_TRUE(leaver.waitFor("OnRoomJoin", {{"result", 0}}));
    ASSERT_TRUE(stayer.waitFor("OnRoomJoin", {{"result", 0}}));
    ASSERT_TRUE(leaver.waitForExit());
    EXPECT_EQ(leaver.exitCode(), 0);

    relay.reset();  // the service goes away under the bot
    ASSERT_TRUE(stayer.waitForExit());
    EXPECT_EQ(stayer.exitCode(), 4);
    EXPECT_EQ(stayer.count("OnRoomReconnecting"), 1);
    EXPECT_EQ(stayer.count("OnRoomLeave", {{"reason", 2}}), 1);
}

// --greet says the message again to each later joiner, once, and not to
// those who were there when the bot joined.
TEST(BotCommands, AGreeterSaysItsMessageToEachLaterJoinerOnce) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    BotProcess early({"--launch-code", relay.launchCode(QStringLiteral("early")), "--leave-after", "30"});
    ASSERT_NE(early.joinedUserId(), 0);
    BotProcess greeter({"--launch-code", relay.launchCode(QStringLiteral("greeter")), "--say", "欢迎", "--greet",
                        "--leave-after", "30"});
    const qint64 greeterId = greeter.joinedUserId();
    ASSERT_NE(greeterId, 0);
    ASSERT_TRUE(early.waitFor("OnChatMessage", {{"from", greeterId}, {"text", "欢迎"}}));
    BotProcess late({"--launch-code", relay.launchCode(QStringLiteral("late")), "--leave-after", "30"});
    ASSERT_NE(late.joinedUserId(), 0);
    ASSERT_TRUE(late.waitFor("OnChatMessage", {{"from", greeterId}, {"text", "欢迎"}}, 15000)) << greeter.lines().join('\n').toStdString();
    // One more joiner: its greeting reaches everyone present, after any
    // second greeting for late would have.
    BotProcess last({"--launch-code", relay.launchCode(QStringLiteral("last")), "--leave-after", "30"});
    ASSERT_TRUE(last.waitFor("OnChatMessage", {{"from", greeterId}, {"text", "欢迎"}}, 15000));
    EXPECT_TRUE(waitFor([&] { return late.count("OnChatMessage", {{"from", greeterId}}) >= 2; }, 15000));
    EXPECT_TRUE(waitFor([&] { return early.count("OnChatMessage", {{"from", greeterId}}) >= 3; }, 15000));
    EXPECT_EQ(early.count("OnChatMessage", {{"from", greeterId}}), 3) << "its start, then one for late and one for last";
    EXPECT_EQ(late.count("OnChatMessage", {{"from", greeterId}}), 2);
    EXPECT_EQ(last.count("OnChatMessage", {{"from", greeterId}}), 1);
}
