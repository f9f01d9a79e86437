// The chat window in a real meeting: the client starts, joins a
// netkorvel-meetingd on loopback through its login window, and two
// netkorvel-bots take part; the first says something to
// everyone, sends markup naming an image outside the emoticons, and says
// something to me alone. The panel lists each one with its header and body,
// the second bot never hears the private one, and the window looks right.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatCell.h"
#include "meeting/chat/QNMeetingChatItem.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMeetingTimeCell.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "ui/QNBaseView.h"
#include "ui/QNEventWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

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

TEST(ChatEndToEnd, BotsMessagesShowInTheChatWindow) {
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
    QNChatTextView* input = panel->textInputView();
    const QString happy = VLRichParserEvent::sharedInstance()->emojiImages().value(QStringLiteral("高兴"));
    input->textCursor().insertText(QStringLiteral("a/b '&'"));
    input->insertEmoticon(happy);
    const QList<VLChatRun> runs = {{QStringLiteral("a/b '&'"), {}}, {{}, QStringLiteral("高兴")}};
    const QString plain = VLTransferString::getChatPlainText(runs);
    const QString rich = VLTransferString::getChatRichText(runs, VLRichParserEvent::sharedInstance()->emojiPaths());
    const qsizetype before = panel->chatAllList().size();
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_TRUE(input->toRawText().isEmpty());
    ASSERT_EQ(panel->chatAllList().size(), before + 1);
    EXPECT_EQ(panel->chatAllList().last()->messageType(), VLChatMessageInfo::kSentByMe);
    EXPECT_EQ(panel->chatAllList().last()->senderUserID(), me);
    const QJsonObject sent{{"text", plain}, {"rich", rich}};
    EXPECT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), sent, 15000)) << listener.lines().join('\n').toStdString();
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnChatMessage"), sent, 15000));
    panel->setSendTargetID(listener.joinedUserId());
    input->textCursor().insertText(QStringLiteral("只给你"));
    QTest::keyClick(input, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(input->toRawText().isEmpty());
    EXPECT_TRUE(listener.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("只给你")}}, 15000));
    EXPECT_EQ(bot.count(QStringLiteral("OnChatMessage"), QJsonObject{{"text", QStringLiteral("只给你")}}), 0);
    panel->setSendTargetID(0);

    // A look at the window.
    QNEventWindow* window = controller->window();
    dispatch->showChatWindowViewController(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    panel->reloadData();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("chat-window.png"));
    EXPECT_TRUE(shot.save(png));
    QNMeetingTimeCell* time = panel->getChatTimeItem(panel->chatTableView(), 0);
    ASSERT_TRUE(time && time->isVisible());
    const QPoint badge = time->backTextView()->mapTo(window, time->backTextView()->rect().center());
    EXPECT_LE(distance(shot.pixelColor(badge * shot.devicePixelRatio()), QColor(74, 144, 226)), 6)
        << shot.pixelColor(badge).name().toStdString();
    const QRect body(hello->messageContent()->mapTo(window, QPoint(0, 0)), hello->messageContent()->size());
    int ink = 0;
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 160) ++ink;
    EXPECT_GT(ink, 20) << "no glyphs in the body";

    window->close();
}
