// The media-on-demand player panel and its slider cell: the time text, the
// panel's visibility by role and event, the local pause toggle, the bar's
// split and the knob's place, with the cell's open divisions guarded.

#include "meeting/video/VLLodView.h"
#include "ui/QNBaseLabel.h"

#include <LqRoutine/UserInfo.h>
#include <gtest/gtest.h>

namespace {

// Writes both kinds of callback into one list, so a test can check the order between the start or
// stop notice and the stage text, not just that each arrived.
struct Stages : recoveryStageDelegate {
    QStringList log;
    void lodFailed() override { log << "failed"; }
    void onLodStart(bool started) override { log << (started ? "started" : "stopped"); }
    void lodChangeStageStatus(const QString& stage) override { log << stage; }
};

// Times are in milliseconds. The id is fixed, so a panel that took this item reports "m1" as its
// playing id.
LiveodItem item(uint32_t current, uint32_t total) {
    LiveodItem i;
    i.strID = "m1";
    i.dwCurrentTime = current;
    i.dwTotalTime = total;
    i.nPlayTimes = 2;
    return i;
}

TEST(PlayerPanel, TheTimeTextCountsWholeSeconds) {
    // The fraction of a second is dropped, not rounded: 59999 ms is 59 s. 3723000 ms is 3600 + 120
    // + 3 s, hence 01:02:03.
    const struct {
        uint32_t current;
        int32_t total;
        const char* text;
    } cases[] = {{0, 0, "00:00:00 / 00:00:00"},
                 {59999, 120000, "00:00:59 / 00:02:00"},
                 {3723000, 7200000, "01:02:03 / 02:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(VLLodView::timeText(c.current, c.total), QString::fromLatin1(c.text));
}

TEST(PlayerPanel, AStartShowsTheControlsToHostsAndPanelistsAPauseToEveryoneAStopHidesThem) {
    const struct {
        int32_t role;
        bool shown;
    } cases[] = {{LQ_ROLE_HOST, true}, {LQ_ROLE_PANELIST, true}, {0, false}};
    // Each role gets a new panel and a new log, so no state carries over from the case before.
    for (const auto& c : cases) {
        VLLodView panel(QRectF(0, 0, 400, 60));
        auto stages = std::make_shared<Stages>();
        panel.setRecoveryDelegate(stages);
        UserInfo me;
        me.role = c.role;
        panel.setMyUserInfo(&me);
        EXPECT_TRUE(panel.playPanel()->isHidden());
        const LiveodItem started = item(59999, 120000);
        panel.OnLodStart(&started);
        EXPECT_EQ(panel.playPanel()->isHidden(), !c.shown) << c.role;
        EXPECT_EQ(panel.playtime()->text(), QStringLiteral("00:00:59 / 00:02:00"));
        // The slider runs in the item's own milliseconds, not in the seconds of the text.
        EXPECT_EQ(panel.playtimeline()->cell().maxValue, 120000);
        EXPECT_EQ(panel.pauseButtonImageName(), QStringLiteral("startNormal"));
        EXPECT_EQ(panel.playingId(), "m1");
        EXPECT_TRUE(panel.isLod());
        const LiveodItem paused = item(61000, 120000);
        panel.OnLodPause(&paused);
        // This holds for role 0 too, whose panel the start left hidden.
        EXPECT_FALSE(panel.playPanel()->isHidden());
        EXPECT_TRUE(panel.isPause());
        EXPECT_FALSE(panel.isLod());
        panel.OnLodStop(&paused);
        EXPECT_TRUE(panel.playPanel()->isHidden());
        EXPECT_TRUE(panel.playingId().empty());
        EXPECT_EQ(panel.lodStatus(), QStringLiteral("stop"));
        panel.OnLodFailed("m1");
        // A start and a stop each give the notice first and the stage text second; a pause gives
        // the stage text alone, and the failure after the stop adds a single entry.
        EXPECT_EQ(stages->log, QStringList({"started", "start", "pause", "stopped", "stop", "failed"}));
    }
    // Without my user the controls stay hidden.
    VLLodView panel(QRectF(0, 0, 400, 60));
    const LiveodItem started = item(0, 1000);
    panel.OnLodStart(&started);
    EXPECT_TRUE(panel.playPanel()->isHidden());
}

TEST(PlayerPanel, ThePlayPauseButtonTogglesOnlyTheLocalState) {
    VLLodView panel(QRectF(0, 0, 400, 60));
    panel.playPause();
    EXPECT_TRUE(panel.isPause());
    EXPECT_FALSE(panel.imLoding());
    panel.playPause();
    EXPECT_FALSE(panel.isPause());
    EXPECT_TRUE(panel.imLoding());
}

TEST(PlayerPanel, TheCellSplitsTheBarAndPlacesTheKnobWithinTheRange) {
    VLVideoSliderCell cell;
    cell.minValue = 0;
    cell.maxValue = 1000;
    const QRectF bounds(0, 0, 200, 12);
    const QSizeF knob(12, 12);
    const struct {
        // The played width is 200 * value / 1000 and isn't clamped, so -50 gives -10 and 5000
        // gives 1000. The knob is clamped: its x runs from 1 to 1 + (200 - 12) = 189, and 500
        // lands at 1 + 188 / 2 = 95.
        double value, played, knobX;
    } cases[] = {{0, 0, 1}, {1000, 200, 189}, {-50, -10, 1}, {5000, 1000, 189}, {500, 100, 95}};
    for (const auto& c : cases) {
        cell.value = c.value;
        EXPECT_DOUBLE_EQ(cell.playedWidth(200), c.played) << c.value;
        EXPECT_DOUBLE_EQ(cell.knobRectFlipped(bounds, knob).x(), c.knobX) << c.value;
    }
    // A maximum of 0, and a range of width 0, divide by nothing.
    cell.maxValue = 0;
    cell.value = 0;
    // An unguarded 0 / 0 would give NaN, which equals nothing and would fail both checks; the knob
    // rests at its left end instead.
    EXPECT_EQ(cell.playedWidth(200), 0);
    EXPECT_DOUBLE_EQ(cell.knobRectFlipped(bounds, knob).x(), 1);
}

}  // namespace
