// The dialogs in a real meeting (tests/support/MeetingFixture.h): the
// client starts as a person starts it, opens the server address dialog from
// the login window's settings button (its 确定 closes it), joins the meeting
// of a meeting service of the test's own beside a bot, and opens each
// dialog from its menu, all pressed and typed by a person through the X
// server (on an X server of the test's own under openbox). Each window is
// grabbed from the X server into a PNG (screenshots/ beside the test) and
// checked at a few pixels: the grey title band, its dark title glyphs and
// the blue OK button; the camera preview shows the synthetic colour bars.
// Then the host role claim: the host password typed into its dialog makes
// me the host, which the bot sees, and the password is in no log line, no
// settings file and no line of the service's log.

#include "ClientServices.h"
#include "ClientStartUp.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "RecordingBanners.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "app/QNAppDelegate.h"
#include "app/QNBaseLoginEvent.h"
#include "app/QNLoginWindowController.h"
#include "app/QNMeetingLoginBaseView.h"
#include "app/QNMeetingLoginView.h"
#include "app/Startup.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "center/AnchoredBannerCalls.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingUtility.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNCameraWindowController.h"
#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNRoomHostWindowController.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNEventWindow.h"
#include "ui/QNImageView.h"
#include "ui/QNMeetingBaseView.h"
#include "ui/QNMeetingWindow.h"
#include "ui/QNStateButton.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

// Run by OwnScreen.SettingsEndToEnd on an X server of its own.
class SettingsEndToEnd : public nk::test::person::OwnScreenTest {};

QNMeetingDelegate* registry() { return QNMeetingDelegate::sharedInstance(); }

QNDialogWindowControllerBase* dialogFor(const char* key) {
    return dynamic_cast<QNDialogWindowControllerBase*>(registry()->getWindowControllerWithKey(QString::fromLatin1(key)));
}

// The window as it draws itself: tests share one X server and dialogs open
// centred, so the screen at the window's place may show another test's.
QImage grabOnce(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool isGrey(QColor c, int level, int tolerance = 6) {
    return std::abs(c.red() - level) <= tolerance && std::abs(c.green() - level) <= tolerance &&
           std::abs(c.blue() - level) <= tolerance;
}

// What every dialog shows once it is drawn: the grey title band, dark
// glyphs of the title in it, and the blue OK button (its outline and title).
struct DialogLook {
    QColor band;
    int titleInk = 0;
    int blueOk = 0;
    bool drawn() const { return isGrey(band, 246) && titleInk > 20 && blueOk > 40; }
};

DialogLook lookOf(QNDialogWindowControllerBase* dialog, const QImage& image) {
    DialogLook look;
    QNMeetingBaseView* pane = dialog->pane();
    if (!pane || image.isNull()) return look;
    const int top = QNMeetingWindow::kTitleBarHeight;
    look.band = image.pixelColor(8, top + 28);
    for (int y = top + 15; y < top + 41; ++y)
        for (int x = 30; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 110) ++look.titleInk;
    const QRect ok(pane->enterButton()->mapTo(pane->window(), QPoint()), pane->enterButton()->size());
    for (int y = ok.top(); y <= ok.bottom(); ++y)
        for (int x = ok.left(); x <= ok.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 60 && c.blue() > 120) ++look.blueOk;
        }
    return look;
}

// The dialog's window once it shows that look and whatever `ready` asks of
// the picture besides (a dialog lays out and draws its parts on turns of the
// event loop after its first paint), saved as screenshots/<name>.png.
QImage grab(QNDialogWindowControllerBase* dialog, const QString& name,
            const std::function<bool(const QImage&)>& ready = {}) {
    QImage image;
    nk::test::waitFor(
        [&] {
            image = grabOnce(dialog->window());
            return lookOf(dialog, image).drawn() && (!ready || ready(image));
        },
        15000);
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
    return image;
}

void checkDialogLook(QNDialogWindowControllerBase* dialog, const QImage& image) {
    ASSERT_NE(dialog->pane(), nullptr);
    const DialogLook look = lookOf(dialog, image);
    EXPECT_TRUE(isGrey(look.band, 246)) << look.band.name().toStdString();
    EXPECT_GT(look.titleInk, 20) << "no title glyphs";
    EXPECT_GT(look.blueOk, 40) << "OK is not blue";
}

// Distinct saturated colours among the pixels of `area`.
int barColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int x = area.left(); x < area.right(); x += 4) {
        const QColor c = image.pixelColor(x, area.center().y());
        const int hi = std::max({c.red(), c.green(), c.blue()}), lo = std::min({c.red(), c.green(), c.blue()});
        if (hi - lo > 120) colours.insert(qRgb(c.red() / 64, c.green() / 64, c.blue() / 64));
    }
    return int(colours.size());
}

// Every file below the test's XDG folders that holds `text`, but for the
// meeting service's own configuration (which defines the password) and
// files of the service's own folders.
QStringList filesHolding(const QByteArray& text) {
    QStringList out;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        QDirIterator it(qEnvironmentVariable(var), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (QFileInfo(file).fileName().startsWith(QLatin1String("meetingd")) ||
                file.fileName().contains(QLatin1String("/meetingd")))
                continue;
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) out << file.fileName();
        }
    }
    return out;
}

}  // namespace

TEST_F(SettingsEndToEnd, TheLoginWindowsSettingsButtonOpensTheAddressDialogAndAJoinFollowsIt) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.service().started());
    ClientServices services;
    ClientStartUp client;
    ASSERT_TRUE(client.start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(client.loginWindow));
    QNMeetingLoginBaseView* login = client.delegate.loginWindowController()->loginBaseView();
    person::press(login->settingButton());
    ASSERT_TRUE(nk::test::waitFor([] { return registry()->hasWindowController(QStringLiteral("MyAddressWindowControllerKey")); }, 15000));
    QNDialogWindowControllerBase* address = dialogFor("MyAddressWindowControllerKey");
    ASSERT_NE(address, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(address->window()));
    checkDialogLook(address, grab(address, QStringLiteral("address")));
    QPointer<QNEventWindow> addressWindow = address->window();

    // The dialog lies over the form: its 确定 closes it, then the person
    // types and joins.
    auto* addressPane = qobject_cast<QNMeetingBaseView*>(address->contentView());
    ASSERT_NE(addressPane, nullptr);
    person::press(addressPane->enterButton());
    EXPECT_TRUE(nk::test::waitFor([&] { return !addressWindow || !addressWindow->isVisible(); }, 15000));
    QNMeetingLoginView* form = login->loginView();
    person::typeInto(form->userName(), QStringLiteral("林一"));
    person::typeInto(form->userPassword(), nk::test::MeetingFixture::attendeePassword());
    person::press(form->loginButton());
    EXPECT_TRUE(nk::test::waitFor([&] { return client.meetingWindowShown(); }, 30000));
    EXPECT_TRUE(nk::test::waitFor([] { return !registry()->hasWindowController(QStringLiteral("MyAddressWindowControllerKey")); }, 15000));
}

TEST_F(SettingsEndToEnd, EachDialogOpensFromItsMenuAndTheHostPasswordMakesMeTheHost) {
    nk::test::MeetingFixture meeting;
    ClientServices services;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("bot"));
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"id", me}}, 15000));

    // Each dialog as its menu row opens it: 更多 and its 设置 submenu, the
    // camera's ▾. 音频设置 is greyed in every menu, so its command alone
    // opens the audio dialog.
    QNLeftToolBarView* toolbar = meeting.meetingView()->leftToolBarView();
    QWidget* more = toolbar->moreItem()->leftBaseButton();
    QWidget* video = toolbar->videoItem()->rightBaseButton();
    const struct {
        qint64 tag;
        const char* key;
        const char* shot;
        QWidget* menu;
    } dialogs[] = {
        {307, "MySetNameWindowControllerKey", "name", more},    {308, "MyNetworkWindowControllerKey", "network", more},
        {310, "MyMessageWindowControllerKey", "notices", more}, {104, "MyMicphoneWindowControllerKey", "audio", nullptr},
        {202, "MyCameraWindowControllerKey", "camera", video},   {417, "MyRoomHostWindowControllerKey", "host", more},
    };
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.key);
        if (row.menu) {
            person::chooseMenuRow(row.menu, row.tag);
        } else {
            meeting.meetingView()->menuCommandWithTag(row.tag, QVariant());
        }
        ASSERT_TRUE(nk::test::waitFor([&] {
            QNDialogWindowControllerBase* d = registry()->hasWindowController(QString::fromLatin1(row.key)) ? dialogFor(row.key) : nullptr;
            return d && d->window() && d->window()->isVisible();
        }, 15000));
        QNDialogWindowControllerBase* dialog = dialogFor(row.key);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()));
        auto* camera = dynamic_cast<QNCameraWindowController*>(dialog);
        if (camera) {
            ASSERT_TRUE(nk::test::waitFor([&] { return camera->contentPane()->previewFramesShown() > 2; }, 10000));
        }
        QRect previewArea;
        if (camera) {
            QNImageView* preview = camera->contentPane()->videoView2();
            previewArea = QRect(preview->mapTo(preview->window(), QPoint()), preview->size());
        }
        const QImage shot = grab(dialog, QString::fromLatin1(row.shot),
                                 [&](const QImage& image) { return !camera || barColours(image, previewArea) >= 4; });
        checkDialogLook(dialog, shot);
        if (camera) {
            EXPECT_GE(barColours(shot, previewArea), 4) << "the preview shows no colour bars";
        }
        if (row.tag != 417) {
            person::press(dialog->windowCloseButton);
            EXPECT_TRUE(nk::test::waitFor([&] { return !registry()->hasWindowController(QString::fromLatin1(row.key)); }, 15000));
        }
    }

    // The host claim: the typed host password logs in as host first.
    auto* host = dynamic_cast<QNRoomHostWindowController*>(dialogFor("MyRoomHostWindowControllerKey"));
    ASSERT_NE(host, nullptr);
    QNMeetingRoomHostView* pane = host->contentPane();
    person::typeInto(pane->hostPassword(), nk::test::MeetingFixture::hostPassword());
    person::press(pane->enterButton());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", me}, {"role", 1}}, 15000))
        << services.banners.messages.join(" | ").toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    EXPECT_TRUE(nk::test::waitFor([] { return !registry()->hasWindowController(QStringLiteral("MyRoomHostWindowControllerKey")); }, 15000));

    // The password is a secret: in no log line, file or service line.
    const QByteArray secret = nk::test::MeetingFixture::hostPassword().toUtf8();
    EXPECT_FALSE(meeting.client().log.lines().join("\n").contains(QString::fromUtf8(secret)));
    EXPECT_EQ(filesHolding(secret).join(" ").toStdString(), "");
    EXPECT_FALSE(meeting.service().log().contains(QString::fromUtf8(secret)));
}

TEST(OwnScreen, SettingsEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("SettingsEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
