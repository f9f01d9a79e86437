// SwfPlayerManager over a recording player: what reaches which slot, how
// results are read, and where the player's events go.

#include "pageplayer/SwfPlayerDelegate.h"
#include "pageplayer/SwfPlayerManager.h"
#include "SwfView/SwfPlayer.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace {

// Records each call as "<operation> <arguments>" and answers `result` from
// every operation with a result.
class RecordingPlayer final : public SwfPlayerBase {
public:
    QStringList calls;
    int result = 1;
    SwfPlayerSink* sink = nullptr;

    void setSwfPlayerSink(SwfPlayerSink* s) override {
        sink = s;
        calls << QStringLiteral("setSwfPlayerSink");
    }
    int isFileOpened() override { return note("isFileOpened"); }
    int OpenFile(const unsigned char*, int swfSize, const unsigned char*, int xmlSize, int pageId) override {
        return note(QStringLiteral("OpenFile %1 %2 %3").arg(swfSize).arg(xmlSize).arg(pageId));
    }
    int OpenFile(const char* path, const char* xmlUrl, int pageId) override {
        return note(QStringLiteral("OpenPath %1 %2 %3")
                        .arg(QString::fromUtf8(path), xmlUrl ? QStringLiteral("xml") : QStringLiteral("null"))
                        .arg(pageId));
    }
    void CloseFile() override { note("CloseFile"); }
    int ReOpenFile() override { return note("ReOpenFile"); }
    void Draw(void* reserved) override { note(QStringLiteral("Draw %1").arg(reserved ? "set" : "null")); }
    void SetViewPort(float x, float y, float w, float h) override {
        note(QStringLiteral("SetViewPort %1 %2 %3 %4").arg(x).arg(y).arg(w).arg(h));
    }
    void SetBkColor(int r, int g, int b) override { note(QStringLiteral("SetBkColor %1 %2 %3").arg(r).arg(g).arg(b)); }
    int GetFrameCount() override { return note("GetFrameCount"); }
    int IsBitmapFontEnable() override { return note("IsBitmapFontEnable"); }
    void EnableBitmapFont(int enable) override { note(QStringLiteral("EnableBitmapFont %1").arg(enable)); }
    void callOnTimer() override { note("callOnTimer"); }
    void GotoAnimation(int step, int animation) override {
        note(QStringLiteral("GotoAnimation %1 %2").arg(step).arg(animation));
    }
    int nextAnimation() override { return note("nextAnimation"); }
    int getVersion() override { return note("getVersion"); }

private:
    int note(const QString& call) {
        calls << call;
        return result;
    }
};

class RecordingDelegate final : public SwfPlayerDelegate {
public:
    QStringList events;
    void OnBeginDraw() override { events << QStringLiteral("OnBeginDraw"); }
    void OnEndDraw() override { events << QStringLiteral("OnEndDraw"); }
    void NeedDraw() override { events << QStringLiteral("NeedDraw"); }
    void OnSetTimer() override { events << QStringLiteral("OnSetTimer"); }
    void OnKillTimer() override { events << QStringLiteral("OnKillTimer"); }
    void OnOpenComplete(int32_t pageId) override { events << QStringLiteral("OnOpenComplete %1").arg(pageId); }
};

void sendEveryEvent(SwfPlayerSink* sink, SwfPlayerBase* player) {
    sink->OnBeginDraw(player);
    sink->OnEndDraw(player);
    sink->OnSetTimer(player);
    sink->OnKillTimer(player);
    sink->NeedDraw(player);
    sink->OnOpenComplete(player, -7);
}

const QStringList kEveryEvent{"OnBeginDraw", "OnEndDraw", "OnSetTimer", "OnKillTimer", "NeedDraw", "OnOpenComplete -7"};

TEST(SwfPlayerManager, EventsReachOnlyTheLastRegisteredDelegate) {
    RecordingPlayer player;
    SwfPlayerManager manager(&player);
    RecordingDelegate first, second;

    manager.setSwfPlayerSink(&first);
    SwfPlayerSink* firstSink = player.sink;
    ASSERT_NE(firstSink, nullptr);
    manager.setSwfPlayerSink(&second);
    ASSERT_NE(player.sink, nullptr);
    EXPECT_NE(player.sink, firstSink);  // a new sink, handed over before the old one went
    sendEveryEvent(player.sink, &player);

    EXPECT_TRUE(first.events.isEmpty());
    EXPECT_EQ(second.events, kEveryEvent);
    // Both stay usable for requests, which go to the one player.
    EXPECT_EQ(manager.swfPlayerDel(), &second);
}

TEST(SwfPlayerManager, AnEventWithNoDelegateIsDropped) {
    RecordingPlayer player;
    SwfPlayerManager manager(&player);
    {
        RecordingDelegate gone;
        manager.setSwfPlayerSink(&gone);
    }  // its destructor clears it from the manager
    EXPECT_EQ(manager.swfPlayerDel(), nullptr);
    sendEveryEvent(player.sink, &player);  // reaches nothing, and nothing dead

    RecordingDelegate later;
    manager.setSwfPlayerDel(&later);
    manager.setSwfPlayerDel(nullptr);
    sendEveryEvent(player.sink, &player);
    EXPECT_TRUE(later.events.isEmpty());
}

TEST(SwfPlayerManager, BooleanResultsAreTheLowestBit) {
    RecordingPlayer player;
    SwfPlayerManager manager(&player);
    const unsigned char byte = 0;
    for (const auto& [answer, expected] : {std::pair{2, false}, {3, true}, {0, false}, {1, true}, {-1, true}}) {
        player.result = answer;
        EXPECT_EQ(manager.isFileOpened(), expected) << answer;
        EXPECT_EQ(manager.OpenFile(&byte, 1, nullptr, 0, 4), expected) << answer;
        EXPECT_EQ(manager.OpenFile(QStringLiteral("/p"), QStringLiteral("/x")), expected) << answer;
        EXPECT_EQ(manager.ReOpenFile(), expected) << answer;
        EXPECT_EQ(manager.IsBitmapFontEnable(), expected) << answer;
    }
    player.result = 42;
    EXPECT_EQ(manager.GetFrameCount(), 42);  // integers pass unchanged
    EXPECT_EQ(manager.nextAnimation(), 42);
    EXPECT_EQ(manager.getVersion(), 42);
}

TEST(SwfPlayerManager, EachOperationReachesItsSlotWithItsArguments) {
    RecordingPlayer player;
    SwfPlayerManager manager(&player);
    const unsigned char bytes[3] = {1, 2, 3};
    manager.OpenFile(bytes, 3, bytes, 2, 9);
    manager.OpenFile(QStringLiteral("/tmp/页"), QStringLiteral("/tmp/cfg"));
    manager.CloseFile();
    manager.Draw();
    manager.SetViewPort(0, 0, 800, 600);
    manager.SetBkColor(255, 255, 255);
    manager.EnableBitmapFont(true);
    manager.EnableBitmapFont(false);
    manager.callOnTimer();
    manager.GotoAnimation(3, true);
    manager.GotoAnimation(2, false);
    EXPECT_EQ(player.calls, QStringList({
                                "OpenFile 3 2 9",
                                "OpenPath /tmp/页 null 0",  // the path, then two zeros
                                "CloseFile",
                                "Draw null",
                                "SetViewPort 0 0 800 600",
                                "SetBkColor 255 255 255",
                                "EnableBitmapFont 1",
                                "EnableBitmapFont 0",
                                "callOnTimer",
                                "GotoAnimation 3 1",  // exactly 0 or 1
                                "GotoAnimation 2 0",
                            }));
}

TEST(SwfPlayerManager, WithNoPlayerEveryOperationAnswersNothingAndLogsOnce) {
    QStringList lines;
    nk::log::setSink([&lines](const QString& line) { lines << line; });
    SwfPlayerManager manager(nullptr);
    RecordingDelegate delegate;
    manager.setSwfPlayerSink(&delegate);
    const unsigned char byte = 0;
    EXPECT_FALSE(manager.isFileOpened());
    EXPECT_FALSE(manager.OpenFile(&byte, 1, nullptr, 0, 1));
    EXPECT_FALSE(manager.ReOpenFile());
    manager.Draw();
    manager.GotoAnimation(1, true);
    EXPECT_EQ(manager.GetFrameCount(), 0);
    EXPECT_LT(manager.nextAnimation(), 0);  // no further step: the caller turns the page
    EXPECT_EQ(manager.getVersion(), 0);
    nk::log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(QLatin1String("no page player")));
}

TEST(SwfPlayerManager, SharedManagerIsOneObjectOverTheLibrarysPlayer) {
    SwfPlayerManager* shared = SwfPlayerManager::shareSwfPlayerManager();
    EXPECT_EQ(shared, SwfPlayerManager::shareSwfPlayerManager());
    EXPECT_GT(shared->getVersion(), 0);  // libSwfView answered
    EXPECT_FALSE(shared->isFileOpened());
}

}  // namespace
