// What a person sends while the client's link goes dark reaches the meeting
// once, in a real meeting (the meeting service of the test's own, the client
// joined through its login window, a host bot that prints what it gets), on
// an X server of the test's own under openbox, every press, key and drag
// through the X server (XPerson). The service names a proxy of the test's in
// the launch codes its quick login hands out (--launch-relay-port), so the
// client's link runs through it; the bot's goes straight to the service.
//
// Made presenter of the bot's white page, with the pen chosen, the person
// sends a chat; the link goes dark right after it reached the service
// (nothing forwarded either way), so the service handled it and the client
// never heard so. In the dark the person sends a second chat and draws a
// stroke on the page, and the link stays dark past the client's silence
// limit (NK_RELAY_SILENCE_MS, short here): the client gives it up and resumes
// its place on a new connection. Once a room key written after the resume
// has reached the bot, the bot has each chat once, in order, and the stroke
// once. Screenshots (dark-link-*.png) go next to the test program.

#include "ChatHeard.h"
#include "ChatPerson.h"
#include "EventRecord.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "RelayProxy.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/chat/QNChatTextView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLTransferString.h"
#include "ui/QNBaseButton.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::EventRecord;
using nk::test::MeetingFixture;
using nk::test::RelayProxy;

constexpr uint32_t kReturn = 0xff0d;
constexpr int kWaitMs = 30000;
// Long enough for a person on a busy machine to send a chat and draw a
// stroke before the client gives the dark link up.
constexpr const char* kSilenceMs = "8000";

// The whole screen as the X server shows it, saved next to the test program.
void saveScreen(const QString& name) {
    xs::sync();
    xs::readScreen(QGuiApplication::primaryScreen()->geometry()).save(QDir::current().filePath(name));
}

class DarkLink : public person::OwnScreenTest {
protected:
    void SetUp() override {
        person::OwnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qputenv("NK_RELAY_SILENCE_MS", kSilenceMs);
        ASSERT_NE(m_proxy.port(), 0);
        m_meeting = std::make_unique<MeetingFixture>(
            QJsonObject{}, -1, QStringList{QStringLiteral("--launch-relay-port"), QString::number(m_proxy.port())});
        ASSERT_TRUE(m_meeting->service().started()) << m_meeting->service().log().toStdString();
        m_proxy.forwardTo(m_meeting->service().port());
        ASSERT_TRUE(m_folder.isValid());
        QImage white(800, 600, QImage::Format_RGB32);
        white.fill(Qt::white);
        m_page = m_folder.filePath(QStringLiteral("白板.png"));
        ASSERT_TRUE(white.save(m_page, "png"));
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive), &m_context,
            [this](const nk::Notification&) { ++m_joins; });
    }
    void TearDown() override {
        nk::NotificationCenter::defaultCenter().removeObserver(&m_context);
        m_meeting.reset();
        qunsetenv("NK_RELAY_SILENCE_MS");
    }

    static QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }
    static qint64 me() { return center()->myUserID(); }

    // In front and active, as after the person's click on its title.
    static void activate(QWidget* window) {
        if (!window->isActiveWindow()) {
            const QRect frame = person::frameOf(window);
            person::click(QPoint(frame.center().x(), frame.top() + 5));
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs));
    }

    // My records of pen strokes at `bot` from line `from` on.
    QList<EventRecord> myStrokeRecords(BotProcess& bot, int from) {
        QList<EventRecord> records;
        const QStringList lines = bot.lines();
        for (int i = from; i < lines.size(); ++i)
            if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnDocReceiveAnno", {{"type", 16}, {"owner", me()}}))
                records << r;
        return records;
    }

    RelayProxy m_proxy;
    std::unique_ptr<MeetingFixture> m_meeting;
    QTemporaryDir m_folder;
    QString m_page;
    QObject m_context;
    int m_joins = 0;
};

TEST_F(DarkLink, AChatAndAStrokeSentIntoADarkLinkReachABotOnceAfterTheResume) {
    MeetingFixture& meeting = *m_meeting;
    QNChatWindowController* chat = nk::chattest::joinAsAttendee(meeting);
    ASSERT_TRUE(chat);
    // The client's link runs through the proxy.
    QStringList throughProxy;
    for (int i = 0; i < m_proxy.connections(); ++i) throughProxy += m_proxy.upOps(i);
    ASSERT_TRUE(throughProxy.contains(QStringLiteral("join"))) << throughProxy.join(' ').toStdString();
    const qint64 myId = me();
    QWidget* window = meeting.windowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitMs));

    // A host bot, straight to the service, makes me presenter of its white page.
    BotProcess& host = meeting.addBot(QStringLiteral("主持"),
                                      {QStringLiteral("--claim-host"), QStringLiteral("--grant-presenter"), QString::number(myId),
                                       QStringLiteral("--open-document"), m_page, QStringLiteral("--leave-after"), QStringLiteral("600")},
                                      MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center()->isMyUserRoleLecturer(); }, kWaitMs)) << "made presenter";
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    MyDocumentView* view = multi->documentMedia()->documentView();
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const auto shown = view->page();
            return shown && shown->docID() != MyPageDrawingView::kNoID && shown->docID() != 0;
        },
        kWaitMs))
        << "the page";
    MyAnnoDrawingView* overlay = view->pageDrawingView()->drawingView();
    ASSERT_TRUE(overlay);
    activate(window);
    if (HasFatalFailure()) return;
    QNDocumentToolbar* tools = multi->doctitleView()->annoToolbar();
    ASSERT_TRUE(person::heldStill(tools->toolItemPen())) << "the pen on the presenter's strip";
    person::pressOn(tools->toolItemPen());
    ASSERT_TRUE(nk::test::waitFor([&] { return overlay->selectTag() == MyAnnoDrawingView::kToolPen; }, kWaitMs)) << "the pen";

    // The chat window beside it, its input with the keyboard.
    nk::chattest::openChatWindow(meeting, chat);
    if (HasFatalFailure()) return;
    QNMeetingChatView* panel = chat->chatView();
    QNChatTextView* input = panel->textInputView();
    nk::chattest::clickInto(input);
    if (HasFatalFailure()) return;
    const auto send = [&](const QString& text) {
        if (!input->hasFocus()) nk::chattest::clickInto(input);
        person::type(text);
        ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == text; })) << input->toRawText().toStdString();
        person::tap(kReturn);
        ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, 5000))
            << "left in the input: " << input->toRawText().toStdString();
    };
    const auto heard = [&] { return nk::chattest::heardBy(host).filter(QStringLiteral("暗")); };
    const int hostFrom = host.lines().size();
    const int joins = m_joins;

    // The first chat reaches the service, and the link goes dark behind it.
    m_proxy.after(QStringLiteral("chat.public"), RelayProxy::Fault::Dark);
    send(QStringLiteral("暗前 1"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(nk::test::waitFor([&] { return m_proxy.struck(); }, kWaitMs)) << "the link went dark";
    // In the dark: a chat and a stroke.
    send(QStringLiteral("暗中 2"));
    if (HasFatalFailure()) return;
    saveScreen(QStringLiteral("dark-link-chat.png"));
    activate(window);
    if (HasFatalFailure()) return;
    // A drag over the page's upper part, above the banners a join and a new presenter show.
    const QRect shown = overlay->visibleRegion().boundingRect();
    const auto local = [&](double fx, double fy) {
        return QPoint(shown.left() + int(fx * shown.width()), shown.top() + int(fy * shown.height()));
    };
    ASSERT_TRUE(person::pointOnto(overlay, local(0.15, 0.06))) << "the page shows with nothing above it";
    person::press();
    const auto onPage = [&](double fx, double fy) { return person::pointOf(overlay, local(fx, fy), person::Still::WindowOnly); };
    person::glideTo(onPage(0.45, 0.1), 10);
    person::glideTo(onPage(0.55, 0.32), 10);
    person::release();
    saveScreen(QStringLiteral("dark-link-drawn.png"));
    meeting.saveGrab(QStringLiteral("dark-link-window.png"));
    // Both went into the dark link: the client had not given it up yet.
    EXPECT_FALSE(panel->reconnecting()) << "the client gave the link up before the person was done; a longer silence limit";
    EXPECT_EQ(m_joins, joins);

    // The client gives the dark link up and resumes its place through the proxy.
    ASSERT_TRUE(nk::test::waitFor([&] { return m_joins > joins && !panel->reconnecting(); }, 90000))
        << "no rejoin\n" << meeting.client().log.lines().join('\n').toStdString();
    EXPECT_GE(m_proxy.connections(), 2);
    EXPECT_EQ(me(), myId) << "my place was not kept";
    // A room key written after the resume: once the bot has it, it has what went again before it.
    ASSERT_TRUE(center()->broadcastManager()->setBroadcastInfo(QStringLiteral("dark.mark"), 1));
    ASSERT_TRUE(host.waitFor(QStringLiteral("OnRoomData"), {{"key", "dark.mark"}, {"value", 1}}, kWaitMs))
        << "the mark\n" << meeting.client().log.lines().join('\n').toStdString();
    saveScreen(QStringLiteral("dark-link-after.png"));

    QStringList sent;
    for (const char* text : {"暗前 1", "暗中 2"}) sent << VLTransferString::getChatPlainText({VLChatRun{QString::fromUtf8(text), {}}});
    EXPECT_EQ(heard().join(" | ").toStdString(), sent.join(" | ").toStdString());
    const QList<EventRecord> strokes = myStrokeRecords(host, hostFrom);
    QSet<qint64> ids;
    QSet<QString> distinct;
    QStringList all;
    int firsts = 0, lasts = 0;
    for (const EventRecord& r : strokes) {
        ids.insert(r.args.value("anno").toInteger());
        firsts += r.args.value("step").toInteger() == 1;
        lasts += r.args.value("step").toInteger() == 3;
        const QString args = QString::fromUtf8(QJsonDocument(r.args).toJson(QJsonDocument::Compact));
        distinct.insert(args);
        all << args;
    }
    const std::string told = all.join('\n').toStdString();
    EXPECT_EQ(ids.size(), 1) << told;
    EXPECT_EQ(firsts, 1) << told;
    EXPECT_EQ(lasts, 1) << told;
    EXPECT_EQ(distinct.size(), all.size()) << "a step twice\n" << told;
    // My list shows both as mine, neither as not sent.
    int mine = 0;
    for (const auto& info : panel->chatAllList()) {
        EXPECT_NE(info->messageType(), VLChatMessageInfo::kSystem) << info->chatContent().join(QString()).toStdString();
        mine += info->messageType() == VLChatMessageInfo::kSentByMe;
    }
    EXPECT_EQ(mine, 2);
}

}  // namespace

TEST(OwnScreen, AChatAndAStrokeThroughADarkLink) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DarkLink.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
