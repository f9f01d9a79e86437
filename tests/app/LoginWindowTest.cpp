// The login window under Xvfb: its size and layout, the form's input rules
// and keys, the joining view's Escape, the view controller's switch
// between form and joining view, and its launch-code join. With NK_SCREENSHOT_DIR set it also writes
// login-window.png and joining-view.png there, for a person to look at.

#include "TestCertificates.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "XScreen.h"
#include "XPerson.h"
#include "app/QNBaseLoginEvent.h"
#include "app/QNLoginViewController.h"
#include "app/QNLoginWindowController.h"
#include "app/QNMeetingJoiningView.h"
#include "app/QNMeetingLoginBaseView.h"
#include "app/QNMeetingLoginView.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/HttpClient.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNEventWindow.h"
#include "ui/QNImageView.h"
#include "ui/QNStateButton.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Compares each coordinate on its own, so a failure names the side that moved. The 0.06 allows for
// the fractions that come from scaling: a width of 1007.9999999999999 passes for 1008, while a
// frame off by a whole pixel fails.
void expectFrame(const QRectF& actual, const QRectF& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.06) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.06) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 0.06) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.06) << what;
}

// A plain widget's geometry (y down) as a y-up frame in a parent of height H.
QRectF upFrame(const QWidget* w, double H) {
    const QRect g = w->geometry();
    // Subtracting the height as well gives the lower edge, which is the origin of a y-up frame: a
    // widget at y 100, 50 high, in a parent of 715.4 gets y 565.4.
    return QRectF(g.x(), H - g.y() - g.height(), g.width(), g.height());
}

// Does nothing unless the directory variable is set, so ordinary runs write no pictures. The
// widget is rendered through grab(), not read from the screen, and a failed save marks the test
// failed without stopping it.
void saveScreenshot(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

// Opens the real login window for each test and collects the texts of alerts instead of showing
// them. Tests that set stored values do so before open(), because the form is expected to be
// filled already when the window appears.
class LoginWindowTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        // The presenter is set on the class, not on one helper, and its lambda holds this
        // fixture's pointer. TearDown has to take it away again, or a later alert would write into
        // a destroyed fixture.
        QNBaseLoginEvent::setAlertPresenter(
            [this](QWidget*, const QString&, const QString& text, const QStringList&) { alerts << text; });
    }
    void TearDown() override {
        // The window goes first, while the presenter and the alerts list still exist, so an alert
        // raised during its destruction has somewhere to go. A test that never called open()
        // deletes a null pointer, which does nothing.
        delete controller;
        QNBaseLoginEvent::setAlertPresenter(nullptr);
    }
    // Call it once per test: a second call would overwrite the only pointer TearDown deletes. The
    // exposure check is an EXPECT because gtest's ASSERT macros need a function returning void.
    QNLoginWindowController* open() {
        controller = QNLoginWindowController::createLoginWindowController();
        controller->window()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        return controller;
    }
    // Both accessors go through the controller, so they are valid only after open().
    QNMeetingLoginBaseView* base() const { return controller->loginBaseView(); }
    QNMeetingLoginView* form() const { return base()->loginView(); }

    QNLoginWindowController* controller = nullptr;
    QStringList alerts;
};

}  // namespace

TEST_F(LoginWindowTest, DefaultSizeAndLayoutAtScaleSevenTenths) {
    open();
    QNMeetingLoginBaseView* view = base();
    // EXPECT_DOUBLE_EQ accepts a difference of four units in the last place, so a width of exactly
    // 1008 would pass too.
    EXPECT_DOUBLE_EQ(view->frame().width(), 1007.9999999999999);
    EXPECT_DOUBLE_EQ(view->frame().height(), 715.4);
    EXPECT_NEAR(view->sizeScale(), 0.7, 1e-12);
    EXPECT_EQ(controller->window()->minimumSize(), controller->window()->maximumSize());  // not resizable
    const double H = 715.4;
    // Frames are y-up here. The form is centred across the window: (1008 - 358.4) / 2 = 324.8.
    expectFrame(form()->frame(), QRectF(324.8, 181.4, 358.4, 200), "form");
    // The same 56 points remain to the right, 1008 - 952, and above, 715.4 - 659.4.
    expectFrame(view->settingButton()->frame(), QRectF(928, 635.4, 24, 24), "settings");
    expectFrame(view->copyrightLabel()->frame(), QRectF(0, 35, 1008, 32), "copyright");
    EXPECT_NEAR(view->groupLabel()->frame().y(), 67, 0.06);
    // The label must be as wide as its text plus 16. Measuring with the label's own font keeps the
    // check independent of which fonts are installed, and the huge size limit keeps the text from
    // wrapping.
    EXPECT_NEAR(view->groupLabel()->frame().width(),
                QNBaseLabel::measure(QNMeetingLoginBaseView::groupText(), view->groupLabel()->font(),
                                     QSizeF(1e6, 1e6), 0)
                        .width() +
                    16,
                1e-9);
    // A plain widget's geometry is in whole pixels, so the logo can't hit 324.8 exactly; hence the
    // tolerance of a full pixel. It shares the form's left edge and width.
    EXPECT_NEAR(upFrame(view->logoView(), H).x(), 324.8, 1.0);
    EXPECT_NEAR(upFrame(view->logoView(), H).width(), 358.4, 1.0);
    EXPECT_EQ(view->settingButton()->toolTip(), QStringLiteral("选项"));
    EXPECT_TRUE(view->joiningView()->isHidden());
    // The form's controls at scale 0.7: 252 wide, centred in the form.
    expectFrame(form()->userName()->frame(), QRectF(53.2, 152, 252, 28), "name field");
    expectFrame(form()->userPassword()->frame(), QRectF(53.2, 104, 252, 28), "password field");
    expectFrame(form()->loginButton()->frame(), QRectF(53.2, 54, 252, 30), "join button");
    EXPECT_EQ(form()->userName()->placeholder(), QStringLiteral("参会姓名"));
    EXPECT_EQ(form()->userPassword()->placeholder(), QStringLiteral("参会密码"));
    saveScreenshot(controller->window(), "login-window.png");
}

TEST(LoginWindowResize, KeepsBetweenTheDefaultAndTheVisibleArea) {
    const QSizeF min = QNLoginWindowController::defualtRect().size();
    struct Case {
        QSizeF proposed, area, expected;
    };
    // In order: too small grows to the default; too large shrinks to the visible area; an area
    // smaller than the default wins over the default; a width that is not a number becomes the
    // default width while the valid height of 800 stays. The invalid QSizeF() in the last case
    // sets no upper limit.
    const Case cases[] = {
        {QSizeF(500, 300), QSizeF(1920, 1050), min},
        {QSizeF(2500, 1400), QSizeF(1920, 1050), QSizeF(1920, 1050)},
        {QSizeF(1200, 800), QSizeF(800, 600), QSizeF(800, 600)},
        {QSizeF(qQNaN(), 800), QSizeF(), QSizeF(min.width(), 800)},
    };
    for (const Case& c : cases) EXPECT_EQ(QNLoginWindowController::windowWillResize(c.proposed, c.area), c.expected);
}

TEST_F(LoginWindowTest, FormPrefillsAndKeepsItsInputRules) {
    nk::UserDefaults::standard().setString(nk::centerkeys::kLoginUserName, QStringLiteral("张三"));
    nk::CredentialStore::standard().setSecret(QStringLiteral("loginPassword"), QStringLiteral("12ab"));
    open();
    EXPECT_EQ(form()->userName()->text(), QStringLiteral("张三"));
    EXPECT_EQ(form()->userPassword()->text(), QStringLiteral("12ab"));  // as stored until first changed
    EXPECT_TRUE(form()->userPassword()->isSecure());

    struct Case {
        QNBaseTextField* field;
        QString typed, kept;
    };
    // This character is one UTF-16 unit, so the string is exactly 30 units long. With 29 of them
    // the two-unit emoji would reach 31, and cutting at 30 would leave half of it.
    const QString thirty(30, QChar(0x4E2D));
    const QString twentyNine(29, QChar(0x4E2D));
    // Names keep at most 30 units, passwords at most 15 digits. Only ASCII digits count: the
    // full-width １２ are dropped, though QChar::isDigit would accept them.
    const Case cases[] = {
        {form()->userName(), thirty + QStringLiteral("x"), thirty},
        {form()->userName(), thirty, thirty},
        // The cut never splits a surrogate pair: the emoji at 30-31 stays out.
        {form()->userName(), twentyNine + QString::fromUtf8("😀"), twentyNine},
        {form()->userPassword(), QStringLiteral("12a34"), QStringLiteral("1234")},
        {form()->userPassword(), QStringLiteral("12345678901234567890"), QStringLiteral("123456789012345")},
        {form()->userPassword(), QStringLiteral("1234567890123456x"), QStringLiteral("123456789012345")},
        {form()->userPassword(), QStringLiteral("abc"), QString()},
        {form()->userPassword(), QStringLiteral("１２3"), QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        c.field->setText(c.typed);
        EXPECT_EQ(c.field->text(), c.kept) << c.typed.toStdString();
    }

    // Typed keys: the letter disappears and typing goes on after the digits.
    form()->userPassword()->setText(QString());
    // Each key arrives separately, so the filter runs on every partial text: 1, 12, 12, 123, 1234.
    // If the caret jumped to the front when the letter was removed, the result would be 3412.
    QTest::keyClicks(form()->userPassword(), QStringLiteral("12a34"));
    EXPECT_EQ(form()->userPassword()->text(), QStringLiteral("1234"));

    form()->setFrame(QRectF(0, 0, 300, 200));
    form()->setSizeScale(1);
    // At scale 1 the controls want 360, but a form of 300 limits them to its own width, leaving no
    // margin.
    expectFrame(form()->userName()->frame(), QRectF(0, 152, 300, 28), "narrow");
    form()->setFrame(QRectF(0, 0, 500, 200));
    // The scale of 1 still holds after the new frame: 360 fits into 500, with (500 - 360) / 2 = 70
    // on each side. Position and height are the same as at scale 0.7; only the width follows the
    // scale.
    expectFrame(form()->loginButton()->frame(), QRectF(70, 54, 360, 30), "wide");
}

// Return in a field presses the join button once; empty inputs stay on the
// form with the helper's alert; Escape in the joining view stops the join.
TEST_F(LoginWindowTest, KeysAndTheSwitchBetweenFormAndJoiningView) {
    open();
    int presses = 0;
    // Replaces the button's target with a counter, so Return starts no join here. The later press
    // therefore calls the view controller directly.
    form()->loginButton()->setTarget(form(), [&](QNBaseButton*) { ++presses; });
    for (QNBaseTextField* field : {form()->userName(), form()->userPassword()}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        // False means the form has used the key; true lets other keys go on to the field.
        EXPECT_FALSE(form()->keyUp(field, &release));
        QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        EXPECT_TRUE(form()->keyUp(field, &other));
    }
    EXPECT_EQ(presses, 2);

    QNLoginViewController* viewController = controller->loginViewController();
    ASSERT_NE(viewController, nullptr);
    form()->userName()->setText(QStringLiteral("   "));
    viewController->loginButtonDidPressed();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("用户名不能为空，请输入用户名")});
    // A refused press must leave no helper behind, as a remaining one would look like a join still
    // running.
    EXPECT_EQ(viewController->loginHelper(), nullptr);
    EXPECT_TRUE(base()->joiningView()->isHidden());

    viewController->hideUserLoginView();
    viewController->showUserJoiningView();
    viewController->showWindowStateLabel(nullptr, QStringLiteral("连接到会议服务器"), 0);
    EXPECT_FALSE(controller->titleButtonsEnabled());
    ASSERT_TRUE(nk::test::waitFor([&] { return base()->joiningView()->isVisible(); }));
    // qWait keeps the event loop running, so the joining view goes on painting before the picture
    // is taken.
    QTest::qWait(700);
    saveScreenshot(controller->window(), "joining-view.png");

    int stops = 0;
    // Counts the press and then passes it on to the stop handling, so one Escape proves both that
    // the button fired and what the stop does.
    base()->joiningView()->stopLoadingButton()->setTarget(form(), [&](QNBaseButton*) {
        ++stops;
        viewController->stopLoadingButtonDidPress();
    });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(base()->joiningView(), &escape);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return must not stop a join: the count stays at 1 after both keys. sendEvent delivers at
    // once, so no wait is needed before checking it.
    QApplication::sendEvent(base()->joiningView(), &enter);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(QNMeetingCenter::sharedInstance()->cancelLogin());
    EXPECT_TRUE(controller->titleButtonsEnabled());
    EXPECT_TRUE(nk::test::waitFor([&] { return base()->joiningView()->isHidden(); }));
    EXPECT_TRUE(form()->isVisible());
}

// A launch code starts one join on the login window; another code or the
// join button while it runs changes nothing. A join that stalls after its
// connect is ended by the 60 s joining timer with its alert and the stop
// handling; the stop button during the launch-parameter request cancels it
// without a message.
TEST_F(LoginWindowTest, LaunchCodeJoinStartsOnceAndStops) {
    const nk::test::TestCertificates& certificates = nk::test::trustedAuthority();
    ASSERT_TRUE(certificates.ok()) << certificates.errorText().toStdString();
    // The server accepts the request and never answers, which keeps the launch-parameter request
    // pending for as long as each run needs it.
    nk::test::TestHttpsServer server(certificates, [](const nk::test::HttpExchange&) { return nk::test::HttpAnswer::hang(); });
    ASSERT_TRUE(server.listen());
    nk::UserDefaults::standard().setString(nk::HttpClient::kExtraCAFileKey, certificates.caFile());
    // The parameter lines travel as the hex of their UTF-8 bytes, so "api=" is written 6170693d.
    // The server must be listening already, since its host and port go into the code.
    const QString code = QStringLiteral("netkorvel://") +
                         QString::fromLatin1(QStringLiteral("api=https://%1/p\nevtID=demo\nuserID=1001\nsiteID=1\n")
                                                 .arg(server.hostAndPort())
                                                 .toUtf8()
                                                 .toHex()) +
                         QStringLiteral("-313233");
    open();
    QNLoginViewController* viewController = controller->loginViewController();
    ASSERT_NE(viewController, nullptr);

    viewController->loginButtonDidLauncher(QStringLiteral("netkorvel://not-a-code"));
    EXPECT_EQ(viewController->launcherHelper(), nullptr);
    EXPECT_TRUE(base()->joiningView()->isHidden());

    // Run 0 ends through the joining timer, run 1 through the stop button. The second run also
    // shows that the first left the window ready for a new join, although the cancel flag is still
    // set when it starts.
    for (int run = 0; run < 2; ++run) {
        viewController->loginButtonDidLauncher(code);
        // A QPointer turns null when the helper is deleted, which lets the wait further down check
        // the deletion itself and not just the controller's pointer.
        QPointer<QNBaseLauncherHelper> helper = viewController->launcherHelper();
        ASSERT_NE(helper, nullptr);
        viewController->loginButtonDidLauncher(code);
        // The inputs are valid, so only the running join can be what keeps the button from
        // starting another.
        form()->userName()->setText(QStringLiteral("张三"));
        form()->userPassword()->setText(QStringLiteral("123456"));
        viewController->loginButtonDidPressed();
        EXPECT_EQ(viewController->launcherHelper(), helper);
        EXPECT_EQ(viewController->loginHelper(), nullptr);
        // Waiting for the request to exist matters most in run 1, where the stop has to cancel a
        // request that is really under way.
        ASSERT_TRUE(nk::test::waitFor([&] { return base()->joiningView()->isVisible() && helper->infoOperation; }));
        EXPECT_FALSE(controller->titleButtonsEnabled());
        // Sets a state other than zero on the shared delegate, so the zero expected after the run
        // proves that the ending reset it.
        QNMeetingDelegate::sharedInstance()->launcherState = 1 | 2;

        if (run == 0) {
            // Puts the helper in the state of a join whose connect is unanswered, then calls the
            // timer function directly instead of waiting 60 s.
            helper->isCallConnect = true;
            helper->testLoginJoinningTimerFunc();
            ASSERT_TRUE(nk::test::waitFor([&] { return !alerts.isEmpty(); }));
            EXPECT_EQ(alerts, QStringList{QStringLiteral("加入会议超时，请检查网络或服务器设置")});
        } else {
            viewController->stopLoadingButtonDidPress();
            // Gives a late alert time to arrive. The list is not cleared between runs, so the one
            // entry is still that of run 0.
            QTest::qWait(50);
            EXPECT_EQ(alerts.size(), 1) << alerts.join(" | ").toStdString();
        }
        EXPECT_EQ(viewController->launcherHelper(), nullptr);
        EXPECT_TRUE(nk::test::waitFor([&] { return base()->joiningView()->isHidden() && !helper; }));
        EXPECT_TRUE(form()->isVisible());
        EXPECT_TRUE(controller->titleButtonsEnabled());
        EXPECT_EQ(QNMeetingDelegate::sharedInstance()->launcherState, 0);
        EXPECT_TRUE(QNMeetingCenter::sharedInstance()->cancelLogin());
    }
}

// At first start, with nothing stored, each field shows its hint on the
// screen, in the field's own font: "参会姓名" and "参会密码".
TEST_F(LoginWindowTest, AtFirstStartTheFieldsShowTheirHintsOnScreen) {
    namespace xs = nk::test::xscreen;
    // This test reads pixels from the screen, where other windows could cover the fields, so it
    // runs only on a server of its own.
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheLoginFormsHints";
    open();
    controller->window()->activateWindow();
    for (QNBaseTextField* field : {form()->userName(), form()->userPassword()}) {
        SCOPED_TRACE(field->placeholder().toStdString());
        EXPECT_TRUE(field->text().isEmpty());
        double score = 0;
        QImage shot;
        EXPECT_TRUE(nk::test::waitFor(
            [&] {
                xs::sync();
                // The cut-out is 6 pixels larger on each side than the field. The picture and
                // score live outside the lambda, so the failure text and the saved file show the
                // last attempt.
                shot = xs::readScreen(nk::test::person::placeOf(field, nk::test::person::Still::WindowOnly).adjusted(-6, -6, 6, 6));
                score = xs::findText(shot, field->placeholder(), field->font()).score;
                // The hint is light grey on white and matches less than dark
                // text would; an empty field scores 0.
                return score >= 0.3;
            },
            10000))
            << "score " << score;
        const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
        if (!dir.isEmpty()) shot.save(dir + QStringLiteral("/login-hint-%1.png").arg(field == form()->userName() ? 1 : 2));
    }
}

TEST(OwnScreen, TheLoginFormsHints) {
    namespace xs = nk::test::xscreen;
    // The check for an own server keeps this test from starting a further server from inside the
    // run it launched itself.
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // The filter selects just the hint test, which skips itself everywhere else; its output is
    // shown if the run fails.
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("LoginWindowTest.AtFirstStart*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
