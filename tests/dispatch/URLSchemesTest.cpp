// The URL-scheme handler: a link held until start-up has made the windows,
// the decision when idle or busy, the refusal banners (over the login
// window before a join answered), the launch argument, a link forwarded by
// a second process over the local link, and log lines that never carry the
// user code.

#include "FakeDelegateServices.h"
#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegateURLSchemes.h"
#include "platform/LocalLink.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "ui/QNDismissAlertView.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The hex digits of the UTF-8 bytes, in lower case: "1111" becomes 31313131.
QString hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

// A launch code whose user code is `userCode`.
QString launchCode(const QString& userCode) {
    // Two hex parts joined by a dash: the parameters, one key=value per line, then the user code.
    // The tests on masking and on the current meeting depend on the user code standing alone after
    // the dash.
    return hex(QStringLiteral("api=https://127.0.0.1:1/\nevtID=42\nuserID=7\nsiteID=1001\n")) + "-" + hex(userCode);
}

const QString kSameMeeting = QStringLiteral("接收到网页启动信息，是否为当前会议信息");
const QString kLeaveFirst = QStringLiteral("接收到网页启动信息，请退出当前会议后再重试");

// Runs the handler against fake services. A link goes in as an event or as a launch argument, the
// handler queues its decision, and MainDispatcher::drain() carries it out. The result is then read
// from the fakes: codes handed to the login, alerts, banners of the main window, and banners found
// as children of the login window. Checks made before the drain see nothing decided yet.
class URLSchemesTest : public ::testing::Test {
protected:
    // The user ID lives in a singleton that outlasts the fixture. Left at 9, it would make the
    // next test start inside a meeting.
    void TearDown() override { QNMeetingCenter::sharedInstance()->setMyUserID(0); }

    QStringList loginBanners() const {
        QStringList texts;
        for (auto* banner : services.loginView.findChildren<QNDismissAlertView*>()) texts << banner->text();
        return texts;
    }

    // Declared before schemes, which is built from it and, as the later member, is destroyed
    // first.
    nk::test::FakeDelegateServices services;
    QNMeetingDelegateURLSchemes schemes{services};
};

}  // namespace

TEST_F(URLSchemesTest, ALinkBeforeTheWindowsExistIsActedOnOnceAtTheEndOfStartUp) {
    services.meetingWindowSet = false;
    QStringList posted;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver(
        "invokeAppleEventManagerURLSchemesByJoinCode:", &context,
        [&posted](const nk::Notification& n) { posted << n.object->value("launcherCode").toString(); });

    // Two different codes, so the result shows which of the links was kept.
    const QString first = launchCode("1111"), second = launchCode("2222");
    schemes.handleURLEvent("netkorvel://" + first);
    schemes.handleURLEvent("netkorvel://" + second);
    // The queue is emptied with the windows still absent, so the empty list below means the link
    // is held and not merely waiting its turn.
    nk::MainDispatcher::drain();
    EXPECT_TRUE(services.login.codes.isEmpty());
    // The first link stays; a later one does not replace it.
    EXPECT_EQ(schemes.firstURLSchemes, "netkorvel://" + first);

    services.meetingWindowSet = true;
    // Start-up also brings the second link as its argument, yet the held link wins: one join and
    // one post, both with the first code.
    schemes.checkAppleEventManagerURLSchemes({"netkorvel", "netkorvel://" + second});
    EXPECT_TRUE(services.login.codes.isEmpty()) << "the decision is queued, never inline";
    nk::MainDispatcher::drain();
    EXPECT_EQ(services.login.codes, QStringList{first});
    EXPECT_EQ(posted, QStringList{first});
    EXPECT_EQ(services.loginShown, 1);
    EXPECT_EQ(services.launcherState, 1);
}

// The first argument (a desktop entry's %u) or the last one joins, only as
// a netkorvel:// link.
TEST_F(URLSchemesTest, AnArgumentJoinsOnlyAsANetkorvelLink) {
    const QString code = launchCode("3333");
    // The bare code is well formed and stands last, but without the scheme it is ignored.
    schemes.checkAppleEventManagerURLSchemes({"netkorvel", "--verbose", code});
    nk::MainDispatcher::drain();
    EXPECT_TRUE(services.login.codes.isEmpty());
    // With a single argument the first and the last are the same one, and it must still join only
    // once. The three calls differ in where the link stands and together give exactly three codes.
    schemes.checkAppleEventManagerURLSchemes({"netkorvel", "netkorvel://" + code});
    schemes.checkAppleEventManagerURLSchemes({"netkorvel", "--verbose", "netkorvel://" + code});
    schemes.checkAppleEventManagerURLSchemes({"netkorvel", "netkorvel://" + code, "--verbose"});
    nk::MainDispatcher::drain();
    EXPECT_EQ(services.login.codes, (QStringList{code, code, code}));
}

// Busy is any of the bits 2, 4 and 64; the banner tells whether the link is
// the current join's. Before a join answered it is on the login window.
TEST_F(URLSchemesTest, WhileBusyALinkIsRefusedWithTheRightBanner) {
    // myUserID also decides where the banner is expected: 0 means no join has answered yet, so it
    // belongs on the login window, while 9 puts it on the main window.
    struct Case {
        qint64 state;
        qint64 myUserID;
        QString link;
        QString banner;  // empty: no banner, the join is handed over
    };
    const QString current = launchCode("4444");
    // The user code set below, 4444, makes the first link the current join's. A link that is empty
    // or cannot be read matches no join and so gets the text about leaving first. State 1 has none
    // of the busy bits (1 & 70 is 0), so its link is handed over.
    const Case cases[] = {
        {2, 0, "netkorvel://" + current, kSameMeeting},
        {2, 0, "netkorvel://" + launchCode("5555"), kLeaveFirst},
        {2, 0, "netkorvel://", kLeaveFirst},
        {2, 0, "netkorvel://not-a-code", kLeaveFirst},
        {4, 9, "netkorvel://" + current, kSameMeeting},
        {64, 9, "netkorvel://" + launchCode("5555"), kLeaveFirst},
        {1, 0, "netkorvel://" + current, QString()},
    };
    services.userCode = "4444";
    services.loginView.show();
    for (const Case& c : cases) {
        services.login.codes.clear();
        services.mainBanners.clear();
        // Deleted at once and not with deleteLater(), since loginBanners() would still find a
        // banner waiting for its deletion. The loop runs over a list of pointers already
        // collected, so deleting the children does not disturb it.
        for (auto* banner : services.loginView.findChildren<QNDismissAlertView*>()) delete banner;
        services.launcherState = c.state;
        QNMeetingCenter::sharedInstance()->setMyUserID(c.myUserID);
        schemes.handleURLEvent(c.link);
        nk::MainDispatcher::drain();
        const QStringList shown = c.myUserID ? services.mainBanners : loginBanners();
        const QString label = QString::number(c.state) + " " + c.link.left(30);
        if (c.banner.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << label.toStdString();
            EXPECT_EQ(services.login.codes.size(), 1) << label.toStdString();
        } else {
            EXPECT_EQ(shown, QStringList{c.banner}) << label.toStdString();
            EXPECT_TRUE(services.login.codes.isEmpty()) << label.toStdString();
            // The other window must stay empty, or a banner shown in both places would go
            // unnoticed.
            EXPECT_TRUE((c.myUserID ? loginBanners() : services.mainBanners).isEmpty()) << label.toStdString();
        }
    }
}

// When idle, a link no join can start from gets an alert over the login
// window; nothing is handed to the join.
TEST_F(URLSchemesTest, WhenIdleALinkThatCannotBeReadIsSaidSo) {
    // Proper hex, but without the siteID line and without a user code, so being decodable is not
    // enough to start a join.
    const QString noSite = hex(QStringLiteral("api=https://127.0.0.1:1/\nevtID=42\nuserID=7\n"));
    for (const QString& link : {QStringLiteral("netkorvel://"), QStringLiteral("netkorvel://not-a-code"),
                                QStringLiteral("netkorvel://") + noSite}) {
        services.alerts.clear();
        // Each link must meet an idle handler, whatever the link before it left behind.
        services.launcherState = 0;
        schemes.handleURLEvent(link);
        nk::MainDispatcher::drain();
        // An ASSERT, because first() on an empty list is not allowed.
        ASSERT_EQ(services.alerts.size(), 1) << link.toStdString();
        EXPECT_EQ(services.alerts.first().kind, "model");
        EXPECT_EQ(services.alerts.first().informative,
                  QString::fromUtf8(QNMeetingDelegateURLSchemes::kUnreadableLinkText));
        EXPECT_EQ(services.alerts.first().buttons, QStringList{QStringLiteral("确定")});
        EXPECT_TRUE(services.login.codes.isEmpty()) << link.toStdString();
        EXPECT_TRUE(loginBanners().isEmpty()) << link.toStdString();
    }
}

TEST_F(URLSchemesTest, InAMeetingWithoutBusyBitsTheMeetingWindowComesForward) {
    // Only the user ID says that a meeting is running; the launcher state has no busy bit. The
    // link itself is valid, and still it is not handed to the login.
    QNMeetingCenter::sharedInstance()->setMyUserID(9);
    schemes.handleURLEvent("netkorvel://" + launchCode("6666"));
    nk::MainDispatcher::drain();
    ASSERT_EQ(services.alerts.size(), 1);
    EXPECT_EQ(services.alerts[0].kind, "model");
    EXPECT_EQ(services.alerts[0].message, QStringLiteral("温馨提示"));
    EXPECT_EQ(services.alerts[0].informative, QStringLiteral("网络会议已经入会成功"));
    EXPECT_EQ(services.alerts[0].buttons, QStringList{QStringLiteral("确定")});
    EXPECT_EQ(services.alerts[0].window, &services.meetingWindow);
    EXPECT_TRUE(services.login.codes.isEmpty());
}

// The link of a second copy arrives over the local link and joins; neither
// the link nor its user code reaches the log.
TEST_F(URLSchemesTest, ALinkForwardedByASecondProcessJoinsAndIsLoggedMasked) {
    // Capturing starts before the handler is installed, so the search at the end covers every line
    // logged from then on.
    nk::test::LogCapture log;
    schemes.installAppleEventManagerURLSchemes();
    // Without a listening server the second process would have no one to hand its link to.
    ASSERT_NE(schemes.linkServer(), nullptr);
    const QString userCode = "secret-user-code-7788";
    const QString code = launchCode(userCode);

    QProcess second;
    second.start(QStringLiteral(NK_LOCAL_LINK_PROBE_PATH), {"netkorvel://" + code});
    ASSERT_TRUE(second.waitForStarted(5000));
    ASSERT_TRUE(nk::test::waitFor([&] { return !services.login.codes.isEmpty(); }, 15000));
    // The join can arrive before the second process has ended, and its exit code means something
    // only after that.
    ASSERT_TRUE(nk::test::waitFor([&] { return second.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(services.login.codes, QStringList{code});

    EXPECT_TRUE(log.contains(QStringLiteral("handleURLEvent == netkorvel:// (%1 chars)").arg(code.size() + 12)));
    // Everything up to and including the last dash may be logged, which is the parameters without
    // the user code.
    EXPECT_TRUE(log.contains("event param: " + code.left(code.lastIndexOf('-') + 1)));
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(hex(userCode))) << line.toStdString();
        // Without its first two digits the code is still recognisable, so a mask that hides only
        // the first byte fails here.
        EXPECT_FALSE(line.contains(hex(userCode).mid(2))) << line.toStdString();
    }
    schemes.uninstallAppleEventManagerURLSchemes();
    // After the uninstall nothing answers on the local link, so a process started now finds no
    // running copy.
    EXPECT_EQ(nk::LocalLinkClient::ping(), nk::LocalLinkClient::Answer::NoRunningCopy);
}

TEST(URLSchemesMask, KeepsTheSchemeAndTheParametersAndMasksTheUserCode) {
    // With a dash, the part after it is masked, with or without the scheme. A code without a dash
    // is masked whole, because nothing tells its user code apart. Where no code follows, the text
    // stays as it is.
    struct Case {
        QString text, masked;
    };
    const Case cases[] = {
        {"netkorvel://6162-31323334", "netkorvel://6162-" + nk::log::mask("31323334")},
        {"6162-31323334", "6162-" + nk::log::mask("31323334")},
        {"netkorvel://abcdef", "netkorvel://" + nk::log::mask("abcdef")},
        {"netkorvel://", "netkorvel://"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QNMeetingDelegateURLSchemes::maskedLaunchText(c.text), c.masked);
}

// The registered handler as xdg-mime knows it: the desktop entry's path, or
// nothing while none is registered.
TEST_F(URLSchemesTest, TheRegisteredHandlerIsTheDesktopEntryThatXdgMimeNames) {
    // Checked before anything is registered, so the path found at the end can only come from the
    // entry written here.
    EXPECT_EQ(schemes.myAppleEventManagerURLSchemes(), QString());
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + "/netkorvel.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Netkorvel\nExec=/bin/true %u\n"
                "MimeType=x-scheme-handler/netkorvel;\n");
    // xdg-mime runs as another process, so the text has to be out of this one's buffer and in the
    // file first.
    entry.close();
    // execute() returns a negative value when the tool is missing or crashes, so this also stops
    // the test on a machine without xdg-mime.
    ASSERT_EQ(QProcess::execute("xdg-mime", {"default", "netkorvel.desktop", "x-scheme-handler/netkorvel"}), 0);
    // xdg-mime works with the bare entry name; the handler has to return the full path of the
    // file.
    EXPECT_EQ(schemes.myAppleEventManagerURLSchemes(), entry.fileName());
}
