// The application-window picker on the X server the tests run on: the
// probe window of another process is listed by its title with its red
// thumbnail, the picker's own window is not, and starting with the probe
// posts its XID. Holds the X server's desktop lock with the other tests
// that map the probe.

#include "ProbeWindow.h"
#include "ShareLeaveTestSupport.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/dialogs/QNShareAppWindowController.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QGuiApplication>
#include <QTest>
#include <QCoreApplication>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

using AppPickerX11Test = ShareLeaveTest;

TEST_F(AppPickerX11Test, TheProbeIsListedByItsTitleThePickerItselfIsNotAndStartPostsTheProbesXid) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    ProbeWindow probe;
    ASSERT_NE(probe.window(), 0u);
    QObject context;
    std::vector<nk::Notification> posts;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(MeetingNotificationName::toolBarShareApplicationDidPressed), &context,
        [&](const nk::Notification& n) { posts.push_back(n); });

    registry()->showWindowForKey(QStringLiteral("MyShareAppWindowControllerKey"));
    auto* picker = dynamic_cast<QNShareAppWindowController*>(
        registry()->getWindowControllerWithKey(QStringLiteral("MyShareAppWindowControllerKey")));
    ASSERT_NE(picker, nullptr);
    QNMeetingShareAppView* pane = picker->contentPane();
    // The first poll after the window shows builds the list (a hang guard).
    ASSERT_TRUE(nk::test::waitFor([&] { return !pane->isPolling() && !pane->itemList().isEmpty(); }, 10000));
    QNShareAppButton* tile = pane->itemForWindowNumber(probe.window());
    ASSERT_NE(tile, nullptr) << "the probe is listed";
    EXPECT_EQ(tile->imageLabel()->text(), QStringLiteral("qn-probe"));
    EXPECT_EQ(pane->itemForWindowNumber(qint64(picker->window()->winId())), nullptr) << "the picker is not";
    ASSERT_TRUE(nk::test::waitFor([&] { return tile->imageView()->currentDrawImage() != nullptr; }));
    const QImage thumbnail = tile->imageView()->currentDrawImage()->imageData;
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(QColor(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), QColor(255, 0, 0));

    tile->callInvokeAction(nullptr);
    QPointer<QNEventWindow> window = picker->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The selected tile's deep blue and the probe's red thumbnail in it,
    // once the tile has drawn its selection (a hang guard). Other tests'
    // windows on the shared screen may come first in the list: the tile is
    // scrolled into view.
    pane->scrollView()->ensureWidgetVisible(tile);
    QCoreApplication::processEvents();
    const QRect tileRect = sharetest::inWindow(tile).intersected(sharetest::inWindow(pane->scrollView()->viewport()));
    QImage image;
    EXPECT_TRUE(nk::test::waitFor([&] {
        image = sharetest::grabWindow(window);
        return sharetest::pixelsNear(image, tileRect, QColor(255, 0, 0), 10) > 1000;
    }));
    EXPECT_TRUE(sharetest::savePng(image, "app_picker.png"));
    EXPECT_GT(sharetest::pixelsNear(image, tileRect, QColor(3, 100, 189), 40), 500);
    EXPECT_GT(sharetest::pixelsNear(image, tileRect, QColor(255, 0, 0), 10), 1000);
    EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(pane->labelTitle())), 30) << "共享程序";

    pane->enterButton()->callInvokeAction(nullptr);
    ASSERT_TRUE(nk::test::waitFor([&] { return !posts.empty(); }));
    EXPECT_EQ(posts[0].object, (QVariantMap{{QStringLiteral("windowNumber"), QString::number(probe.window())}}));
    EXPECT_TRUE(released("MyShareAppWindowControllerKey"));
    nk::NotificationCenter::defaultCenter().removeObserver(&context);
}

}  // namespace
