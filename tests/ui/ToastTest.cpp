/*
 * Exercises the short-lived message UI: toasts, popover bubbles, chat previews, the loading
 * overlay, and the view and list cell that own a message. Timed behaviour is checked by moving a
 * hand-driven clock to just before and just after an expected change, so a boundary of 3.3 s is
 * probed at 3.29 and 3.31. Objects that may delete themselves are held in QPointer, so that "gone"
 * can be read as a null pointer. Bubbles share one registry, whose live count is compared with a
 * value taken beforehand. Two table-driven tests at the end run the overloads one after another,
 * each message being cleared before the next is shown.
 */
#include "UiTestSupport.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNDismissAlertController.h"
#include "ui/QNDismissAlertView.h"
#include "platform/Clock.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNPopoverWindow.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNTableCellView.h"
#include "ui/QNChatPreviewProvider.h"
#include "ui/QNDismissChatController.h"
#include "records/VLChatMessageInfo.h"
#include "ui/MyFlashLightView.h"
#include "platform/NotificationCenter.h"
#include "TestSupport.h"
#include "ui/MyStateButton.h"
#include "ui/QNMeetingBaseLoading.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNView.h"
#include "util/NSContorlUtility.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <map>

namespace {

// The client's clock, moved on by hand in seconds: no test sleeps.
class ManualClock {
public:
    // Takes an absolute time and passes on only the difference from now, so successive calls must
    // not go backwards. Rounding matters because a product such as 3.29 * 1000 may land a hair off
    // 3290, and truncation would then lose a millisecond.
    void advanceTo(double seconds) { m_clock.advance(qRound64(seconds * 1000.0) - m_clock.nowMs()); }

private:
    nk::ManualClock m_clock;
};

}  // namespace

TEST(Toast, FadesInStaysFadesOutAndLeavesOnTime) {
    // Declared before the host so that it is destroyed after it: locals go in reverse order, and
    // the widgets never outlive the clock.
    ManualClock clock;
    QWidget host;
    host.resize(400, 300);
    QPointer<QNDismissAlertView> toast = QNDismissAlertController::showDismissAlertMessage(
        "已开始录制", nullptr, QNDismissAlertController::alertTextColor(),
        QNDismissAlertController::alertBackgroundColor(), &host, QNTopSpace{20}, 3.0);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->parentWidget(), &host);
    // The expected width is built from the measured text, not from a fixed number, because font
    // metrics differ between machines. A text measuring 65 by 16 would give 65 + 3 * 16 + 24 =
    // 137; the last term grows only once the text is taller than 24.
    const QSizeF text = NSContorlUtility::sizeForText("已开始录制", NSContorlUtility::systemFont(13));
    EXPECT_NEAR(toast->frame().width(), text.width() + 3 * text.height() + std::max(24.0, text.height()), 1e-9);
    EXPECT_EQ(toast->geometry().top(), 20) << "top space from the top of a plain (y-down) view";
    EXPECT_DOUBLE_EQ(toast->alphaValue(), 1.0);
    clock.advanceTo(3.29);
    EXPECT_FALSE(toast->isCallFadeOut());
    EXPECT_TRUE(toast->closeButton()->isEnabled());
    clock.advanceTo(3.31);
    EXPECT_TRUE(toast->isCallFadeOut());
    // The button is disabled as soon as the fade-out begins, so the toast can no longer be closed
    // by hand during the fade.
    EXPECT_FALSE(toast->closeButton()->isEnabled());
    clock.advanceTo(6.29);
    EXPECT_EQ(toast->parentWidget(), &host);
    clock.advanceTo(6.31);
    // Either outcome counts as gone: the toast may already be deleted, which nulls the QPointer,
    // or merely detached from the host.
    EXPECT_TRUE(!toast || toast->parentWidget() == nullptr) << "gone from the view at 6.3 s";

    // A toast on an unflipped view of ours stands its space below the top too.
    QNView ours(QRectF(0, 0, 400, 300));
    QNDismissAlertView* up = QNDismissMainController::showDismissAlertMessage(
        "网络已恢复", nullptr, Qt::white, Qt::black, &ours, QNTopSpace{10}, true, 3.0);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->frame().y(), 10) << "bottom placement: 10 above the bottom edge of a y-up view";
    // Empty text and a missing host view are both refused with a null result, so callers must
    // check what they get back.
    EXPECT_EQ(QNDismissAlertController::showDismissAlertMessage("", nullptr, Qt::white, Qt::black, &host, QNTopSpace{0}, 3),
              nullptr);
    EXPECT_EQ(QNDismissAlertController::showDismissAlertMessage("x", nullptr, Qt::white, Qt::black, nullptr, QNTopSpace{0}, 3),
              nullptr);
}

// Covers placement by fraction and the early close. The fraction applies to the free height, not
// the full height: a toast 40 high at 0.5 sits at (300 - 40) * 0.5 = 130, and at 230 once the host
// is 500 high.
TEST(Toast, CloseButtonEndsItEarlyAndItFollowsItsView) {
    ManualClock clock;
    QWidget host;
    host.resize(400, 300);
    QPointer<QNDismissAlertView> toast = QNDismissAlertController::showDismissAlertMessage(
        "对方已离开", Qt::white, Qt::blue, &host, QNVerticalAt{0.5f}, 3.0);
    ASSERT_TRUE(toast);
    const double h = toast->frame().height();
    EXPECT_NEAR(toast->frame().y(), (300 - h) * 0.5, 1e-9);
    // Qt holds back resize events for a widget that is not shown, so the host has to be on screen
    // before the resize below can reach the toast.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.resize(400, 500);
    QApplication::processEvents();
    EXPECT_NEAR(toast->frame().y(), (500 - h) * 0.5, 1e-9) << "placed again when its view changes size";

    // Pressed at 1.0 s, the toast is still attached at 2.79 and gone by 2.81, so the early fade
    // takes 1.8 s instead of the 3 s of the timed one.
    clock.advanceTo(1.0);
    toast->closeButtonDidPress(nullptr);
    EXPECT_FALSE(toast->closeButton()->isEnabled());
    clock.advanceTo(2.79);
    EXPECT_EQ(toast->parentWidget(), &host);
    clock.advanceTo(2.81);
    EXPECT_TRUE(!toast || toast->parentWidget() == nullptr);
    // Closing by hand takes a separate path from the timed fade-out, so its flag must still be
    // false. The check runs only if the detached toast has not been deleted yet.
    if (toast) {
        EXPECT_FALSE(toast->isCallFadeOut()) << "the timed fade-out never started";
    }
}

TEST(LoadingOverlay, SpinnerTextAndButtonCentred) {
    QWidget host;
    QNMeetingBaseLoading overlay(QRectF(0, 0, 600, 400), &host);
    EXPECT_EQ(overlay.labelState()->text(), "正在连接网络会议...");
    // The 48-point spinner is centred: (600 - 48) / 2 = 276 and (400 - 48) / 2 = 176. The rest
    // hangs off it: the label's 64 points end at the spinner's edge, 176 - 64 = 112, and the
    // button starts 33 further down, at 79, which leaves a gap of 5 past its height of 28.
    EXPECT_EQ(overlay.progressFrame(), QRectF(276, 176, 48, 48));
    EXPECT_EQ(overlay.labelState()->frame(), QRectF(10, 112, 580, 64));
    EXPECT_EQ(overlay.stopLoadingButton()->frame(), QRectF(174, 79, 252, 28));
    EXPECT_EQ(overlay.stopLoadingButton()->title(), "断开连接");
    // A new size must lay out all the parts again. The spinner moves to (376, 226) and the button
    // follows to 226 - 64 - 33 = 129.
    overlay.setFrameSize(QSizeF(800, 500));
    EXPECT_EQ(overlay.progressFrame(), QRectF(376, 226, 48, 48));
    EXPECT_EQ(overlay.stopLoadingButton()->frame().y(), 226 - 64 - 33);
    // Starts are not counted: after two of them a single stop is enough.
    overlay.startAnimation();
    overlay.startAnimation();
    EXPECT_TRUE(overlay.isProgressAnimation());
    overlay.stopAnimation();
    EXPECT_FALSE(overlay.progressIndicator2()->isAnimating());
    // Starts the spinner behind the overlay's back, so stopAnimation() cannot rely only on what
    // the overlay itself has started.
    overlay.progressIndicator2()->startAnimation();
    overlay.stopAnimation();
    EXPECT_FALSE(overlay.progressIndicator2()->isAnimating()) << "a spinner started directly stops too";
}

TEST(PopoverMessage, BubbleSizeTimelineAndRegistry) {
    ManualClock clock;
    nk::uitest::HostWindow host(300, 200);
    auto* anchor = new QWidget(&host.window);
    anchor->setGeometry(20, 20, 40, 30);
    anchor->show();
    EXPECT_EQ(QNDismissPopoverController::showDismissPopoverMessage("", QColor(), QColor(), anchor, 1, true, 3), nullptr);
    EXPECT_EQ(QNDismissPopoverController::showDismissPopoverMessage("x", QColor(), QColor(), nullptr, 1, true, 3), nullptr);
    // The registry is shared by the whole process, so the test compares against the count found
    // here and does not assume zero.
    const int before = QNDismissPopoverController::liveCount();

    const QString text = "主持人已将你静音";
    // Bold 13 has to match the font the bubble uses by default, otherwise the measured size would
    // not agree with the label frame checked below.
    QFont bold = NSContorlUtility::systemFont(13);
    bold.setBold(true);
    const QSizeF size = QNAlertTextHelper::textSizeWithBoundsWidth(180, text, bold);
    QPointer<QNDismissPopoverController> message =
        QNDismissPopoverController::showDismissPopoverMessage(text, QColor(), QColor(), anchor, 1, true, 3.0);
    ASSERT_TRUE(message);
    EXPECT_EQ(QNDismissPopoverController::liveCount(), before + 1);
    QPointer<QNDismissPopoverView> body = message->dismissView();
    // The text area has a minimum of 180 by 22 and the bubble adds 60 by 16 around it. At the
    // minimum the bubble is 240 by 38, with the 22-point close button at (208, 8), 10 from the
    // right edge and 8 from the top and bottom.
    const double W = std::max(180.0, size.width()), H = std::max(22.0, size.height());
    EXPECT_EQ(body->frame().size(), QSizeF(W + 60, H + 16));
    EXPECT_EQ(body->textLabel()->frame(), QRectF(20, 8, W, H));
    EXPECT_EQ(body->closeButton()->frame(), QRectF(W + 60 - 32, H + 16 - 30, 22, 22));
    EXPECT_TRUE(message->popoverController()->isPopoverVisible());
    // The anchor is 40 wide, so its local x of 40 is its right edge; one pixel of slack is
    // allowed. This is what edge 1 has to mean.
    EXPECT_GT(message->popoverController()->x(), anchor->mapToGlobal(QPoint(40, 0)).x() - 1) << "right of the anchor";

    // A bubble turns sooner than a toast: with a duration of 3.0 it is still up at 3.09 and
    // closing by 3.11, where a toast would wait until 3.3.
    clock.advanceTo(3.09);
    EXPECT_TRUE(message->popoverController()->isPopoverVisible());
    clock.advanceTo(3.11);
    EXPECT_FALSE(body->closeButton()->isEnabled());
    // The controller is not required to vanish within the clock step itself, so the test waits for
    // the QPointer to become null before it reads the registry again.
    EXPECT_TRUE(nk::test::waitFor([&message]() { return !message; })) << "the controller goes when the bubble closed";
    EXPECT_EQ(QNDismissPopoverController::liveCount(), before);
    // Runs time on while the host still exists, so that anything still scheduled for the closed
    // bubble comes due inside this test.
    clock.advanceTo(10);
}

TEST(PopoverMessage, EscapeClosesItAndTheTimedCloseNeverRuns) {
    ManualClock clock;
    nk::uitest::HostWindow host(300, 200);
    QPointer<QNDismissPopoverController> message = QNDismissPopoverController::showDismissPopoverMessage(
        "已举手", QColor(), QColor(), &host.window, 3, false, 3.0);
    ASSERT_TRUE(message);
    QPointer<QNDismissPopoverView> body = message->dismissView();
    // The key goes straight to the popover, so the result does not depend on which window has the
    // keyboard focus.
    QTest::keyClick(message->popoverController(), Qt::Key_Escape);
    EXPECT_TRUE(message->isCallClosed);
    EXPECT_TRUE(nk::test::waitFor([&message]() { return !message; }));
    // The body has to outlive its controller here, since its button and opacity are read after the
    // controller has gone.
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->closeButton()->isEnabled());
    EXPECT_DOUBLE_EQ(body->alphaValue(), 0.0) << "the early close fades to 0, not to 0.05";
    clock.advanceTo(1.0);
    EXPECT_TRUE(!body || body->alphaValue() == 0.0);
}

// A view owns at most one message. Showing another replaces it, and only certain notices from the
// view's own window close it.
TEST(MessageKinds, OneLiveMessageAndTheMeetingWindowClosesIt) {
    ManualClock clock;
    nk::uitest::HostWindow host(300, 200);
    auto* view = new QNBasePopoverView(QRectF(20, 20, 120, 40), &host.window);
    view->show();
    // With no message up, an empty text creates none, so the view's controller stays null.
    view->showDismissPopoverNormalMessage("", 1);
    EXPECT_EQ(view->popoverController(), nullptr);
    view->showDismissPopoverNormalMessage("信息", 1);
    QPointer<QNDismissPopoverController> first = view->popoverController();
    ASSERT_TRUE(first);
    view->showDismissPopoverErrorsMessage("错误", 1);
    QPointer<QNDismissPopoverController> second = view->popoverController();
    ASSERT_TRUE(second);
    EXPECT_NE(first.data(), second.data());
    // The first bubble may be deleted or simply hidden by now. What matters is that two are never
    // visible together.
    EXPECT_TRUE(!first || !first->popoverController()->isPopoverVisible()) << "the earlier bubble closes";
    EXPECT_TRUE(view->flashlightView()->isBlinking()) << "the frame blinks in the new kind's colour";
    // The controller refers to the view's own highlight frame instead of making another, which is
    // how closing the bubble can stop the blinking.
    EXPECT_EQ(second->flashlightView, view->flashlightView());

    // A notice from another window leaves it up; one from its own window closes it.
    QWidget other;
    // The notice names its window under "meetingView", stored as a QObject pointer. The view
    // compares that with its own window, so a move of some other window is ignored.
    QVariantMap elsewhere{{"meetingView", QVariant::fromValue<QObject*>(&other)}};
    nk::NotificationCenter::defaultCenter().post("meetingWindow_windowWillMove:", elsewhere);
    EXPECT_TRUE(view->popoverController());
    QVariantMap mine{{"meetingView", QVariant::fromValue<QObject*>(&host.window)}};
    nk::NotificationCenter::defaultCenter().post("meetingWindow_windowWillMiniaturize:", mine);
    EXPECT_TRUE(view->popoverController()) << "miniaturising leaves it";
    nk::NotificationCenter::defaultCenter().post("meetingWindow_windowWillResize:", mine);
    // The view lets go of its controller at once, while the controller itself may take a little
    // longer to disappear, hence the wait that follows.
    EXPECT_EQ(view->popoverController(), nullptr);
    EXPECT_TRUE(nk::test::waitFor([&second]() { return !second; }));
    EXPECT_FALSE(view->flashlightView()->isBlinking()) << "the bubble's close stops the frame";
}

// Goes through the cell's mouse gate, its fallback background and its messages. Mouse handlers are
// called directly, so no real pointer input is involved.
TEST(ListCell, GateDelegateBackgroundAndMessages) {
    ManualClock clock;
    // Overrides only the press callback; other mouse events fall to the base delegate's defaults
    // and leave the count alone.
    struct Presses : QNTableCellViewEventDelegate {
        int downs = 0;
        void mouseDown(QNTableCellView*, QMouseEvent*) override { ++downs; }
    } presses;
    nk::uitest::HostWindow host(300, 200);
    auto* cell = new QNTableCellView(QRectF(10, 10, 200, 40), &host.window);
    cell->show();
    cell->setEventDelegate(&presses);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    cell->mouseDown(&press);
    EXPECT_EQ(presses.downs, 1);
    cell->mouseUp(&press);
    EXPECT_EQ(presses.downs, 1) << "a delegate of presses only hears presses";
    cell->setIsMouseEnabled(false);
    cell->mouseDown(&press);
    EXPECT_EQ(presses.downs, 1) << "mouse off: only the next responder";
    cell->setIsMouseEnabled(true);
    // Forwarding is switched on but no target is set. The press must then not be lost: the cell
    // reports it to its delegate as usual, and the count goes from 1 to 2.
    cell->setIsCallNextResponder(true);
    cell->mouseDown(&press);
    EXPECT_EQ(presses.downs, 2) << "forwarding without a target: the cell handles it";

    // An invalid colour means "use the default". With no default set the layer has no background
    // at all; once defualtBackColor is gray, the same call gives gray.
    cell->setBackgroundColor(QColor());
    EXPECT_FALSE(cell->layerBackground().isValid());
    cell->defualtBackColor = Qt::gray;
    cell->setBackgroundColor(QColor());
    EXPECT_EQ(cell->layerBackground(), QColor(Qt::gray));

    // The highlight frame does not exist until installAllSubviews() runs, so showing a message has
    // to cope without one.
    cell->showDismissPopoverNormalMessage("无帧", 1);
    EXPECT_TRUE(cell->popoverController()) << "without installAllSubviews: shown, no blinking";
    cell->installAllSubviews();
    auto* flash = cell->flashlightView();
    // A repeated install must keep the first frame. A second one would leave the pointer held here
    // out of step with the frame that blinks.
    cell->installAllSubviews();
    EXPECT_EQ(cell->flashlightView(), flash) << "one highlight frame";
    cell->showDismissPopoverForciblyMessage("警告", 1);
    EXPECT_TRUE(flash->isBlinking());
    // Empty text is ignored before the current message is touched, so it cannot be used to clear
    // one; closePopoverIfNeeded() does that.
    cell->showDismissPopoverErrorsMessage("", 1);
    EXPECT_TRUE(cell->popoverController()) << "an empty text leaves the message up";
    cell->closePopoverIfNeeded();
    EXPECT_EQ(cell->popoverController(), nullptr);
}

TEST(ChatPreview, SizedFromTheRichTextThroughTheProvider) {
    // Stands in for the rich text renderer with a fixed size of 150 by 17, which makes the layout
    // figures below exact on every machine. It also records the text rectangle it is handed.
    struct FixedText : QNChatPreviewProvider {
        QSizeF richTextSize(const VLChatMessageInfo&, double) override { return QSizeF(150, 17); }
        QNView* makePreviewRow(const VLChatMessageInfo&, const QRectF& frame, const QRectF& text, QWidget* parent) override {
            textFrame = text;
            return new QNView(frame, parent);
        }
        QRectF textFrame;
    } provider;
    QNChatPreviewProvider::install(&provider);
    ManualClock clock;
    nk::uitest::HostWindow host(300, 200);
    auto info = std::make_shared<VLChatMessageInfo>();
    EXPECT_EQ(QNDismissChatController::showDismissPopoverMessage(info, QColor(), QColor(), &host.window, 1, true,
                                                                 true, false, 3),
              nullptr)
        << "an envelope without a chat message shows nothing";
    // The same envelope now carries a message, which is all that separates this call from the
    // refused one above.
    info->setChatMessage(std::make_shared<VLChatMessage>());
    const int before = QNDismissPopoverController::liveCount();
    QPointer<QNDismissChatController> preview = QNDismissChatController::showDismissPopoverMessage(
        info, QColor(240, 240, 240), QColor(200, 200, 200), &host.window, 1, true, true, false, 3);
    ASSERT_TRUE(preview);
    EXPECT_EQ(QNDismissPopoverController::liveCount(), before + 1) << "the registry is shared";
    auto* body = qobject_cast<QNDismissChatView*>(preview->dismissView());
    ASSERT_NE(body, nullptr);
    // The measured 17 becomes 21, 4 points taller, while the width stays at 150. The chat view is
    // then 36 taller than that, 57, and takes the full 180 in width.
    EXPECT_EQ(QNDismissChatView::textViewHeightForMessageInfo(*info, 180), QSizeF(150, 21));
    EXPECT_EQ(QNDismissChatView::chatViewHeightForMessageInfo(*info), QSizeF(180, 57));
    // The margins match those of a plain bubble: 180 + 60 = 240 and 57 + 16 = 73. The row inside
    // is 200 by 65, and its text starts 20 in and is 160 wide.
    EXPECT_EQ(body->frame().size(), QSizeF(240, 73));
    EXPECT_EQ(body->chatCellView()->frame(), QRectF(0, 0, 200, 65));
    EXPECT_EQ(provider.textFrame, QRectF(20, 26, 160, 21));
    preview->closePopover();
    EXPECT_TRUE(nk::test::waitFor([&preview]() { return !preview; }));

    using Show = std::function<QNDismissChatController*()>;
    // One row for each shorter overload, with the background and the key-window behaviour it
    // should end up with. Only the last row passes false for the latter; the others rely on its
    // default of true.
    struct Case {
        const char* form;
        Show show;
        QColor back;
        bool resignsKey;
    } const forms[] = {
        {"plain", [&]() { return QNDismissChatController::showDismissPopoverMessage(info, &host.window, 1, true, 3); },
         QColor(121, 147, 231, 239), true},
        {"colours",
         [&]() {
             return QNDismissChatController::showDismissPopoverMessage(info, Qt::yellow, Qt::gray, &host.window, 1,
                                                                       true, 3.0);
         },
         QColor(Qt::yellow), true},
        {"colours resign",
         [&]() {
             return QNDismissChatController::showDismissPopoverMessage(info, Qt::yellow, Qt::gray, &host.window, 1,
                                                                       true, false, 3.0);
         },
         QColor(Qt::yellow), false},
    };
    for (const Case& c : forms) {
        SCOPED_TRACE(c.form);
        QPointer<QNDismissChatController> shown = c.show();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->dismissView()->popoverBackgroundColor, c.back);
        EXPECT_EQ(shown->popoverController()->closesWhenPopoverResignsKey, c.resignsKey);
        EXPECT_FALSE(shown->popoverController()->closesWhenApplicationBecomesInactive);
        shown->closePopover();
        EXPECT_TRUE(nk::test::waitFor([&shown]() { return !shown; }));
    }
    // The provider lives on this test's stack, so the installed pointer has to be cleared before
    // it goes out of scope.
    QNChatPreviewProvider::install(nullptr);
}

TEST(Toast, EveryShowFormFillsInItsDefaults) {
    ManualClock clock;
    QWidget host;
    host.resize(400, 300);
    const QFont big = NSContorlUtility::systemFont(30);
    const QColor ink = Qt::white, box = Qt::darkBlue;
    using Show = std::function<QNDismissAlertView*()>;
    // The fields after the lambda are what the toast should hold once omitted arguments are filled
    // in: centred at 0.5 and shown for 3 s, with a font of 13 from A or 19 from M. Position is
    // passed in its own type, QNVerticalAt or QNTopSpace, so a bare 5.0 can only be a duration.
    struct Case {
        const char* form;
        Show show;
        double fontSize;
        bool topMode;
        bool bottomMode;
        double verticalAt;
        double duration;
    };
    using A = QNDismissAlertController;
    using M = QNDismissMainController;
    const Case cases[] = {
        {"colours", [&]() { return A::showDismissAlertMessage("a", ink, box, &host); }, 13, false, false, 0.5, 3},
        {"font", [&]() { return A::showDismissAlertMessage("a", &big, ink, box, &host); }, 30, false, false, 0.5, 3},
        {"fraction", [&]() { return A::showDismissAlertMessage("a", ink, box, &host, QNVerticalAt{0.2f}); }, 13,
         false, false, 0.2, 3},
        {"font fraction", [&]() { return A::showDismissAlertMessage("a", &big, ink, box, &host, QNVerticalAt{0.7f}); },
         30, false, false, 0.7, 3},
        {"fraction duration",
         [&]() { return A::showDismissAlertMessage("a", ink, box, &host, QNVerticalAt{0.2f}, 5.0); }, 13, false, false,
         0.2, 5},
        {"duration", [&]() { return A::showDismissAlertMessage("a", ink, box, &host, 5.0); }, 13, false, false, 0.5, 5},
        {"space duration", [&]() { return A::showDismissAlertMessage("a", ink, box, &host, QNTopSpace{40}, 2.0); },
         13, true, false, 0.5, 2},
        {"font space duration",
         [&]() { return A::showDismissAlertMessage("a", &big, ink, box, &host, QNTopSpace{40}, 2.0); }, 30, true,
         false, 0.5, 2},
        {"font fraction duration",
         [&]() { return A::showDismissAlertMessage("a", &big, ink, box, &host, QNVerticalAt{0.9f}, 4.0); }, 30, false,
         false, 0.9, 4},
        {"main duration", [&]() { return M::showDismissAlertMessage("a", ink, box, &host, 5.0); }, 19, false, false,
         0.5, 5},
        {"main space", [&]() { return M::showDismissAlertMessage("a", &big, ink, box, &host, QNTopSpace{8}, 2.0); },
         30, true, false, 0.5, 2},
        {"main bottom",
         [&]() { return M::showDismissAlertMessage("a", nullptr, ink, box, &host, QNTopSpace{8}, true, 2.0); }, 19,
         false, true, 0.5, 2},
    };
    double start = 0;  // each toast starts when the one before it has gone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<QNDismissAlertView> toast = c.show();
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->textLabel()->font().pixelSize(), c.fontSize);
        EXPECT_EQ(toast->isTopMode, c.topMode);
        EXPECT_EQ(toast->isBottomMode, c.bottomMode);
        // The fractions are passed as float, and 0.2f is about 0.200000003 as a double, so an
        // exact comparison would fail.
        EXPECT_NEAR(toast->verticalAt, c.verticalAt, 1e-6);
        // Fully shown from 0.3 s for the duration, then the timed fade-out.
        clock.advanceTo(start + 0.3 + c.duration - 0.01);
        EXPECT_FALSE(toast->isCallFadeOut());
        clock.advanceTo(start + 0.3 + c.duration + 0.01);
        EXPECT_TRUE(toast->isCallFadeOut());
        // Twenty seconds outlasts the longest row, which needs 0.3 + 5 + 3 = 8.3 s. The clock is
        // then moved to the same value, so the next toast begins exactly at start.
        start += 20;
        clock.advanceTo(start);
        EXPECT_TRUE(!toast || !toast->parentWidget());
        // A detached toast has no parent left to delete it. If it has already gone the pointer is
        // null and the delete does nothing.
        delete toast.data();
    }
}

TEST(PopoverMessage, EveryShowFormFillsInItsDefaults) {
    ManualClock clock;
    nk::uitest::HostWindow host(300, 200);
    const QFont big = NSContorlUtility::systemFont(20);
    const QColor red = Qt::red, back = Qt::blue, border = Qt::green;
    using C = QNDismissPopoverController;
    using Show = std::function<C*()>;
    // The expected values show which flag is which: the second bool decides closing when the
    // popover loses key status, true if omitted, and the third closing when the application
    // becomes inactive, false if omitted. Font size and text colour default to 13 and the light
    // gray.
    struct Case {
        const char* form;
        Show show;
        double fontSize;
        QColor textColor;
        bool resignsKey;
        bool becomesInactive;
    } const cases[] = {
        {"colours", [&]() { return C::showDismissPopoverMessage("m", back, border, &host.window, 3, true, 3.0); }, 13,
         QColor(237, 237, 237, 239), true, false},
        {"colours resign",
         [&]() { return C::showDismissPopoverMessage("m", back, border, &host.window, 3, true, false, 3.0); }, 13,
         QColor(237, 237, 237, 239), false, false},
        {"font",
         [&]() { return C::showDismissPopoverMessage("m", &big, red, back, border, &host.window, 3, true, 3.0); }, 20,
         red, true, false},
        {"font resign",
         [&]() {
             return C::showDismissPopoverMessage("m", &big, red, back, border, &host.window, 3, true, false, 3.0);
         },
         20, red, false, false},
        {"full",
         [&]() {
             return C::showDismissPopoverMessage("m", &big, red, back, border, &host.window, 3, true, false, true, 3.0);
         },
         20, red, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        QPointer<C> message = c.show();
        ASSERT_TRUE(message);
        QNDismissPopoverView* body = message->dismissView();
        EXPECT_EQ(body->textLabel()->font().pixelSize(), c.fontSize);
        EXPECT_EQ(body->textLabel()->textColor(), c.textColor);
        EXPECT_EQ(body->popoverBackgroundColor, back);
        EXPECT_EQ(body->popoverBorderColor, border);
        EXPECT_EQ(message->popoverController()->closesWhenPopoverResignsKey, c.resignsKey);
        EXPECT_EQ(message->popoverController()->closesWhenApplicationBecomesInactive, c.becomesInactive);
        // Each bubble is closed by hand and waited for, so the next row starts without it. The
        // clock stands still during the loop, which keeps the 3 s timed close from interfering.
        message->closePopover();
        EXPECT_TRUE(nk::test::waitFor([&message]() { return !message; }));
    }
    // Passes the 3 s mark of all the bubbles at once, after each has already been closed, with the
    // clock and host still alive.
    clock.advanceTo(10);
}
