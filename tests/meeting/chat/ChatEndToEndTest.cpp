// The chat window in a real meeting: the client starts, joins a
// netkorvel-meetingd on loopback through its login window, and two
// netkorvel-bots take part; the first says something to
// everyone, sends markup naming an image outside the emoticons, and says
// something to me alone. The panel lists each one with its header and body,
// the second bot never hears the private one, and the window looks right on
// the X server's screen. What the person does (the chat item's press, a
// click into the input, typing Latin and Chinese text, the emoticon picker,
// Return, the target list, the host's box) goes through the X server
// (XPerson), on an X server of the test's own under openbox.

#include "../support/RecordingBanners.h"
#include "ChatPerson.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatSelectUserView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatCell.h"
#include "meeting/chat/QNMeetingChatItem.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMeetingTimeCell.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "ui/VLCustomPopOver.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNEventWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Limits of the waits, which a loaded machine meets.
constexpr int kWaitMs = 15000;

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kKeypadEnter = 0xff8d;

using nk::chattest::centreOf;
using nk::chattest::clickInto;
using nk::chattest::openChatWindow;

// Run by OwnScreen.ChatEndToEnd on an X server of its own.
class ChatEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ChatEndToEnd";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }
};

QString header(QNMeetingChatCell* cell) {
    return QStringList{cell->senderLabel()->stringValue(), cell->strToLabel()->text(),
                       cell->receiveLabel()->stringValue(), cell->strSayLabel()->text()}
        .join(u' ');
}

// The message rows of the panel, by the raw text of their bodies.
QNMeetingChatCell* rowWithBody(QNMeetingChatView* panel, const QString& body) {
    for (qint64 row = 0; row < panel->chatShowList().size(); ++row) {
        if (panel->chatShowList().at(row)->messageType != QNMeetingChatItem::kMessageRow) continue;
        QNMeetingChatCell* cell = panel->getChatMessageItem(panel->chatTableView(), row);
        if (cell && cell->messageContent() && cell->messageContent()->document()->toRawText() == body) return cell;
    }
    return nullptr;
}

bool hasImage(const QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) return true;
    return false;
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

}  // namespace

TEST_F(ChatEndToEnd, BotsMessagesShowInTheChatWindow) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    // Start-up made the chat window, hidden.
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    auto* controller = qobject_cast<QNChatWindowController*>(dispatch->chatWindowController());
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->window()->isVisible());
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();

    nk::test::BotProcess& listener = meeting.addBot(QStringLiteral("bot2"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(listener.joinedUserId(), 0) << listener.errors().toStdString();
    const QString raw = QStringLiteral("<SPAN style=\"COLOR: #000000\">x<IMG src=\"../../x.png\"></SPAN>");
    nk::test::BotProcess& bot = meeting.addBot(
        QStringLiteral("bot"), {QStringLiteral("--say"), QStringLiteral("你好 <b>&amp;"), QStringLiteral("--say-raw"), raw,
                                QStringLiteral("--say-to"), QStringLiteral("%1:悄悄话").arg(me),
                                QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->chatAllList().size() >= 3; }, 20000))
        << bot.errors().toStdString() << bot.lines().join('\n').toStdString();
    QCoreApplication::processEvents();

    // Typed as is: the space comes back a no-break space, the markup as text.
    QNMeetingChatCell* hello = rowWithBody(panel, QStringLiteral("你好\u00A0<b>&amp;"));
    ASSERT_TRUE(hello);
    EXPECT_EQ(header(hello), QStringLiteral("bot 对 所有人 说："));
    QNMeetingChatCell* secret = rowWithBody(panel, QStringLiteral("悄悄话"));
    ASSERT_TRUE(secret);
    EXPECT_EQ(header(secret), QStringLiteral("bot 对 我 说："));
    QNMeetingChatCell* image = rowWithBody(panel, QStringLiteral("x"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(hasImage(image->messageContent()->document()));
    // The listener heard the public messages and never the private one.
    ASSERT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", raw}}, 15000));
    EXPECT_EQ(listener.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("悄悄话")}}), 0);
    EXPECT_EQ(bot.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("悄悄话")}}), 0);

    // Return sends what the writer makes of the input, to everyone and then
    // to the listener alone; each goes in the list as mine.
    openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QNChatTextView* input = panel->textInputView();
    clickInto(input);
    if (HasFatalFailure()) return;
    const QString happy = VLRichParserEvent::sharedInstance()->emojiImages().value(QStringLiteral("高兴"));
    person::type(QStringLiteral("a/b '&'"));
    ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == QStringLiteral("a/b '&'"); }, kWaitMs))
        << input->toRawText().toStdString();
    // The emoticon from its picker.
    qint64 happyIndex = -1;
    const auto faces = VLRichParserEvent::sharedInstance()->emojiArray();
    for (qsizetype i = 0; i < faces.size(); ++i)
        if (!faces.at(i).isEmpty() && faces.at(i).first() == happy) happyIndex = i;
    ASSERT_GE(happyIndex, 0);
    person::pressOn(panel->chatEmojiSelectButton());
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->emojiPopover() && panel->emojiPopover()->isVisible(); }, kWaitMs))
        << "the emoticon picker";
    QNBaseButton* face = nullptr;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            for (QNBaseButton* b : panel->emojiPopover()->findChildren<QNBaseButton*>())
                if (b->tag() == happyIndex && b->isVisible()) face = b;
            return face != nullptr;
        },
        kWaitMs));
    // Where the picker holds still (a busy machine may still place it).
    ASSERT_TRUE(person::heldStill(face)) << "the face in the picker";
    person::pressOn(face);
    ASSERT_TRUE(nk::test::waitFor([&] { return !panel->emojiIndexArray().isEmpty(); }, kWaitMs)) << "the emoticon in the input";
    if (!input->hasFocus()) clickInto(input);
    if (HasFatalFailure()) return;
    const QList<VLChatRun> runs = {{QStringLiteral("a/b '&'"), {}}, {{}, QStringLiteral("高兴")}};
    const QString plain = VLTransferString::getChatPlainText(runs);
    const QString rich = VLTransferString::getChatRichText(runs, VLRichParserEvent::sharedInstance()->emojiPaths());
    const qsizetype before = panel->chatAllList().size();
    person::tap(kReturn);
    EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, kWaitMs)) << input->toRawText().toStdString();
    ASSERT_EQ(panel->chatAllList().size(), before + 1);
    EXPECT_EQ(panel->chatAllList().last()->messageType(), VLChatMessageInfo::kSentByMe);
    EXPECT_EQ(panel->chatAllList().last()->senderUserID(), me);
    const QJsonObject sent{{"text", plain}, {"rich", rich}};
    EXPECT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), sent, 15000)) << listener.lines().join('\n').toStdString();
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnChatMessage"), sent, 15000));
    // The listener pressed in the target list, which the selector's press
    // opens and runs in a loop of its own.
    auto pick = [panel](qint64 userID) {
        bool pressed = false, shown = false;
        person::onceReady(
            [] { return qobject_cast<QNMenu*>(QApplication::activePopupWidget()) != nullptr; },
            [&] {
                shown = true;
                QWidget* menu = QApplication::activePopupWidget();
                // The selector opens its list on the press; the person lets go.
                if (person::isHeld()) person::release();
                nk::test::waitFor([&] { return menu->isVisible(); }, kWaitMs);
                person::settle(150);
                // The user's row, once its cell shows in the open list.
                QNChatSelectUserView* list = panel->selectUserView();
                QWidget* cell = nullptr;
                nk::test::waitFor(
                    [&] {
                        cell = nullptr;
                        for (qsizetype row = 0; row < list->itemList().size(); ++row)
                            if (list->itemList().at(row)->itemUserID == userID) {
                                cell = list->getDocumentItem(row);
                                break;
                            }
                        return cell && cell->isVisible();
                    },
                    15000);
                if (cell && person::heldStill(cell)) {
                    pressed = true;
                    person::pressOnToEnd(cell);
                    return;
                }
                ADD_FAILURE() << "the target list shows no row of user " << userID << " (" << list->itemList().size()
                              << " rows, menu " << (menu ? menu->isVisible() : -1) << ")";
                menu->close();
            });
        person::pressOn(panel->chatTargetSelector());
        // The list opens on the press, on a busy machine after it returned.
        if (!nk::test::waitFor([&] { return shown && !QApplication::activePopupWidget(); }, kWaitMs))
            ADD_FAILURE() << "the target list opened and closed";
        const bool chosen = pressed && nk::test::waitFor([&] { return panel->sendTargetID() == userID; }, kWaitMs);
        if (pressed && !chosen) ADD_FAILURE() << "the press on the row chose " << panel->sendTargetID() << ", not " << userID;
        return chosen;
    };
    ASSERT_TRUE(pick(listener.joinedUserId()));
    EXPECT_EQ(panel->chatTargetSelector()->cell().title(), QStringLiteral("bot2"));
    clickInto(input);
    if (HasFatalFailure()) return;
    person::type(QStringLiteral("只给你"));
    ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == QStringLiteral("只给你"); }, kWaitMs))
        << input->toRawText().toStdString();
    person::tap(kKeypadEnter);
    EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, kWaitMs)) << input->toRawText().toStdString();
    EXPECT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("只给你")}}, 15000));
    EXPECT_EQ(bot.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("只给你")}}), 0);
    ASSERT_TRUE(pick(0));

    // A look at the window, as the X server shows it.
    QNEventWindow* window = controller->window();
    ASSERT_TRUE(window->isVisible());
    panel->reloadData();
    person::settle(300);
    const QImage shot = xs::readScreen(person::placeOf(window));
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("chat-window.png"));
    EXPECT_TRUE(shot.save(png));
    QNMeetingTimeCell* time = panel->getChatTimeItem(panel->chatTableView(), 0);
    ASSERT_TRUE(time && time->isVisible());
    // The badge's fill is read where no glyph of its date and time lies: the
    // first point inside its rounded corners whose neighbourhood holds none of
    // the label's light ink.
    const QRect badgeRect(time->backTextView()->mapTo(window, QPoint(0, 0)) * shot.devicePixelRatio(),
                          time->backTextView()->size() * shot.devicePixelRatio());
    auto inkFree = [&shot](int cx, int cy) {
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                if (qGray(shot.pixel(x, y)) > 150) return false;
        return true;
    };
    QPoint badge(-1, -1);
    for (int y = badgeRect.top() + 4; y <= badgeRect.bottom() - 4 && badge.x() < 0; ++y)
        for (int x = badgeRect.left() + 6; x <= badgeRect.right() - 6; ++x)
            if (inkFree(x, y)) {
                badge = QPoint(x, y);
                break;
            }
    ASSERT_GE(badge.x(), 0) << "no point of the badge free of text ink";
    EXPECT_LE(distance(shot.pixelColor(badge), QColor(74, 144, 226)), 6) << shot.pixelColor(badge).name().toStdString();
    const QRect body(hello->messageContent()->mapTo(window, QPoint(0, 0)), hello->messageContent()->size());
    int ink = 0;
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 160) ++ink;
    EXPECT_GT(ink, 20) << "no glyphs in the body";
    // The target selector's blue pill and the glyphs of "发给" beside it.
    QNChatPopupButton* selector = panel->chatTargetSelector();
    const QPoint pill = selector->mapTo(window, QPoint(selector->width() - 40, selector->height() / 2));
    EXPECT_LE(distance(shot.pixelColor(pill * shot.devicePixelRatio()), QColor(74, 144, 226)), 6)
        << shot.pixelColor(pill * shot.devicePixelRatio()).name().toStdString();
    QNBaseLabel* sendTo = panel->labelSenderTo();
    const QRect label(sendTo->mapTo(window, QPoint(0, 0)) * shot.devicePixelRatio(), sendTo->size() * shot.devicePixelRatio());
    int glyphs = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 200) ++glyphs;
    EXPECT_GT(glyphs, 15) << "no glyphs of 发给";

    window->close();
}

// The host switches public chat off: the client says so, refuses to send,
// and the service passes no attendee's public message on.
TEST_F(ChatEndToEnd, TheHostForbidsPublicChat) {
    nk::test::MeetingFixture meeting;
    QNChatWindowController* controller = nk::chattest::joinAsAttendee(meeting);
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    auto* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    AnchoredBannerCalls* banner = &AnchoredBannerCalls::current();
    RecordingBanners banners;
    AnchoredBannerCalls::install(nullptr);
    AnchoredBannerCalls::install(&banners);

    nk::test::BotProcess& listener = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    const qint64 listenerId = listener.joinedUserId();
    ASSERT_NE(listenerId, 0) << listener.errors().toStdString();
    // Typed while public chat is allowed; the input keeps the keyboard.
    openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QNChatTextView* input = panel->textInputView();
    clickInto(input);
    if (HasFatalFailure()) return;
    person::type(QStringLiteral("大家好"));
    ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == QStringLiteral("大家好"); }, kWaitMs))
        << input->toRawText().toStdString();
    nk::test::BotProcess& host = meeting.addBot(
        QStringLiteral("主持人"),
        {QStringLiteral("--claim-host"), QStringLiteral("--set-data"), QStringLiteral("room.enable.public.chat=0"),
         QStringLiteral("--leave-after"), QStringLiteral("60")},
        nk::test::MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return !center->broadcastRoomEnablePublicChat(); }, 15000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(banners.messages.contains(QStringLiteral("主持人已禁止群聊"))) << banners.messages.join(' ').toStdString();
    EXPECT_EQ(panel->textInputView()->placeholder(), QStringLiteral("主持人已经已禁止群聊"));

    // Return refuses to send and keeps the text.
    banners.messages.clear();
    ASSERT_TRUE(input->hasFocus());
    person::tap(kReturn);
    EXPECT_TRUE(nk::test::waitFor([&] { return !banners.messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(banners.messages, QStringList{QStringLiteral("群聊功能已设置为禁止")});
    EXPECT_EQ(input->toRawText(), QStringLiteral("大家好"));

    // Another attendee's public message reaches nobody; its private ones
    // after it, on the same connection, mark when it would have arrived.
    nk::test::BotProcess& talker = meeting.addBot(
        QStringLiteral("说话人"),
        {QStringLiteral("--say"), QStringLiteral("被禁的话"), QStringLiteral("--say-to"), QStringLiteral("%1:之后").arg(listenerId),
         QStringLiteral("--say-to"), QStringLiteral("%1:之后").arg(me), QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(talker.joinedUserId(), 0) << talker.errors().toStdString();
    ASSERT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("之后")}}, 15000));
    auto listed = [panel](const QString& text) {
        for (const auto& message : panel->chatAllList())
            if (message->chatContent().join(QString()) == text) return true;
        return false;
    };
    ASSERT_TRUE(nk::test::waitFor([&] { return listed(QStringLiteral("之后")); }, 15000));
    EXPECT_FALSE(listed(QStringLiteral("被禁的话")));
    EXPECT_EQ(listener.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("被禁的话")}}), 0);
    EXPECT_EQ(host.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("被禁的话")}}), 0);

    AnchoredBannerCalls::install(nullptr);
    AnchoredBannerCalls::install(banner);
}

// The host's "允许群聊" box, clicked with the mouse while the service is
// reachable: unticking writes the public-chat key 0, ticking writes 1, and
// each comes back from the service to the other participants and the panel.
TEST_F(ChatEndToEnd, TheHostsPublicChatBoxWritesZeroWhenUntickedAndOneWhenTicked) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    auto* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    auto* controller = qobject_cast<QNChatWindowController*>(dispatch->chatWindowController());
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    nk::test::BotProcess& listener = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(listener.joinedUserId(), 0) << listener.errors().toStdString();

    openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QAbstractButton* box = panel->checkPublic();
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isChecked()) << "a room without the key allows public chat";
    ASSERT_TRUE(center->isMeetingReach());

    const struct {
        qint64 value;
        bool allowed;
    } clicks[] = {{0, false}, {1, true}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.value);
        person::pressOn(box);
        EXPECT_TRUE(nk::test::waitFor([&] { return box->isChecked() == click.allowed; }, kWaitMs));
        EXPECT_TRUE(listener.waitFor(QStringLiteral("OnRoomData"),
                                     QJsonObject{{"key", "room.enable.public.chat"}, {"value", click.value}}, 15000))
            << listener.lines().join('\n').toStdString();
        EXPECT_TRUE(nk::test::waitFor([&] { return center->broadcastRoomEnablePublicChat() == click.allowed; }, 15000));
        EXPECT_EQ(box->isChecked(), click.allowed);
    }
    controller->window()->close();
}

// The three on an X server of their own, under openbox.
TEST(OwnScreen, ChatEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ChatEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
