// Telephones and the invitation in a real meeting (tests/support/
// MeetingFixture.h): the client joins with the host password beside a bot,
// has the meeting's telephone service call its own number from the
// call-my-phone dialog (the line pairs with me and takes my audio, "挂断"
// removes it), calls a telephone in from the invite dialog (the bot sees the
// line join and its microphone closed) and copies the invitation. Both
// dialogs are grabbed as they draw themselves into PNGs (screenshots/
// beside the test) and checked at a few pixels. A person presses, chooses
// and types through the X server (on an X server of the test's own under
// openbox).

#include "ClientServices.h"
#include "ClientStartUp.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "RecordingBanners.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "app/Startup.h"
#include "center/AnchoredBannerCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNHandUpViewController.h"
#include "meeting/dialogs/QNInviteUserWindowController.h"
#include "meeting/dialogs/QNMeetingInviteCallView.h"
#include "meeting/dialogs/QNMeetingInviteInfoView.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/settings/QNCallPhoneWindowController.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingWindow.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

QNMeetingDelegate* registry() { return QNMeetingDelegate::sharedInstance(); }

// Pixels of `widget` drawn near `colour`.
int pixelsNear(const QImage& image, QWidget* widget, QColor colour) {
    const QRect area(widget->mapTo(widget->window(), QPoint()), widget->size());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
                std::abs(c.blue() - colour.blue()) < 12)
                ++count;
        }
    return count;
}
// The call button's blue (3, 100, 189) and the hang-up button's red (195, 42, 50).
int bluePixels(const QImage& image, QWidget* widget) { return pixelsNear(image, widget, QColor(3, 100, 189)); }
int redPixels(const QImage& image, QWidget* widget) { return pixelsNear(image, widget, QColor(195, 42, 50)); }

// Dark glyph pixels of the title ("呼叫我的电话", "邀请") in the title band.
int titleGlyphs(const QImage& image) {
    const int top = QNMeetingWindow::kTitleBarHeight;
    int dark = 0;
    for (int y = top + 15; y < top + 41; ++y)
        for (int x = 30; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 110) ++dark;
    return dark;
}

template <class Controller>
Controller* dialog() {
    const QString key = QString::fromLatin1(Controller::kRegistryKey);
    return registry()->hasWindowController(key) ? dynamic_cast<Controller*>(registry()->getWindowControllerWithKey(key))
                                                : nullptr;
}

constexpr qint64 kMyNumber = 13812345678;
constexpr qint64 kInvited = 13900001111;
constexpr qint64 kBusy = 13900002222;

// The window as it draws itself, once its title band is drawn and the
// picture shows what `ready` asks of it (a dialog lays out and draws its
// parts on turns of the event loop after its first paint), saved as
// screenshots/<name>.png.
QImage grab(QWidget* window, const QString& name, const std::function<bool(const QImage&)>& ready) {
    QImage image;
    nk::test::waitFor(
        [&] {
            image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QColor band = image.pixelColor(8, QNMeetingWindow::kTitleBarHeight + 28);
            return band.isValid() && band != QColor(Qt::white) && ready(image);
        },
        15000);
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
    return image;
}

}  // namespace

TEST(TelephoneEndToEnd, IHaveMyPhoneCalledInviteATelephoneAndCopyTheInvitation) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TelephoneEndToEnd";
    ASSERT_TRUE(person::available()) << "the X server's test extension";
    // One number the service answers busy.
    nk::test::MeetingFixture meeting(QJsonObject{{"phoneOutcomes", QJsonObject{{QString::number(kBusy), "busy"}}}});
    ClientServices services;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("bot"));
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer() && center->myPhoneServiceAvailable(); }, 15000));
    // Start-up put the raised-hands notice in place.
    EXPECT_EQ(&HandUpListCalls::current(), QNHandUpViewController::sharedInstance());

    // ---- call my phone, from the audio menu's 呼叫我的电话 ----
    person::chooseMenuRow(meeting.meetingView()->leftToolBarView()->audioItem()->rightBaseButton(), 103);
    ASSERT_TRUE(nk::test::waitFor([] {
        auto* d = dialog<QNCallPhoneWindowController>();
        return d && d->window() && d->window()->isVisible();
    }, 15000));
    QNCallPhoneWindowController* phone = dialog<QNCallPhoneWindowController>();
    QNMeetingCallPhoneView* pane = phone->contentPane();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(phone->window()));
    person::typeInto(pane->textCallPhone(), QString::number(kMyNumber));
    EXPECT_EQ(pane->textCallPhone()->text(), QString::number(kMyNumber));
    ASSERT_TRUE(pane->buttonCallPhone()->isEnabled());
    const QImage shot = grab(phone->window(), QStringLiteral("call-my-phone"), [&](const QImage& image) {
        return titleGlyphs(image) > 20 && bluePixels(image, pane->buttonCallPhone()) > 100;
    });
    EXPECT_GT(titleGlyphs(shot), 20) << "no title glyphs";
    EXPECT_GT(bluePixels(shot, pane->buttonCallPhone()), 100) << "the call button is not blue";

    person::press(pane->buttonCallPhone());
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"id", kMyNumber}}, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->myTelphoneIsActivate(); }, 15000))
        << services.banners.messages.join(" | ").toStdString();
    // The line is mine: every client pairs it by my user data, my
    // microphone is muted and my speaker off.
    EXPECT_EQ(center->myTelphoneID(), kMyNumber);
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", me}, {"data", QString::number(kMyNumber)}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] {
        const auto mine = center->getUserSessionByID(me);
        return mine && mine->userInfo() && mine->userInfo()->isMicrophoneMute();
    }, 15000));
    EXPECT_FALSE(center->mySpeakerIsActivate());
    EXPECT_EQ(pane->labelCallState()->text(), QStringLiteral("呼叫电话连接成功"));
    EXPECT_EQ(pane->buttonCallPhone()->title(), QStringLiteral("挂断"));
    // The state text "呼叫电话连接成功" in blue glyphs.
    const auto bluishState = [&](const QImage& image) {
        const QRect state(pane->labelCallState()->mapTo(phone->window(), QPoint()), pane->labelCallState()->size());
        int bluish = 0;
        for (int y = state.top(); y <= state.bottom(); ++y)
            for (int x = state.left(); x <= state.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > c.red() + 60 && c.blue() > 120) ++bluish;
            }
        return bluish;
    };
    const QImage connected = grab(phone->window(), QStringLiteral("call-my-phone-connected"), [&](const QImage& image) {
        return redPixels(image, pane->buttonCallPhone()) > 100 && bluishState(image) > 40;
    });
    EXPECT_GT(redPixels(connected, pane->buttonCallPhone()), 100) << "the hang-up button is not red";
    EXPECT_GT(bluishState(connected), 40) << "no blue state text";
    // The dialog closes once connected; the audio menu's 挂断我的电话 opens
    // it again, and its "挂断" removes the line.
    EXPECT_TRUE(nk::test::waitFor([&] { return !phone->window()->isVisible(); }, 15000)) << "the dialog closes once connected";
    person::chooseMenuRow(meeting.meetingView()->leftToolBarView()->audioItem()->rightBaseButton(), 103);
    ASSERT_TRUE(nk::test::waitFor([] {
        auto* d = dialog<QNCallPhoneWindowController>();
        return d && d->window() && d->window()->isVisible();
    }, 15000));
    phone = dialog<QNCallPhoneWindowController>();
    pane = phone->contentPane();
    EXPECT_EQ(pane->buttonCallPhone()->title(), QStringLiteral("挂断"));
    person::press(pane->buttonCallPhone());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserLeave"), QJsonObject{{"id", kMyNumber}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !center->myTelphoneIsActivate(); }, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return pane->buttonCallPhone()->title() == QStringLiteral("呼叫"); }, 15000));

    // ---- the invite dialog, from the participants panel's button ----
    QNMeetingContactView2* participants = meeting.meetingView()->contactView();
    ASSERT_NE(participants, nullptr);
    ASSERT_TRUE(participants->buttonInvite()->isEnabled());
    person::press(participants->buttonInvite());
    ASSERT_TRUE(nk::test::waitFor([] { return dialog<QNInviteUserWindowController>() != nullptr; }, 15000));
    QNInviteUserWindowController* invite = dialog<QNInviteUserWindowController>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(invite->window()));
    QNMeetingInviteUserView* invitePane = invite->contentPane();
    ASSERT_TRUE(invitePane->isMyUserRoleOrganizer());
    QNMeetingInviteCallView* call = invitePane->meetingUserCall();
    person::typeInto(call->textCallPhone(), QString::number(kInvited));
    const QImage inviteShot = grab(invite->window(), QStringLiteral("invite"), [&](const QImage& image) {
        return titleGlyphs(image) > 20 && bluePixels(image, call->buttonCallPhone()) > 100 &&
               bluePixels(image, invitePane->meetingNameInfo()->buttonCopyString()) > 100;
    });
    EXPECT_GT(titleGlyphs(inviteShot), 20) << "no title glyphs";
    EXPECT_GT(bluePixels(inviteShot, call->buttonCallPhone()), 100) << "the call button is not blue";
    EXPECT_GT(bluePixels(inviteShot, invitePane->meetingNameInfo()->buttonCopyString()), 100) << "the copy button is not blue";

    // An engaged number ends its call with the service's reason.
    person::typeInto(call->textCallPhone(), QString::number(kBusy));
    person::press(call->buttonCallPhone());
    EXPECT_TRUE(nk::test::waitFor([&] { return call->labelCallState()->text() == QStringLiteral("参会人电话占线，请重试"); }, 15000))
        << call->labelCallState()->text().toStdString();
    EXPECT_FALSE(call->isTestCall());
    person::typeInto(call->textCallPhone(), QString::number(kInvited));
    person::press(call->buttonCallPhone());
    // The bot sees the line join and its microphone closed.
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"id", kInvited}}, 15000));
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", kInvited}, {"status", 1}}, 15000))
        << bot.lines().join("\n").toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return call->labelCallState()->text() == QStringLiteral("呼叫电话连接成功"); }, 15000));
    EXPECT_FALSE(center->myTelphoneIsActivate());

    // ---- the invitation ----
    const QVariantMap answer = center->loginInfoDictionary();
    person::press(invitePane->meetingNameInfo()->buttonCopyString());
    ASSERT_TRUE(nk::test::waitFor([&] { return !services.banners.messages.isEmpty() && services.banners.messages.last() == QStringLiteral("复制会议链接成功"); }, 5000));
    const QString shortUrl = answer.value(QStringLiteral("shortUrl")).toString();
    const QString address = shortUrl.isEmpty() ? answer.value(QStringLiteral("joinWebUrl")).toString() : shortUrl;
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("会议名称:%1\n会议密码:%2\n会议地址:%3\n")
                  .arg(answer.value(QStringLiteral("confName")).toString(), nk::test::MeetingFixture::attendeePassword(),
                       address));
    EXPECT_FALSE(answer.value(QStringLiteral("confName")).toString().isEmpty());
    EXPECT_TRUE(address.startsWith(QLatin1String("https://")));
    EXPECT_EQ(services.banners.messages.last(), QStringLiteral("复制会议链接成功"));
}

TEST(OwnScreen, TelephoneEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("TelephoneEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
