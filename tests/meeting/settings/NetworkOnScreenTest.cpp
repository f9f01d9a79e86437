// The preferred network dialog (更多 → 设置 → 优选网络) as a person meets it,
// on an X server of the test's own under openbox, in a meeting of a meeting
// service of the test's own: every press and key through the X server
// (XTEST), the dialog read from the X server's screen. Each access point is
// one row with the current one ticked, after I chose the second, through
// three stalls of the service (my engine resumes its place) and a restart
// of it (a new meeting).

#include "MeetingFixture.h"
#include "SettingsOnScreen.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/settings/QNMeetingNetworkView.h"
#include "meeting/settings/QNSettingNetworkCell.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"
#include "ui/QNTableView.h"

#include <QDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;
using nk::test::settings::centreOf;
using nk::test::settings::chooseInMoreMenu;
using nk::test::settings::dialogPane;
using nk::test::settings::released;

constexpr double kAlike = 0.8;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kEscape = 0xff1b;
const QString kLines[] = {QStringLiteral("本机线路一"), QStringLiteral("本机线路二")};

void pause(int ms) { nk::test::waitFor([] { return false; }, ms); }

// Two pictures of the same size whose pixels differ by little.
bool alike(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return false;
    qint64 difference = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return difference <= qint64(a.width()) * a.height() * 3 * 8;
}

// What the list shows on the screen, slot by slot from its top (a slot is
// a row's height): the line whose name shows there ("" for none), and the
// picture of the place where a row's tick stands.
struct Slot {
    QString line;
    QImage tick;
};

class NetworkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by NetworkOnScreen.UnderAWindowManager";
        ASSERT_TRUE(person::available());
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), &m_context,
            [this](const nk::Notification&) { ++m_joins; });
    }
    void TearDown() override { nk::NotificationCenter::defaultCenter().removeObserver(&m_context); }

    // 更多 → 设置 → 优选网络, once the dialog shows.
    QNMeetingNetworkView* open() {
        if (!chooseInMoreMenu(m_meeting.meetingView(), {QStringLiteral("设置"), QStringLiteral("优选网络")})) return nullptr;
        auto* pane = dialogPane<QNMeetingNetworkView>("MyNetworkWindowControllerKey");
        if (pane) person::settle(300);
        return pane;
    }

    // The list's slots as the screen shows them, as many as it has room for.
    std::vector<Slot> rowsShown(QNMeetingNetworkView* pane, const QString& name) {
        QNTableView* list = pane->settingTableView();
        QWidget* viewport = list->viewport();
        const int height = int(QNSettingNetworkCell::kRowHeight);
        const int count = viewport->height() / height;
        EXPECT_GE(count, 4) << "the list has room for " << count << " rows";
        // Where a row's label and tick stand in it, from the first row.
        QNSettingNetworkCell* first = pane->cellAtRow(0);
        const QRect label = first ? first->idcNameLabel()->geometry() : QRect();
        const QRect tick = first ? first->selectButton()->geometry() : QRect();
        const QFont font = first ? first->idcNameLabel()->font() : QFont();
        xs::sync();
        const QImage shot = xs::readScreen(person::placeOf(viewport));
        QDir().mkpath(QStringLiteral("screenshots"));
        shot.save(QStringLiteral("screenshots/network-%1.png").arg(name));
        std::vector<Slot> out;
        for (int k = 0; k < count; ++k) {
            const QPoint top = first ? first->mapTo(viewport, QPoint(0, 0)) + QPoint(0, k * height) : QPoint(0, k * height);
            const QImage row = shot.copy(QRect(top + label.topLeft() - QPoint(4, 4), label.size() + QSize(60, 8)));
            // The line shown is the best alike of the two (they differ in one character).
            Slot slot;
            double best = kAlike;
            for (const QString& line : kLines) {
                const double score = xs::findText(row, line, font).score;
                if (score >= best) {
                    best = score;
                    slot.line = line;
                }
            }
            slot.tick = shot.copy(QRect(top + tick.topLeft(), tick.size()));
            out.push_back(slot);
        }
        return out;
    }

    // Each line once, in the engine's order, and below them nothing; the
    // tick of `chosen` looks ticked and the other's unticked.
    void expectEachLineOnceWithOneTick(const QString& when, int chosen) {
        SCOPED_TRACE(when.toStdString());
        QNMeetingNetworkView* pane = open();
        ASSERT_NE(pane, nullptr) << "the dialog";
        EXPECT_EQ(pane->numberOfRows(), 2);
        const std::vector<Slot> shown = rowsShown(pane, when);
        ASSERT_GE(shown.size(), 2u);
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].line.toStdString(), k < 2 ? kLines[k].toStdString() : std::string()) << "slot " << k;
            if (k >= 2) continue;
            EXPECT_TRUE(alike(shown[k].tick, int(k) == chosen ? m_ticked : m_unticked))
                << "slot " << k << (int(k) == chosen ? " is not ticked" : " is ticked");
        }
        person::tap(kEscape);
        EXPECT_TRUE(released("MyNetworkWindowControllerKey"));
    }

    // The service stopped `ms` (0: restarted), then my client's join after it.
    void disturb(int ms) {
        const int joins = m_joins;
        if (ms > 0) {
            m_meeting.service().freeze(true);
            pause(ms);
            m_meeting.service().freeze(false);
        } else {
            ASSERT_TRUE(m_meeting.service().restart()) << m_meeting.service().log().toStdString();
        }
        ASSERT_TRUE(nk::test::waitFor([&] { return m_joins > joins; }, 90000)) << "no join after the service came back";
    }

    nk::test::MeetingFixture m_meeting;
    QObject m_context;
    int m_joins = 0;
    QImage m_ticked;
    QImage m_unticked;
};

}  // namespace

TEST_F(NetworkDialog, StallsAndARestartLeaveEachLineOnceWithTheChosenOneTicked) {
    ASSERT_TRUE(m_meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << m_meeting.failure().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_meeting.meetingView()->window()));

    // The first opening: the first line is the current one. Its tick and
    // the second's are what a ticked and an unticked row look like.
    QNMeetingNetworkView* pane = open();
    ASSERT_NE(pane, nullptr) << "the dialog";
    ASSERT_EQ(pane->numberOfRows(), 2);
    ASSERT_EQ(pane->cellAtRow(0)->selectButton()->state(), 1);
    ASSERT_EQ(pane->cellAtRow(1)->selectButton()->state(), 0);
    std::vector<Slot> shown = rowsShown(pane, QStringLiteral("first"));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].line, kLines[0]);
    EXPECT_EQ(shown[1].line, kLines[1]);
    EXPECT_EQ(shown[2].line, QString());
    m_ticked = shown[0].tick;
    m_unticked = shown[1].tick;
    ASSERT_FALSE(alike(m_ticked, m_unticked)) << "a tick shows no different from none";

    // I choose the second line and confirm.
    person::glideTo(centreOf(pane->cellAtRow(1)->selectButton()), 4);
    person::click(person::pointer());
    ASSERT_TRUE(nk::test::waitFor([&] { return pane->currentIDCId() == QStringLiteral("local-2"); }, 10000));
    person::tap(kReturn);
    ASSERT_TRUE(released("MyNetworkWindowControllerKey"));
    expectEachLineOnceWithOneTick(QStringLiteral("chosen"), 1);
    if (HasFatalFailure()) return;

    for (int stall = 1; stall <= 3; ++stall) {
        disturb(15000);
        if (HasFatalFailure()) return;
        expectEachLineOnceWithOneTick(QStringLiteral("stall-%1").arg(stall), 1);
        if (HasFatalFailure()) return;
    }
    disturb(0);
    if (HasFatalFailure()) return;
    expectEachLineOnceWithOneTick(QStringLiteral("restart"), 1);
}

TEST(NetworkOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("NetworkDialog.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
