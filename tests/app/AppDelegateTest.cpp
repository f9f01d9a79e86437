// The application delegate's quit request and menu actions: the dispatch's
// quit goes through the quit decision, and the menu entries open their
// windows through the window registry.

#include "TestSupport.h"
#include "FirstState.h"
#include "app/QNAppDelegate.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/MainDispatcher.h"
#include "platform/UserDefaults.h"

#include <QDesktopServices>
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

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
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

TEST_F(AppDelegateTest, HelpOpensTheUserGuideOfTheSettingOnly) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    delegate->showHelp();
    nk::UserDefaults::standard().setString(QStringLiteral("help.guideURL"), QStringLiteral("https://example.invalid/g.pdf"));
    delegate->showHelp();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/g.pdf"))});
}

#include "AppDelegateTest.moc"
