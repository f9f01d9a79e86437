// The chat panel without a meeting: its geometry, the list model and its
// time rows, the bodies, the message and time rows and the virtual table,
// on fixed measures.

#include "ChatTestSupport.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNMeetingChatCell.h"
#include "meeting/chat/QNMeetingChatItem.h"
#include "meeting/chat/QNMeetingChatPreview.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMeetingTimeCell.h"
#include "platform/NotificationCenter.h"
#include "records/VLChatMessage.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QWheelEvent>

using namespace nk::chattest;

namespace {

const QDateTime kStart(QDate(2024, 3, 5), QTime(9, 7, 2));

struct Posts {
    QObject context;
    QList<QVariantMap> received;
    QList<QVariantMap> clicks;
    Posts() {
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(MeetingNotificationName::chatViewDidReceiveChatMessageInfo), &context,
            [this](const nk::Notification& n) { received << n.object.value_or(QVariantMap()); });
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(MeetingNotificationName::chatCellClickUserName), &context,
            [this](const nk::Notification& n) { clicks << n.object.value_or(QVariantMap()); });
    }
};

void postReceived(const char* name, const std::shared_ptr<VLChatMessageInfo>& info) {
    QVariantMap payload;
    if (info) payload.insert(QStringLiteral("messageInfo"), QVariant::fromValue(info));
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), payload);
}

QStringList rowKinds(const QNMeetingChatView& panel) {
    QStringList kinds;
    for (const auto& row : panel.chatShowList()) kinds << (row->messageType == 2 ? "time" : "msg");
    return kinds;
}

}  // namespace

class ChatPanelTest : public ChatTest {};

TEST_F(ChatPanelTest, RegionsFollowThePanelSize) {
    for (const QSizeF size : {QSizeF(560, 640), QSizeF(300, 400), QSizeF(900, 1000)}) {
        QNMeetingChatView panel(QRectF(QPointF(0, 0), size));
        const double H = size.height();
        EXPECT_EQ(panel.titleContainer()->frame(), QRectF(0, H - 56, size.width(), 56));
        EXPECT_EQ(panel.textContainer()->frame(), QRectF(0, 0, size.width(), 100));
        EXPECT_EQ(panel.toolsContainer()->frame(), QRectF(0, 100, size.width(), 46));
        EXPECT_EQ(panel.chatContainer()->frame(), QRectF(0, 146, size.width(), H - 202));
        // The table sits on the container's bottom edge, one point shorter.
        EXPECT_EQ(panel.chatTableView()->geometry(), QRect(0, 1, int(size.width()), int(H - 203)));
        EXPECT_EQ(panel.textInputView()->geometry(), QRect(0, 0, int(size.width()), 100));
        EXPECT_EQ(panel.labelTitle()->text(), QStringLiteral("聊天"));
        // A second installation makes nothing.
        const int children = panel.findChildren<QWidget*>().size();
        panel.installAllSubviews();
        EXPECT_EQ(panel.findChildren<QWidget*>().size(), children);
    }
    // A resize moves the regions.
    QNMeetingChatView panel(QRectF(0, 0, 560, 640));
    panel.setFrameSize(QSizeF(600, 800));
    EXPECT_EQ(panel.toolsContainer()->frame(), QRectF(0, 100, 600, 46));
    EXPECT_EQ(panel.chatContainer()->frame(), QRectF(0, 146, 600, 598));
    EXPECT_EQ(panel.chatStyleDictionary().value("color"), "#333333");
    EXPECT_EQ(panel.sendTargetID(), 0);
}

TEST_F(ChatPanelTest, TimeRowsComeFirstAndAfterMoreThanAMinute) {
    struct Case {
        const char* name;
        qint64 gapMs;  // from the first message to the second
        QStringList rows;
    };
    const Case cases[] = {
        {"exactly 60 s", 60000, {"time", "msg", "msg"}},
        {"60.001 s", 60001, {"time", "msg", "time", "msg"}},
        {"negative", -5000, {"time", "msg", "msg"}},
        {"30 s", 30000, {"time", "msg", "msg"}},
    };
    for (const Case& c : cases) {
        QNMeetingChatView panel(QRectF(0, 0, 300, 600));
        panel.insertMessageToShowList(message(10, kStart), true);
        panel.insertMessageToShowList(message(42, kStart.addMSecs(c.gapMs)), true);
        EXPECT_EQ(rowKinds(panel), c.rows) << c.name;
        EXPECT_EQ(panel.chatAllList().size(), 2) << c.name;
    }
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    panel.insertMessageToShowList(message(42, kStart), true);
    const auto* time = static_cast<const QNMeetingChatTimeLabel*>(panel.chatShowList().at(0).get());
    EXPECT_EQ(time->idValue, 41u);
    EXPECT_EQ(time->strID, "date_41");
    EXPECT_EQ(time->messageID, "date_41");
    EXPECT_EQ(time->messageDate, kStart);
    EXPECT_EQ(panel.chatShowList().at(1)->strID, "42");
}

TEST_F(ChatPanelTest, ReceivedMessagesAreListedAndAnnouncedSentOnesOnlyListed) {
    Posts posts;
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    namespace N = QNNotificationName;
    // A sent message, then received ones.
    panel.insertMessageToShowList(message(1, kStart, 4, kMe, "我"), true);
    postReceived(N::didReceivePublicMessageFromUser, message(2, kStart.addSecs(30)));
    postReceived(N::didReceivePrivateMessageFromUser, message(3, kStart.addSecs(31), 1, 42, "A", kMe));
    postReceived(N::didReceivePanelistMessageFromUser, message(4, kStart.addSecs(32), 3));
    postReceived(N::didReceivePublicMessageFromUser, nullptr);  // no record: nothing
    EXPECT_TRUE(posts.received.isEmpty());  // queued, never inline
    drain();
    EXPECT_EQ(rowKinds(panel), QStringList({"time", "msg", "msg", "msg", "msg"}));
    ASSERT_EQ(posts.received.size(), 3);
    const QStringList expected{"1", "0", "0"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(posts.received[i].value("isPublic").toString(), expected[i]) << i;
        EXPECT_EQ(posts.received[i].value("messageInfo").value<std::shared_ptr<VLChatMessageInfo>>()->idValue(),
                  quint64(i + 2));
    }
}

TEST_F(ChatPanelTest, BodiesAreHelvetica13WithTheStyleColourAndInlineEmoticons) {
    EXPECT_EQ(QNMeetingChatView::bodyWidthLimit(300), 208);
    struct Case {
        const char* name;
        std::optional<QStringList> style;
        bool bold, italic;
        QColor colour;
    };
    const Case cases[] = {
        {"ours", QStringList{"normal", "#333333", "10pt", "normal"}, false, false, QColor(51, 51, 51)},
        {"bold italic red", QStringList{"italic", "#ff0000", "14pt", "bold"}, true, true, QColor(255, 0, 0)},
        {"three digits", QStringList{"normal", "#fff", "10pt", "normal"}, false, false, QColor(Qt::black)},
        {"not hex", QStringList{"#12345g"}, false, false, QColor(Qt::black)},
        {"no colour", QStringList{"bold"}, true, false, QColor(Qt::black)},
        {"no list", std::nullopt, false, false, QColor(Qt::black)},
    };
    for (const Case& c : cases) {
        const auto body = QNMeetingChatView::getChatAttributeString({"hi"}, c.style);
        ASSERT_TRUE(body) << c.name;
        const QTextCharFormat format = body->begin().begin().fragment().charFormat();
        EXPECT_EQ(format.font().family(), "Helvetica") << c.name;
        EXPECT_EQ(format.font().pixelSize(), 13) << c.name;
        EXPECT_EQ(format.font().bold(), c.bold) << c.name;
        EXPECT_EQ(format.font().italic(), c.italic) << c.name;
        EXPECT_EQ(format.foreground().color().rgb(), c.colour.rgb()) << c.name;
    }
    EXPECT_FALSE(QNMeetingChatView::getChatAttributeString({}, std::nullopt));

    // An emoticon is one image character at its image's size; a line feed breaks the line.
    const QString emoticon = VLRichParserEvent::sharedInstance()->emojiArray().value(0).first();
    ASSERT_TRUE(VLRichParserEvent::isImage(emoticon)) << emoticon.toStdString();
    const auto body = QNMeetingChatView::getChatAttributeString({"a", "\n", emoticon}, std::nullopt);
    EXPECT_EQ(body->blockCount(), 2);
    EXPECT_EQ(body->toRawText(), QStringLiteral("a\u2029\uFFFC"));
    const QTextCharFormat image = body->lastBlock().begin().fragment().charFormat();
    ASSERT_TRUE(image.isImageFormat());
    EXPECT_EQ(image.toImageFormat().name(), emoticon);
    const QImage picture = VLRichParserEvent::sharedInstance()->imageForEmojiFile(emoticon);
    EXPECT_EQ(image.toImageFormat().width(), picture.width());
    // Measured for real: two lines are taller than one.
    QNChatStyle::setBodyMeasureForTests(nullptr);
    const QSizeF one = QNMeetingChatView::measureChatBody({"a"}, {}, 208);
    const QSizeF two = QNMeetingChatView::measureChatBody({"a", "\n", "b"}, {}, 208);
    EXPECT_GT(two.height(), one.height());
    EXPECT_LE(one.width(), 208);
    EXPECT_EQ(QNMeetingChatView::measureChatBody({}, {}, 208), QSizeF(0, 0));
}

TEST_F(ChatPanelTest, AMessageOfTooMuchMarkupShowsAnEmptyBody) {
    Posts posts;
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    const QString markup = QStringLiteral("<SPAN style=\"COLOR: #000000\">") + QString(300 * 1024, u'x') +
                           QStringLiteral("</SPAN>");
    auto info = message(5, kStart, 2, 42, "A", 0, VLRichParserEvent::sharedInstance()->getChatParserRichText(markup));
    EXPECT_TRUE(info->chatContent().isEmpty());
    postReceived(QNNotificationName::didReceivePublicMessageFromUser, info);
    drain();
    ASSERT_EQ(panel.chatShowList().size(), 2);
    EXPECT_EQ(posts.received.size(), 1);
    // No pieces: a 40-point row whose body view is 10 × 4.
    EXPECT_EQ(panel.tableViewHeightOfRow(panel.chatTableView(), 1), 40);
    auto* cell = panel.getChatMessageItem(panel.chatTableView(), 1);
    ASSERT_TRUE(cell && cell->messageContent());
    EXPECT_EQ(cell->messageContent()->size(), QSize(10, 4));
    EXPECT_TRUE(cell->messageContent()->document()->isEmpty());
}

// A peer's body longer than any input can write is shown cut, with the
// mark; the panel, shown and on the real text measure, lays it out and draws.
TEST_F(ChatPanelTest, ABodyLongerThanAnyInputWritesIsShownCutAndLaysOut) {
    QNChatStyle::setBodyMeasureForTests(nullptr);
    const QMap<QString, QString> paths = VLRichParserEvent::sharedInstance()->emojiPaths();
    const int longest = VLTransferString::longestChatRichText(paths);
    // The longest an input writes: every unit a space, or an emoticon.
    EXPECT_GE(longest, VLTransferString::getChatRichText({VLChatRun{QString(512, u' '), {}}}, paths).size());
    if (!paths.isEmpty()) {
        QList<VLChatRun> emoticons;
        for (int i = 0; i < 512; ++i) emoticons.append(VLChatRun{{}, paths.lastKey()});
        EXPECT_GE(longest, VLTransferString::getChatRichText(emoticons, paths).size());
    }
    QString typed;
    for (int i = 0; typed.size() < 100000; ++i) typed += QStringLiteral("第%1段 words and more\n").arg(i);
    typed.truncate(100000);
    const QString rich = VLTransferString::getChatRichText({VLChatRun{typed, {}}}, paths);
    ASSERT_GT(rich.size(), longest);
    const QStringList shown = VLRichParserEvent::sharedInstance()->getChatParserRichTextShown(rich);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), VLRichParserEvent::cutMark());
    qsizetype units = 0;
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) units += shown[i] == QLatin1String("\n") ? 1 : shown[i].size();
    EXPECT_EQ(units, 512);
    // The body's start, as written: its first line and the line break after it.
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("第0段"))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("\n"));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("第1段")));
    // Within the limit nothing is cut.
    const QString fits = VLTransferString::getChatRichText({VLChatRun{typed.left(512), {}}}, paths);
    EXPECT_EQ(VLRichParserEvent::sharedInstance()->getChatParserRichTextShown(fits),
              VLRichParserEvent::sharedInstance()->getChatParserRichText(fits));

    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    panel.show();
    postReceived(QNNotificationName::didReceivePublicMessageFromUser, message(5, kStart, 2, 42, "A", 0, shown));
    drain();
    ASSERT_EQ(panel.chatShowList().size(), 2);
    QNChatListView* table = panel.chatTableView();
    const double height = panel.tableViewHeightOfRow(table, 1);
    EXPECT_GT(height, 100);
    EXPECT_LT(height, 20000);
    auto* cell = panel.getChatMessageItem(table, 1);
    ASSERT_TRUE(cell && cell->messageContent());
    EXPECT_TRUE(cell->messageContent()->document()->toPlainText().endsWith(VLRichParserEvent::cutMark()));
    panel.repaint();
}

TEST_F(ChatPanelTest, TableRowsHeightsAndViews) {
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    QNChatListView* table = panel.chatTableView();
    EXPECT_EQ(panel.numberOfRowsInTableView(table), 0);
    EXPECT_EQ(panel.currentTableHeight(table), 0);
    bodySizes().insert("1", QSizeF(100, 14));  // + 4 = 18
    panel.insertMessageToShowList(message(1, kStart), true);
    panel.insertMessageToShowList(message(2, kStart.addSecs(1), 2, 42, "A", 0, {}), true);
    EXPECT_EQ(panel.tableViewHeightOfRow(table, 0), 28);
    EXPECT_EQ(panel.tableViewHeightOfRow(table, 1), 54);
    EXPECT_EQ(panel.tableViewHeightOfRow(table, 2), 40);
    EXPECT_EQ(panel.tableViewHeightOfRow(table, 3), 32);  // index = count
    EXPECT_EQ(panel.tableViewViewForRow(table, 3), nullptr);
    EXPECT_EQ(panel.numberOfRowsInTableView(nullptr), 0);
    EXPECT_EQ(panel.tableViewHeightOfRow(nullptr, 1), 32);
    EXPECT_EQ(panel.currentTableHeight(table), 28 + 54 + 40);
    // The same row twice: one cell, its body at (20, 26), 10 wider than the text.
    QWidget* first = panel.tableViewViewForRow(table, 1);
    EXPECT_EQ(panel.tableViewViewForRow(table, 1), first);
    auto* cell = qobject_cast<QNMeetingChatCell*>(first);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->messageContent()->geometry(), QRect(20, 26, 110, 18));
    EXPECT_TRUE(qobject_cast<QNMeetingTimeCell*>(panel.tableViewViewForRow(table, 0)));
}

TEST_F(ChatPanelTest, OnlyRowsInViewHaveViewsAndTheNewestIsShown) {
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    panel.show();
    for (quint64 id = 1; id <= 400; ++id) panel.insertMessageToShowList(message(id, kStart.addSecs(qint64(id))), true);
    drain();
    QNChatListView* table = panel.chatTableView();
    const QList<qint64> rows = table->rowsInView();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last(), 400);  // the time row and 400 message rows
    EXPECT_LT(rows.size(), 20);
    EXPECT_LE(panel.cachedCellCount(), QNMeetingChatView::kCellCacheSize);
    EXPECT_EQ(table->contentHeight(), 28 + 400 * 58);  // bodies 18 + 4 high
    // Scrolled to the top and back: the rows in view have live cells.
    table->setScrollOffset(0);
    EXPECT_EQ(table->rowsInView().first(), 0);
    for (int i = 0; i < 400; i += 7) table->setScrollOffset(i * 58);
    table->setScrollOffset(table->contentHeight());
    for (qint64 row : table->rowsInView()) EXPECT_TRUE(table->viewOfRowInView(row)) << row;
    EXPECT_LE(panel.cachedCellCount(), QNMeetingChatView::kCellCacheSize);
}

TEST_F(ChatPanelTest, MessageRowHeaderPlacesAndFitsTheNames) {
    addParticipant(42, "A");
    addParticipant(kMe, "林一");
    // My own message in a row 300 wide: sender 40, "对" 20, receiver 50, "说：" 30.
    labelWidths() = {{"我", 36}, {"对", 16}, {"所有人", 46}, {"说：", 26}};
    QNMeetingChatCell mine(QRectF(0, 0, 300, 60));
    mine.resetMessageInfo(message(1, kStart, 4, kMe, "我"));
    EXPECT_TRUE(mine.isSenderFromMe());
    EXPECT_EQ(mine.strSayLabel()->geometry(), QRect(250, 4, 30, 22));
    EXPECT_EQ(mine.receiveLabel()->geometry(), QRect(200, 4, 50, 16));
    EXPECT_EQ(mine.strToLabel()->geometry(), QRect(180, 4, 20, 22));
    EXPECT_EQ(mine.senderLabel()->geometry(), QRect(140, 4, 40, 16));
    EXPECT_EQ(mine.senderLabel()->stringValue(), "我");
    EXPECT_EQ(mine.receiveLabel()->stringValue(), "所有人");
    // Twice: one header.
    mine.resetMessageInfo(mine.messageInfo());
    EXPECT_EQ(mine.findChildren<QNChatTextField*>().size(), 2);
    EXPECT_EQ(mine.findChildren<QLabel*>().size(), 2);

    // Too wide in 230: available 190, overflow 60; the sender gives it up, then the receiver.
    labelWidths() = {{"Alexander", 116}, {"对", 16}, {"Barbara", 76}, {"说：", 26}};
    auto wide = message(2, kStart, 1, 50, "Alexander", 51);
    wide->setReceiveUserName("Barbara");
    QNMeetingChatCell cell(QRectF(0, 0, 230, 60));
    cell.resetMessageInfo(wide);
    EXPECT_EQ(cell.senderLabel()->geometry(), QRect(20, 4, 60, 16));
    EXPECT_EQ(cell.strToLabel()->geometry(), QRect(80, 4, 20, 22));
    EXPECT_EQ(cell.receiveLabel()->geometry(), QRect(100, 4, 20, 16));
    EXPECT_EQ(cell.strSayLabel()->geometry(), QRect(120, 4, 30, 22));

    // A present participant shows by their current name; one who left by the stored one.
    auto renamed = message(3, kStart, 1, 42, "old", kMe);
    QNMeetingChatCell row(QRectF(0, 0, 300, 60));
    row.resetMessageInfo(renamed);
    EXPECT_EQ(row.senderLabel()->stringValue(), "A");
    EXPECT_EQ(row.receiveLabel()->stringValue(), "我");
    EXPECT_FALSE(row.isSenderFromMe());
    row.resetMessageInfo(message(4, kStart, 2, 99, "gone"));
    EXPECT_EQ(row.senderLabel()->stringValue(), "gone");
    row.resetMessageInfo(nullptr);
    EXPECT_EQ(row.senderLabel()->stringValue(), "gone");
}

TEST_F(ChatPanelTest, NameLinksPostTheirTargetButNeverMine) {
    Posts posts;
    QWidget window;
    window.resize(300, 60);
    auto* cell = new QNMeetingChatCell(QRectF(0, 0, 300, 60), &window);
    cell->resetMessageInfo(message(1, kStart, 2, kMe, "我"));
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    // Other tests' windows may take the X focus; Qt's active window changes
    // only while events are handled, so the clicks below see this one active.
    QApplication::setActiveWindow(&window);
    cell->receiveLabel()->mouseDown();  // 所有人
    cell->senderLabel()->mouseDown();   // 我
    EXPECT_TRUE(posts.clicks.isEmpty());  // queued
    drain();
    ASSERT_EQ(posts.clicks.size(), 1);
    EXPECT_EQ(posts.clicks[0].value("selectTargetID").toString(), "0");
    EXPECT_EQ(posts.clicks[0].value("textUserName").toString(), "所有人");
    EXPECT_TRUE(posts.clicks[0].contains("messageInfo"));
    // A preview row's names are no links.
    QNMeetingChatPreview preview(QRectF(0, 0, 300, 60), &window);
    preview.setIsOnlyPreview(true);
    preview.resetMessageInfo(message(2, kStart));
    EXPECT_FALSE(preview.receiveLabel()->hasEnterUnderlineStyle());
    preview.receiveLabel()->mouseDown();
    drain();
    EXPECT_EQ(posts.clicks.size(), 1);
}

TEST_F(ChatPanelTest, TimeCellFormatsInChineseAndCentresItsBadge) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    labelWidths() = {{"2024/03/05 09:07:02", 120}};
    QNMeetingTimeCell cell(QRectF(0, 0, 300, 28));
    cell.setTimeCellDate(kStart);
    EXPECT_EQ(cell.timeCellString(), "2024/03/05 09:07:02");
    EXPECT_EQ(cell.timeTextLabel()->text(), "2024/03/05 09:07:02");
    EXPECT_EQ(cell.backTextView()->frame(), QRectF(80, 5, 140, 18));
    EXPECT_EQ(cell.timeTextLabel()->frame(), QRectF(8, 1, 124, 16));
    EXPECT_FALSE(cell.backTextView()->isHidden());
    cell.setTimeCellDate(QDateTime());
    EXPECT_TRUE(cell.timeCellString().isNull());
    EXPECT_TRUE(cell.timeTextLabel()->text().isEmpty());
    EXPECT_TRUE(cell.backTextView()->isHidden());
    QLocale::setDefault(saved);
}

TEST_F(ChatPanelTest, ThePanelInstallsThePreviewRows) {
    QNMeetingChatView panel(QRectF(0, 0, 300, 600));
    ASSERT_TRUE(QNChatPreviewProvider::isInstalled());
    bodySizes().insert("9", QSizeF(60, 14));
    auto info = message(9, kStart, 4, kMe, "我");
    EXPECT_EQ(QNChatPreviewProvider::current().richTextSize(*info, 180), QSizeF(60, 14));
    QWidget host;
    QNView* row = QNChatPreviewProvider::current().makePreviewRow(*info, QRectF(0, 0, 200, 60), QRectF(20, 26, 70, 18), &host);
    ASSERT_TRUE(row);
    auto* preview = row->findChild<QNMeetingChatPreview*>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isOnlyPreview());
    EXPECT_TRUE(preview->isSenderFromMe());
    ASSERT_TRUE(preview->messageContent());
    // Right-aligned: the body ends 20 points from the right edge.
    EXPECT_EQ(preview->messageContent()->geometry().right() + 1, 200 - 20);
    row->setFrame(QRectF(0, 0, 260, 60));
    EXPECT_EQ(preview->messageContent()->geometry().right() + 1, 260 - 20);
}

TEST_F(ChatPanelTest, TenWheelNotchesScrollAtLeastAThirdOfTheListAtAnyHeight) {
    for (const int height : {300, 2400}) {
        SCOPED_TRACE(height);
        QNMeetingChatView panel(QRectF(0, 0, 300, height + 200));
        panel.show();
        for (quint64 id = 1; id <= 400; ++id) panel.insertMessageToShowList(message(id, kStart.addSecs(qint64(id))), true);
        drain();
        QNChatListView* table = panel.chatTableView();
        table->setScrollOffset(0);
        const QPointF at(table->width() / 2.0, table->height() / 2.0);
        for (int notch = 0; notch < 10; ++notch) {
            QWheelEvent wheel(at, table->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(table, &wheel);
        }
        EXPECT_GE(table->scrollOffset(), table->height() / 3.0) << "of " << table->height();
    }
}
