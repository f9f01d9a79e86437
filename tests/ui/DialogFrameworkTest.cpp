#include "TestSupport.h"
#include "UiTestSupport.h"
#include "platform/ModalDepth.h"
#include "ui/MyStateButton.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingAlertView.h"
#include "ui/QNMeetingBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"
#include "ui/QNCoreInputView.h"
#include "ui/QNBaseTextField.h"
#include "ui/VLCustomPopOver.h"
#include "ui/QNBaseButton.h"
#include <QCursor>
#include <QPushButton>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `f` on the first turn of the event loop inside the next modal run.
void insideTheRun(QObject* context, std::function<void()> f) {
    QTimer::singleShot(0, context, [f = std::move(f)]() { f(); });
}

class TestDialogView : public QNMeetingBaseView {
public:
    explicit TestDialogView(const QRectF& frame) : QNMeetingBaseView(frame) {
        initAllVariable();
        installAllSubviews();
    }
    QString viewTitleString() const override { return QStringLiteral("测试"); }
};

}  // namespace

TEST(AlertWindow, ReturnConfirmsBeforeTheModalRunReturns) {
    nk::uitest::HostWindow parent(400, 300);
    auto* alert = QNAlertWindowController::alertWithMessageText("会议已结束", "主持人结束了会议", "确定", "取消");
    QPointer<QNAlertWindowController> alive(alert);
    int depthInside = -1;
    qint64 answerInCompletion = 99;
    bool completionRan = false;
    insideTheRun(&parent.window, [&]() {
        depthInside = nk::ModalDepth::instance()->depth();
        EXPECT_TRUE(alert->window()->isVisible());
        EXPECT_EQ(alert->window()->windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(alert->showModalForWindow(&parent.window)) << "one show at a time";
        QTest::keyClick(alert->alertView(), Qt::Key_Return);
    });
    const bool shown = alert->showModalForWindow(&parent.window, [&](qint64 code) {
        completionRan = true;
        answerInCompletion = alert->answer();
        EXPECT_EQ(code, 0) << "the controller's own code; the answer is the view's";
        // The run is still on the books while its handler runs: a show from
        // here is refused.
        EXPECT_TRUE(alert->isBusy());
        EXPECT_EQ(alert->showMode() & 1, 1);
    });
    EXPECT_FALSE(alert->isBusy());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(completionRan) << "the completion ran before the run returned";
    EXPECT_EQ(answerInCompletion, -1000);
    EXPECT_GE(depthInside, 1);
    EXPECT_EQ(nk::ModalDepth::instance()->depth(), 0);
    EXPECT_FALSE(alert->window()->isVisible());
    // The window and the alert go on a later turn of the event loop.
    EXPECT_TRUE(nk::test::waitFor([&alive]() { return !alive; }));
}

TEST(AlertWindow, EscapeCancelsAndAClosedWindowAnswersZero) {
    nk::uitest::HostWindow parent(400, 300);
    auto* alert = QNAlertWindowController::alertWithMessageText("提示", QString(), QString(), QString(), "其他");
    insideTheRun(&parent.window, [alert]() { QTest::keyClick(alert->alertView(), Qt::Key_Escape); });
    EXPECT_EQ(alert->doModal(&parent.window), 0);
    EXPECT_EQ(alert->answer(), 0);

    auto* closed = QNAlertWindowController::alertWithMessageText("提示", "x", "OK");
    insideTheRun(&parent.window, [closed]() { closed->window()->close(); });
    EXPECT_TRUE(closed->showModalForWindow(&parent.window));
    EXPECT_EQ(closed->answer(), 0);
}

TEST(AlertWindow, SheetOverAParentReturnsAtOnce) {
    nk::uitest::HostWindow parent(500, 400);
    parent.window.move(100, 100);
    auto* alert = QNAlertWindowController::alertWithMessageText("共享已停止", "%@ 原样显示", "知道了");
    std::optional<qint64> completed;
    EXPECT_EQ(alert->doSheet(&parent.window, [&completed](qint64 code) { completed = code; }), 1);
    EXPECT_FALSE(completed.has_value()) << "a sheet returns at once";
    EXPECT_EQ(alert->window()->windowModality(), Qt::WindowModal);
    // Centred on its parent (a modal or sheet window is never left at the origin).
    const QPoint centre = alert->window()->geometry().center();
    EXPECT_NEAR(centre.x(), parent.window.frameGeometry().center().x(), 2);
    EXPECT_EQ(alert->alertView()->informativeView()->text(), "%@ 原样显示");
    QTest::mouseClick(alert->alertView()->defaultButton(), Qt::LeftButton, {}, QPoint(20, 13));
    ASSERT_TRUE(completed.has_value());
    EXPECT_EQ(alert->answer(), -1000);
}

TEST(AlertWindow, SizeAndButtonPlaces) {
    // Titles no wider than 58 give every slot 100: width 480.
    EXPECT_EQ(QNMeetingAlertView::alertWidthWith(QRectF(0, 0, 480, 150), "OK", QString(), QString()), 480);
    const double i = QNAlertTextHelper::textSizeWithBoundsWidth(288, QString(), QNMeetingAlertView::informativeFont()).height();
    const double m = QNAlertTextHelper::textSizeWithBoundsWidth(288, "提示", QNMeetingAlertView::messageFont()).height();
    auto* alert = QNAlertWindowController::alertWithMessageText("提示", QString(), "OK", "", "其他");
    EXPECT_EQ(alert->contentSize(), QSizeF(480, std::max(150.0, m + i + 120)));
    QNMeetingAlertView* view = alert->alertView();
    EXPECT_EQ(view->defaultButton()->frame().x(), 340);
    EXPECT_TRUE(view->alternateButton()->isHidden()) << "an empty title hides the button";
    EXPECT_EQ(view->otherButton()->frame().x(), 60) << "the other button keeps its place";
    EXPECT_FALSE(view->otherButton()->isHidden());
    EXPECT_EQ(view->iconLogoView()->frame(), QRectF(24, alert->contentSize().height() - 120, 120, 120));
    EXPECT_EQ(view->strDefault, "OK");
    alert->window()->close();
}

TEST(DialogController, RefusalsAndAFailedStartLeaveItFree) {
    nk::uitest::HostWindow parent;
    MyMeetingWindowController bare;
    EXPECT_FALSE(bare.showModalForWindow(&parent.window)) << "no content";
    EXPECT_EQ(bare.doModal(&parent.window), -1);

    MyMeetingWindowController controller(QRectF(0, 0, 300, 200));
    auto* view = new TestDialogView(QRectF(0, 0, 300, 200));
    controller.setContent(view, std::make_unique<QNCoreViewController>());
    EXPECT_FALSE(controller.showModalForWindow(nullptr));
    EXPECT_EQ(controller.doSheet(nullptr), -1);
    // The window goes away under the content: the runner cannot begin.
    view->setParent(nullptr);
    delete controller.window();
    EXPECT_FALSE(controller.showModalForWindow(&parent.window));
    EXPECT_FALSE(controller.isBusy()) << "a failed start leaves the controller free for the next run";
    delete view;
}

TEST(DialogContentBase, LayoutKeysAndCodes) {
    nk::uitest::HostWindow parent;
    MyMeetingWindowController controller(QRectF(0, 0, 400, 300));
    auto* view = new TestDialogView(QRectF(0, 0, 400, 300));
    controller.setContent(view, std::make_unique<QNCoreViewController>());
    EXPECT_EQ(view->enterButton()->frame(), QRectF(270, 23, 100, 26));
    EXPECT_EQ(view->cancelButton()->frame(), QRectF(140, 23, 100, 26));
    EXPECT_EQ(view->titleContainer()->frame(), QRectF(0, 244, 400, 56));
    EXPECT_EQ(view->containerView()->frame(), QRectF(30, 102, 340, 112));
    EXPECT_EQ(view->labelTitle()->text(), "测试");
    view->isToolsAlginTop = true;
    view->leftContainer = 20;
    view->setFrameSize(QSizeF(500, 300));
    EXPECT_EQ(view->enterButton()->frame(), QRectF(370, 46, 100, 26));
    EXPECT_EQ(view->containerView()->frame(), QRectF(20, 92, 460, 132));

    insideTheRun(&parent.window, [view]() { QTest::keyClick(view, Qt::Key_Return); });
    EXPECT_EQ(controller.doModal(&parent.window), 0) << "doModal answers the controller's own code";
    EXPECT_EQ(view->returnCode, -1000) << "the view records the confirmation";
}

TEST(TextMeasuring, OneLineWrappedAndNull) {
    const QFont font = NSContorlUtility::systemFont(14);
    EXPECT_EQ(QNAlertTextHelper::textSizeWithAttrFont(font, QString()), QSizeF(0, 0));
    EXPECT_EQ(QNAlertTextHelper::textSizeWithBoundsWidth(100, QNAttributedString{QString(), {}}), QSizeF(0, 0));
    const double line = QNAlertTextHelper::textSizeWithBoundsWidth(200, QString(""), font).height();
    EXPECT_GT(line, 0) << "an empty text measures one line";
    const QString text = "一段很长的说明文字，会在给定的宽度处换行，换成好几行才能放下全部的内容";
    const QSizeF wrapped = QNAlertTextHelper::textSizeWithBoundsWidth(120, text, font);
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GE(wrapped.height(), 3 * line - 1);
    // The label that shows the text draws it in as many lines.
    QNBaseLabel label(QRectF(0, 0, 120, 400));
    label.setFont(font);
    label.setNumberOfLines(0);
    label.setLineBreakMode(QNBaseLabel::WordWrap);
    label.setText(text);
    EXPECT_NEAR(label.sizeThatFits(QSizeF(120, 0)).height(), wrapped.height(), line);
}

TEST(MeetingWindow, OwnTitleBarAboveTheContent) {
    nk::uitest::HostWindow parent;
    MyMeetingWindowController controller(QRectF(0, 0, 400, 300), MyMeetingWindowController::WindowClass::QNMeetingWindow);
    auto* view = new TestDialogView(QRectF(0, 0, 400, 300));
    controller.setContent(view, std::make_unique<QNCoreViewController>());
    auto* window = qobject_cast<QNMeetingWindow*>(controller.window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(400, 300 + QNMeetingWindow::kTitleBarHeight));
    EXPECT_EQ(view->pos(), QPoint(0, QNMeetingWindow::kTitleBarHeight));
    EXPECT_EQ(window->headerView()->geometry(), QRect(0, 0, 400, QNMeetingWindow::kTitleBarHeight));
    window->setBackgroundColor(QColor(246, 246, 246));
    EXPECT_EQ(window->headerView()->backgroundColor(), QColor(246, 246, 246)) << "window and bar share one colour";

    QNMeetingHeaderView header(QRectF(0, 0, 400, 22));
    QWidget right;
    right.resize(120, 20);
    right.setParent(&header);
    header.setRightView(&right);
    header.layoutAllSubviews();
    EXPECT_EQ(right.pos(), QPoint(280, 1));
    header.backgroundData = nk::uitest::solidImage(200, 50);
    EXPECT_EQ(header.backgroundImageRect(), QRectF(0, 22 - 100, 400, 100)) << "fills the width, hangs from the top";

    // Ended by its own button: the close of a modal dialog comes from the content.
    insideTheRun(&parent.window, [view]() {
        QTest::mouseClick(view->cancelButton(), Qt::LeftButton, {}, QPoint(50, 13));
    });
    EXPECT_EQ(controller.doModal(&parent.window), 0);
    EXPECT_EQ(view->returnCode, 0);
}

TEST(InputPrompt, InstallAndLayoutFramesAndTheDelegate) {
    QNCoreInputView lone(QRectF(0, 0, 400, 160));
    EXPECT_EQ(lone.titleLabel()->frame(), QRectF(20, 20, 360, 32));
    EXPECT_EQ(lone.textInput()->frame().y(), 62);
    EXPECT_EQ(lone.textInput()->frame().width(), 360);

    QWidget host;
    auto* prompt = new QNCoreInputView(QRectF(0, 0, 400, 160), &host);
    prompt->setFrameSize(QSizeF(400, 160));
    const QRectF field = prompt->textInput()->frame();
    EXPECT_EQ(field.y(), prompt->titleLabel()->frame().bottom()) << "directly under the title line";
    EXPECT_EQ(field.height(), 32);
    EXPECT_EQ(prompt->enterButton()->geometry().x(), 282);
    EXPECT_EQ(prompt->enterButton()->geometry().size(), QSize(100, 32));
    EXPECT_NEAR(prompt->enterButton()->geometry().y(), field.bottom() + 12, 0.5) << "12 points below the field";
    EXPECT_EQ(prompt->cancelButton()->geometry().x(), 172);

    struct Answers : QNCoreInputViewDelegate {
        bool answer = false;
        bool didEnterButtonPress(QNCoreInputView*, QPushButton*) override { return answer; }
    } answers;
    prompt->enterButtonDidPress();
    EXPECT_TRUE(prompt->enterButton()->isEnabled()) << "no delegate: nothing";
    prompt->setEventDelegate(&answers);
    prompt->enterButtonDidPress();
    EXPECT_TRUE(prompt->enterButton()->isEnabled());
    answers.answer = true;
    prompt->enterButtonDidPress();
    EXPECT_FALSE(prompt->enterButton()->isEnabled());
}

TEST(CustomPopover, ContentSizeFromTheRectangle) {
    QNCoreViewController controller(new QNView(QRectF(0, 0, 10, 10)));
    VLCustomPopOver popover(QRectF(40, 60, 300, 200), &controller);
    EXPECT_EQ(popover.contentSize(), QSize(300, 200));
    EXPECT_EQ(popover.contentView(), controller.view());
    EXPECT_TRUE(popover.windowFlags() & Qt::Popup) << "transient: closes on a click outside";
}

TEST(EventWindow, ControllersFirstThenTheViews) {
    struct Mouse : QNMeetingWindowMouseEventDelegate {
        bool swallow = false;
        int downs = 0;
        bool theMouseDown(QMouseEvent*) override {
            ++downs;
            return swallow;
        }
    } mouse;
    struct Keys : QNMeetingWindowKeyEventDelegate {
        int downs = 0;
        bool theKeyDown(QKeyEvent*) override { return ++downs > 0; }
    } keys;
    struct Closing : QNMeetingWindowCloseDelegate {
        int told = 0;
        void willCloseWindow(QNEventWindow*) override { ++told; }
    } closing;
    struct Full : QNFullScreenWindowDelegate {
        bool wasFullBefore = true;
        void toggleFullScreen(QObject*, QNEventWindow* w) override { wasFullBefore = w->isFullScreen(); }
    } full;

    QNEventWindow window;
    window.resize(300, 200);
    auto* button = new QNBaseButton(QRectF(10, 10, 80, 30), &window);
    int clicks = 0;
    button->setTitle("OK");
    button->setTarget(&window, [&clicks](QNBaseButton*) { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    window.mouseController = &mouse;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(mouse.downs, 1) << "asked once, although the press travels up the parents";
    EXPECT_EQ(clicks, 1) << "not consumed: the view still gets it";
    mouse.swallow = true;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicks, 1) << "consumed before any view";
    window.mouseController = nullptr;

    window.setKeyController(&keys);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(keys.downs, 0) << "not asked until key handling is on";
    window.handleKeyEvents(&keys);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(keys.downs, 1);

    window.closeDelegate = &closing;
    window.windowWillClose();
    window.windowWillClose();
    EXPECT_EQ(closing.told, 1);

    window.fullDelegate = &full;
    window.toggleFullScreen(nullptr);
    EXPECT_FALSE(full.wasFullBefore) << "told before the window changes mode";
    window.toggleFullScreen(nullptr);

    // The cursor hides only while it rests over the window.
    QCursor::setPos(window.frameGeometry().bottomRight() + QPoint(50, 50));
    window.setMouseHide();
    EXPECT_FALSE(window.isCursorHidden());
    QCursor::setPos(window.geometry().center());
    if (window.frameGeometry().contains(QCursor::pos())) {
        window.setMouseHide();
        EXPECT_TRUE(window.isCursorHidden());
        window.setMouseShow();
        EXPECT_FALSE(window.isCursorHidden());
    }
}

// A null message reads "Alert" and a null default title "OK"; the button
// shows the fallback.
TEST(AlertWindow, NullTextsFallBackToAlertAndOK) {
    auto* alert = QNAlertWindowController::alertWithMessageText(QString(), "x", QString());
    EXPECT_EQ(alert->alertView()->strMessage, "Alert");
    EXPECT_EQ(alert->alertView()->strDefault, "OK");
    EXPECT_EQ(alert->alertView()->defaultButton()->title(), "OK");
    auto* named = QNAlertWindowController::alertWithMessageText("提示", "x", "确定");
    EXPECT_EQ(named->alertView()->defaultButton()->title(), "确定");
    alert->deleteLater();
    named->deleteLater();
}
