// The application delegate's quit request and menu actions: the dispatch's
// quit goes through the quit decision, and the menu entries open their
// windows through the window registry.

#include "TestSupport.h"
#include "FakeOpener.h"
#include "FirstState.h"
#include "app/QNAppDelegate.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/MainDispatcher.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A registry entry whose window is a plain widget.
class PlainWindowController : public QObject {
public:
    QWidget* window() { return &m_window; }
    QObject* viewController() { return this; }

private:
    QWidget m_window;
};

class AppDelegateTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        delegate = std::make_unique<QNAppDelegate>();
        delegate->setQuitApplication([this] { ++quits; });
    }
    void TearDown() override {
        delegate.reset();
    }
    std::unique_ptr<QNAppDelegate> delegate;
    int quits = 0;
};

}  // namespace

// The dispatch's quit (after a leave, or a lost meeting) asks the
// application's quit decision, which refuses while I am in a meeting whose
// server answers.
TEST_F(AppDelegateTest, TheDispatchsQuitGoesThroughTheQuitDecision) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    center->setMyUserID(42);
    center->setIsMeetingReach(true);
    dispatch->invokeTerminateApplictaion(dispatch);
    nk::MainDispatcher::drain();
    EXPECT_EQ(quits, 0);
    center->setIsCallLeaved(true);
    delegate->invokeTerminateApplictaion();
    EXPECT_EQ(quits, 1);
    center->setIsCallLeaved(false);
    center->setIsMeetingReach(false);
    dispatch->invokeTerminateApplictaion(dispatch);
    EXPECT_EQ(quits, 2);
}

TEST_F(AppDelegateTest, TheMenuEntriesOpenTheirWindowsThroughTheRegistry) {
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    // Not built yet: nothing opens, nothing fails.
    delegate->aboutDockAction();
    delegate->meetingOpenMessageSetting();
    delegate->meetingOpenAddressSetting();
    nk::MainDispatcher::drain();
    for (const char* key : {"MyAboutWindowControllerKey", "MyMessageWindowControllerKey", "MyAddressWindowControllerKey"})
        QNMeetingDelegate::registerWindowController<PlainWindowController>(
            QString::fromLatin1(key), [] { return new PlainWindowController; }, true);
    // The About entry only queues its window.
    delegate->aboutDockAction();
    EXPECT_FALSE(dispatch->hasWindowController(QStringLiteral("MyAboutWindowControllerKey")));
    nk::MainDispatcher::drain();
    ASSERT_NE(dispatch->windowForKey(QStringLiteral("MyAboutWindowControllerKey")), nullptr);
    EXPECT_TRUE(dispatch->windowForKey(QStringLiteral("MyAboutWindowControllerKey"))->isVisible());
    delegate->meetingOpenMessageSetting();
    EXPECT_TRUE(dispatch->windowForKey(QStringLiteral("MyMessageWindowControllerKey"))->isVisible());
    delegate->meetingOpenAddressSetting();
    EXPECT_TRUE(dispatch->windowForKey(QStringLiteral("MyAddressWindowControllerKey"))->isVisible());
}

// 帮助 hands the desktop's opener the guide whose address the settings name,
// else the guide that ships with the program, in Chinese, for people who
// use it. (What it says when none opens shows in the meeting
// window: ToolbarEndToEnd.)
TEST_F(AppDelegateTest, HelpOpensTheSettingsGuideElseTheShippedOne) {
    nk::test::FakeOpener opener(nk::test::FakeOpener::Kind::Takes);

    delegate->showHelp();
    ASSERT_TRUE(nk::test::waitFor([&] { return opener.opened().size() == 1; }, 15000)) << "the opener ran";
    QFile page(opener.opened().first());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    EXPECT_TRUE(page.fileName().endsWith(QStringLiteral("/guide/index.html"))) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    for (const char* text : {"快速入会", "获取主持人身份", "聊天", "清除所有注释", "请出", "离开会议"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << "the guide lacks " << text;
    // Building, the service's rules and video coding are not for users.
    for (const char* text : {"For contributors", "packages.txt", "--port 0", "Refusals and limits", "Video coding",
                             "netkorvel-bot"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(text))) << "the guide holds " << text;

    nk::UserDefaults::standard().setString(QStringLiteral("help.guideURL"), QStringLiteral("https://example.invalid/g.pdf"));
    delegate->showHelp();
    ASSERT_TRUE(nk::test::waitFor([&] { return opener.opened().size() == 2; }, 15000)) << "the opener ran again";
    EXPECT_EQ(opener.opened().last(), QStringLiteral("https://example.invalid/g.pdf"));

    // An address that is none runs nothing.
    nk::UserDefaults::standard().setString(QStringLiteral("help.guideURL"), QStringLiteral("http://[::1"));
    delegate->showHelp();
    nk::test::waitFor([] { return false; }, 1000);
    EXPECT_EQ(opener.opened().size(), 2);
}
