// The about dialog: its four lines centred at their places on the 500 x 265
// pane, Return and keypad Enter closing with -1000 and Escape with 0 though
// no button shows, the version line of this build, and the drawn logo and
// background picture.

#include "ShareLeaveTestSupport.h"
#include "meeting/dialogs/QNAboutWindowController.h"
#include "platform/ApplicationVersion.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using AboutDialogTest = ShareLeaveTest;

// Looks the controller up by key on each call; the cast gives null for another type, so callers
// check it first. Two of the tests call this without showing the window beforehand, so the lookup
// itself has to build the controller.
QNAboutWindowController* about() {
    return dynamic_cast<QNAboutWindowController*>(
        QNMeetingDelegate::sharedInstance()->getWindowControllerWithKey(QStringLiteral("MyAboutWindowControllerKey")));
}

TEST_F(AboutDialogTest, TheLinesStandCentredAtTheirPlacesAndOnlyTheCloseButtonShows) {
    QNAboutWindowController* dialog = about();
    ASSERT_NE(dialog, nullptr);
    QNMeetingAboutView* pane = dialog->contentPane();
    EXPECT_EQ(pane->size(), QSize(500, 265));
    // Frames count y upwards from the pane's bottom edge. The logo's x is (500 - 132) / 2 = 184,
    // and its top is at 169 + 36 = 205, which is 60 below the pane's top at 265.
    EXPECT_EQ(pane->aboutLogoView()->frame(), QRectF(184, 169, 132, 36));
    EXPECT_EQ(pane->labelVersionView()->frame(), QRectF(0, 127, 500, 32));
    EXPECT_EQ(pane->enterpriseLabel()->frame(), QRectF(0, 57, 500, 20));
    EXPECT_EQ(pane->copyrightLabel()->frame(), QRectF(0, 37, 500, 20));
    EXPECT_EQ(pane->labelVersionView()->text(), QStringLiteral("for Linux %1").arg(nk::applicationVersion()));
    EXPECT_FALSE(nk::applicationVersion().isEmpty());
    EXPECT_EQ(pane->labelVersionView()->textAlignment(), 2u);
    EXPECT_EQ(pane->labelVersionView()->textColor(), QColor(51, 51, 51));
    EXPECT_EQ(pane->enterpriseLabel()->textColor(), QColor(102, 102, 102));
    EXPECT_TRUE(pane->enterpriseLabel()->font().bold());
    EXPECT_TRUE(pane->enterButton()->isHidden());
    EXPECT_TRUE(pane->cancelButton()->isHidden());
    EXPECT_TRUE(pane->titleContainer()->isHidden());
    ASSERT_TRUE(pane->backgroundData() && pane->backgroundData()->hasImage()) << "the TIFF picture";
    auto* window = qobject_cast<QNMeetingWindow*>(dialog->window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(254, 254, 254));
    // Of the standard buttons only the close button exists and shows.
    EXPECT_EQ(dialog->windowCloseButton.data(), window->headerView()->closeButton());
    // One non-null pointer among the three makes the whole expression true and fails the check.
    EXPECT_FALSE(dialog->windowZoomButton || dialog->windowMiniaturizeButton || dialog->windowFullScreenButton);
    // A resized pane keeps the logo's top 60 below its top and every item centred.
    pane->setFrameSize(QSizeF(600, 300));
    // x is (600 - 132) / 2 = 234 and y is 300 - 60 - 36 = 204. The version line rises by the same
    // 35 the pane grew, from 127 to 162, and takes the new width.
    EXPECT_EQ(pane->aboutLogoView()->frame(), QRectF(234, 204, 132, 36));
    EXPECT_EQ(pane->labelVersionView()->frame(), QRectF(0, 162, 600, 32));
    dialog->window()->close();
    EXPECT_TRUE(released("MyAboutWindowControllerKey"));
}

TEST_F(AboutDialogTest, ReturnAndEnterCloseWithMinusThousandEscapeWithZero) {
    const struct {
        // Qt reports the Enter key of the number pad as Key_Enter with KeypadModifier, apart from
        // Key_Return, so both need a row.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint64 code;
    } rows[] = {{Qt::Key_Return, Qt::NoModifier, -1000}, {Qt::Key_Enter, Qt::KeypadModifier, -1000}, {Qt::Key_Escape, Qt::NoModifier, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        QPointer<QNAboutWindowController> dialog = about();
        ASSERT_TRUE(dialog);
        QPointer<QNMeetingAboutView> pane = dialog->contentPane();
        // 5 is none of the expected codes, so Escape's 0 can only pass if closing really wrote it.
        pane->returnCode = 5;
        // Set up before doModal, which returns only once the dialog has closed; the key press has
        // to come from inside its loop.
        sharetest::inModalLoop([&] {
            if (pane) QTest::keyClick(pane, row.key, row.modifiers);
        });
        dialog->doModal(parent.get());
        // The pane must outlive the modal loop, because its returnCode is read after doModal
        // returns. Only then is the controller checked for release, so the next row starts with a
        // new one.
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->returnCode, row.code);
        EXPECT_TRUE(released("MyAboutWindowControllerKey"));
    }
}

TEST_F(AboutDialogTest, TheDrawnDialogShowsItsLogoVersionAndPicture) {
    registry()->showWindowForKey(QStringLiteral("MyAboutWindowControllerKey"));
    QNAboutWindowController* dialog = about();
    ASSERT_NE(dialog, nullptr);
    // The window must be on screen before it is grabbed, or the pixel counts below could run on an
    // undrawn image.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()));
    const QImage image = sharetest::grabWindow(dialog->window());
    EXPECT_TRUE(sharetest::savePng(image, "about_dialog.png"));
    QNMeetingAboutView* pane = dialog->contentPane();
    // The logo's blue mark at its left end.
    const QRect logo = sharetest::inWindow(pane->aboutLogoView());
    // Moving the right edge by -132 + 36 leaves the leftmost 36 columns of the 132 wide logo. More
    // than 400 pixels there must lie near the blue.
    EXPECT_GT(sharetest::pixelsNear(image, logo.adjusted(0, 0, -logo.width() + 36, 0), QColor(3, 100, 189), 30), 400);
    // The version line's glyphs and the picture's blue wave along the bottom.
    EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(pane->labelVersionView())), 40);
    // Sampled three rows above the bottom edge, at mid-width. The plain window colour has red 254
    // and equal channels, so without the picture both checks below would fail.
    const QRgb wave = image.pixel(image.width() / 2, image.height() - 3);
    EXPECT_LT(qRed(wave), 235) << "the background picture";
    EXPECT_GT(qBlue(wave), qRed(wave));
    dialog->window()->close();
}

}  // namespace
