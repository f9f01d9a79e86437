// The camera's ▾ of the toolbar as a person meets it, on an X server of the
// test's own under openbox, in a meeting of a meeting service of the test's
// own, every press through the X server (XTEST). On a machine without a
// camera (the Qt camera backend, which finds none here) the video item's
// main button and its ▾ are both disabled: the camera's picture is drawn
// greyed, and a press on the ▾ (which keeps its one picture) opens no menu. With a camera (the synthetic one) the ▾ opens the video
// menu: its heading 摄像头, the camera, 停用摄像头 or 启用摄像头, and 视频设置.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNMeetingCameraView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"
#include "ui/QNImageView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

QPoint centreOf(const QWidget* w) { return person::middleOf(w); }

QImage readWidget(const QWidget* w) {
    xs::sync();
    return xs::readScreen(person::placeOf(w, person::Still::WindowOnly));
}

// The darkest grey level among the pixels of `image`.
int darkest(const QImage& image) {
    int low = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) low = std::min(low, qGray(image.pixel(x, y)));
    return low;
}

// The rows of the menu a press on `button` opens (their titles, trimmed; a
// separator as "-"), read while it is open; empty when none opened within
// `waitMs`. The menu runs its own loop inside the press.
QStringList menuOfPress(QWidget* button, int waitMs, QImage* shot = nullptr) {
    QStringList rows;
    QElapsedTimer clock;
    clock.start();
    QTimer reader;
    reader.setInterval(100);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            if (clock.elapsed() > waitMs) reader.stop();
            return;
        }
        reader.stop();
        // Once it has drawn itself.
        person::settle(300);
        for (QAction* action : menu->actions()) rows << (action->isSeparator() ? QStringLiteral("-") : action->text().trimmed());
        if (shot) *shot = readWidget(menu);
        person::tap(0xff1b);  // Escape closes it
    });
    reader.start();
    person::pressOn(button);
    nk::test::waitFor([&] { return !reader.isActive(); }, waitMs + 10000);
    reader.stop();
    return rows;
}

bool isBlue(const QColor& c) { return c.blue() > 180 && c.red() < 120; }

// The placeholder's rounded blue square in `image`: how many rows its first
// and its last column of blue reach. A whole square has round corners on
// both sides, so both columns are about as long; one cut at its right edge
// ends in a column through its right corners' curves, far longer than its
// first.
struct EdgeColumns {
    int left = -1, right = -1;  // x of the first and the last column with blue
    int leftRows = 0, rightRows = 0;
};
EdgeColumns edgeColumns(const QImage& image) {
    EdgeColumns e;
    auto rowsOf = [&image](int x) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) rows += isBlue(image.pixelColor(x, y));
        return rows;
    };
    // A column counts once most of a side's length is blue in it: the
    // edge's own anti-aliased pixels do not.
    for (int x = 0; x < image.width(); ++x)
        if (rowsOf(x) > image.height() / 3) {
            if (e.left < 0) e.left = x;
            e.right = x;
        }
    if (e.left >= 0) {
        e.leftRows = rowsOf(e.left);
        e.rightRows = rowsOf(e.right);
    }
    return e;
}

void saveShot(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
}

}  // namespace

TEST(VideoMenuOnScreen, WithoutACameraTheVideoItemAndItsTriangleAreGreyedAndOpenNothing) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by VideoMenuOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    qputenv("NETKORVEL_CAMERA_BACKEND", "qt");
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("无摄像头"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QNLeftToolBarItemView* video = view->leftToolBarView()->videoItem();
    QNLeftToolBarItemView* audio = view->leftToolBarView()->audioItem();
    ASSERT_TRUE(nk::test::waitFor([&] { return QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer(); }, 15000));
    // As host: only the missing camera greys the item.
    EXPECT_TRUE(nk::test::waitFor([&] { return !video->rightBaseButton()->isEnabled(); }, 10000));
    EXPECT_FALSE(video->leftBaseButton()->isEnabled());
    EXPECT_TRUE(audio->rightBaseButton()->isEnabled());
    // The greyed camera draws lighter than the share item's enabled picture.
    const QRect window = person::placeOf(view->window());
    person::moveTo(QPoint(window.center().x(), window.top() + 5));
    QNLeftToolBarItemView* share = view->leftToolBarView()->shareItem();
    EXPECT_TRUE(nk::test::waitFor([&] { return share->leftBaseButton()->isEnabled(); }, 10000));
    const QImage greyed = readWidget(video->leftBaseButton());
    const QImage enabled = readWidget(share->leftBaseButton());
    saveShot(readWidget(view->leftToolBarView()), QStringLiteral("toolbar-without-camera"));
    EXPECT_GT(darkest(greyed), darkest(enabled) + 30) << darkest(greyed) << " " << darkest(enabled);
    // A press on it opens nothing.
    EXPECT_EQ(menuOfPress(video->rightBaseButton(), 3000).join('|').toStdString(), "");

    // 更多 → 设置 → 视频设置 shows the placeholder picture whole, its right
    // corners as round as its left ones.
    ASSERT_TRUE(person::chooseInMoreMenu(view, {QStringLiteral("设置"), QStringLiteral("视频设置")}));
    QNMeetingCameraView* camera = nullptr;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            QWidget* w = QNMeetingDelegate::sharedInstance()->windowForKey(QStringLiteral("MyCameraWindowControllerKey"));
            camera = w && w->isVisible() ? w->findChild<QNMeetingCameraView*>() : nullptr;
            return camera != nullptr;
        },
        15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(camera->window()));
    QWidget* preview = camera->videoView2()->parentWidget();
    QImage placeholder;
    EdgeColumns edges;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            placeholder = readWidget(preview);
            edges = edgeColumns(placeholder);
            return edges.left >= 0 && edges.right > edges.left + preview->width() / 2;
        },
        10000));
    saveShot(placeholder, QStringLiteral("camera-placeholder"));
    EXPECT_NEAR(edges.leftRows, edges.rightRows, 4) << "first column x " << edges.left << ", last x " << edges.right;
    camera->window()->close();
}

TEST(VideoMenuOnScreen, WithACameraTheTriangleOpensTheVideoMenu) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by VideoMenuOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    qputenv("NETKORVEL_CAMERA_BACKEND", "synthetic");
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("有摄像头"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QNLeftToolBarItemView* video = view->leftToolBarView()->videoItem();
    ASSERT_TRUE(nk::test::waitFor([&] { return video->rightBaseButton()->isEnabled(); }, 15000));
    QImage shot;
    const QStringList rows = menuOfPress(video->rightBaseButton(), 10000, &shot);
    saveShot(shot, QStringLiteral("video-menu"));
    ASSERT_GE(rows.size(), 6) << rows.join('|').toStdString();
    EXPECT_EQ(rows.first(), QStringLiteral("摄像头"));
    EXPECT_TRUE(rows.contains(QStringLiteral("停用摄像头")) || rows.contains(QStringLiteral("启用摄像头")))
        << rows.join('|').toStdString();
    EXPECT_EQ(rows.last(), QStringLiteral("视频设置"));
    EXPECT_GE(rows.count(QStringLiteral("-")), 2);
    EXPECT_FALSE(xs::singleColour(shot));
}

// Each in a process of its own: the camera backend is chosen once a run.
TEST(VideoMenuOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    for (const char* filter : {"VideoMenuOnScreen.WithoutACamera*", "VideoMenuOnScreen.WithACamera*"}) {
        const xs::OwnServerRun run = xs::runOnOwnXServer(QString::fromLatin1(filter), true);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
    }
}
