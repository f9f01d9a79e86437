// The bridge on the real engine library, against a netkorvel-meetingd on
// loopback and a netkorvel-bot in its own process.

#include "BotProcess.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

int indexOf(const QStringList& entries, const QString& prefix, int from = 0) {
    for (int i = from; i < entries.size(); ++i)
        if (entries[i].startsWith(prefix)) return i;
    return -1;
}

}  // namespace

TEST(QNMeetingManagerEndToEnd, ConnectsJoinsSeesTheBotReceivesRoomDataAndLeaves) {
    EngineLibrary::install(EngineLibrary::linked());
    QNMeetingManager::resetForTests();
    nk::UserDefaults::standard().resetForTests();
    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();

    Journal journal;
    RecordingBroadcastDelegate delegate(&journal);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    manager->invalidate();
    VLExtraInitParam param;
    param.videoMaxWidth = 640;
    param.videoMaxHeight = 480;
    manager->connectExtraInitParam(&param);
    manager->setBroadcastDelegate(&delegate);

    // The user code after the "-" never reaches the engine.
    const QString code = relay.launchCode(QStringLiteral("客户端"));
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode(code + QStringLiteral("-5e1f")));
    auto arrived = [&](const QString& prefix) {
        return nk::test::waitFor([&] { return indexOf(journal.entries(), prefix) >= 0; }, 15000);
    };
    ASSERT_TRUE(arrived("connectResult(")) << journal.entries().join('\n').toStdString();
    ASSERT_EQ(journal.matching("connectResult("), QStringList{"connectResult(0)"});

    ASSERT_TRUE(manager->join());
    ASSERT_TRUE(arrived("joinResult(0, ")) << journal.entries().join('\n').toStdString();
    // The engine handed over my id, which the diagnosis report keeps.
    EXPECT_FALSE(nk::UserDefaults::standard().stringForKey("MyID").isEmpty());

    nk::test::BotProcess bot({QStringLiteral("--launch-code"), relay.launchCode(QStringLiteral("bot")),
                              QStringLiteral("--claim-host"), QStringLiteral("--set-data"),
                              QStringLiteral("mute.all=1"), QStringLiteral("--leave-after"), QStringLiteral("30")});
    ASSERT_TRUE(arrived("otherUser(")) << journal.entries().join('\n').toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return indexOf(journal.entries(), "info(mute.all, 1)") >= 0; }, 15000))
        << journal.entries().join('\n').toStdString() << "\n" << bot.lines().join('\n').toStdString();

    ASSERT_TRUE(manager->leaveAndShouldTerminateBroadcast(false));
    ASSERT_TRUE(arrived("selfLeave(")) << journal.entries().join('\n').toStdString();

    const QStringList entries = journal.entries();
    const int connected = indexOf(entries, "connectResult(0)");
    const int joined = indexOf(entries, "joinResult(0, ");
    const int botJoined = indexOf(entries, "otherUser(", joined);
    int botEntry = botJoined;
    while (botEntry >= 0 && !entries[botEntry].contains(" bot role ")) botEntry = indexOf(entries, "otherUser(", botEntry + 1);
    const int data = indexOf(entries, "info(mute.all, 1)");
    const int left = indexOf(entries, "selfLeave(0)");
    EXPECT_TRUE(connected >= 0 && connected < joined && joined < botEntry && botEntry < data && data < left)
        << entries.join('\n').toStdString();
    EXPECT_EQ(delegate.lastManager, manager);

    // Leaving keeps the engine; invalidate releases it.
    EXPECT_NE(manager->routine(), nullptr);
    manager->invalidate();
    EXPECT_EQ(manager->routine(), nullptr);
    bot.terminate();
    QNMeetingManager::resetForTests();
}
