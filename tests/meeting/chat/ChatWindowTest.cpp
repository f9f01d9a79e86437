// The chat window, the input box, the name links, and the rich-text and
// bubble views, under Xvfb.

#include "ChatTestSupport.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatTextField.h"
#include "meeting/chat/QNChatTextView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNImagePreviewWindow.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMessageTextView.h"
#include "meeting/chat/QNRichTextView.h"
#include "platform/NotificationCenter.h"
#include "records/VLRichParserEvent.h"
#include "ui/QNBaseButton.h"
#include "ui/QNEventWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace nk::chattest;

namespace {

// The result of the wait is dropped: under a busy X server the activation may not come, and a step
// that depends on the active window calls makeActive() just before it.
void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

// Other tests' windows may take the X focus at any time; Qt's own idea of
// the active window changes only while events are handled, so a step run
// right after this sees its window active.
void makeActive(QWidget* window) { QApplication::setActiveWindow(window); }

}  // namespace

class ChatWindowTest : public ChatTest {};

TEST_F(ChatWindowTest, OneWindowAtLeast560By640KeptWhenClosed) {
    // Registering hands the shared controller to the dispatch object. The checks that follow reach
    // the window and its panel from both sides and expect the same objects.
    QNChatWindowController::registerChatWindowController();
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    auto* controller = qobject_cast<QNChatWindowController*>(dispatch->chatWindowController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller, QNChatWindowController::shareChatWindowController());
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(dispatch->chatView(), panel);
    EXPECT_EQ(qobject_cast<QNChatViewController*>(dispatch->chatViewController())->chatView(), panel);
    EXPECT_EQ(panel->frame().size(), QSizeF(560, 640));
    QNEventWindow* window = controller->window();
    EXPECT_FALSE(window->isVisible());  // made at start-up, hidden
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    const QSize minimum = window->minimumSize();
    // The minimum belongs to the whole window, while 560 by 640 is the panel's: whatever height
    // lies above the content is added. With a content origin at y = 30 it would be 560 by 670.
    EXPECT_EQ(minimum, QSize(560, 640 + window->contentOrigin().y()));

    QObject context;
    QStringList sizes;
    QObject* postedView = nullptr;
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(MeetingNotificationName::chatingWindowWillResize), &context,
        [&](const nk::Notification& n) {
            sizes << n.object->value("frameSize").toString();
            postedView = n.object->value("meetingView").value<QObject*>();
        });
    dispatch->showChatWindowViewController(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->resize(700, 800);
    ASSERT_TRUE(nk::test::waitFor([&] { return sizes.contains(QStringLiteral("{700, 800}")); }));
    // Emptied so that the sizes read next come from the resize to 400 by 500 and not from the one
    // to 700 by 800.
    sizes.clear();
    window->resize(400, 500);
    // 400 by 500 is under the minimum both ways, so the window stops at the minimum, and the
    // notification must report that size, not the one asked for.
    EXPECT_EQ(window->size(), minimum);
    ASSERT_TRUE(nk::test::waitFor([&] { return !sizes.isEmpty(); }));
    EXPECT_EQ(sizes.last(), QNChatWindowController::sizeText(minimum));
    EXPECT_EQ(sizes.last(), QStringLiteral("{560, %1}").arg(minimum.height()));
    EXPECT_EQ(postedView, panel);
    const QSize available = window->screen()->availableGeometry().size();
    // Asks for 300 more than the screen offers in both directions; the window is held to the
    // available area.
    window->resize(available + QSize(300, 300));
    EXPECT_EQ(window->size(), available);
    window->resize(640, 800);
    // The panel fills what is left under the content origin: the full 640 in width, and 800 less
    // the origin's y in height.
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->frame().size() == QSizeF(640, 800 - window->contentOrigin().y()); }));

    // Closed, then shown again: the same window, panel and messages.
    panel->insertMessageToShowList(message(1, QDateTime::currentDateTime()), true);
    // Closing must do no more than hide. The controller keeps the window and the panel, and the
    // message put in above is still listed when the window is shown again.
    window->close();
    drain();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(controller->window(), window);
    dispatch->showChatWindowViewController(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(controller->chatView(), panel);
    EXPECT_EQ(panel->chatAllList().size(), 1);
    window->close();
}

namespace {

// Answers for both delegates of the input. False stops the key or the focus, true lets it through.
// Return without modifiers is the one key refused, so Shift+Return still reaches the input;
// refuseFocus is switched by the test as it goes.
struct Hooks : QNTextViewDelegate, QNTextViewWorkDelegate {
    bool refuseFocus = false;
    std::optional<bool> textViewShouldKeyDown(QNChatTextView*, QKeyEvent* e) override {
        return !(e->key() == Qt::Key_Return && e->modifiers() == Qt::NoModifier);
    }
    std::optional<bool> textViewBecomeFirstResponder(QNChatTextView*) override { return !refuseFocus; }
};

}  // namespace

// The process's one panel keeps every message listed for the life of the
// process; the one reset for tests empties it with the chat window, so no
// test sees the messages of one before it.
TEST_F(ChatWindowTest, TheOneResetEmptiesThePanelsMessageList) {
    QNMeetingChatView* panel = QNChatWindowController::shareChatWindowController()->chatView();
    ASSERT_TRUE(panel);
    const QDateTime sent(QDate(2024, 3, 5), QTime(9, 7, 2));
    panel->insertMessageToShowList(message(1, sent), true);
    panel->insertMessageToShowList(message(2, sent.addSecs(90)), true);
    ASSERT_EQ(panel->chatAllList().size(), 2);
    // Both lists must hold something before the reset, or finding them empty afterwards would
    // prove nothing.
    ASSERT_FALSE(panel->chatShowList().isEmpty());

    nk::resetAllForTests();

    // The panel is fetched anew, as the pointer taken before the reset may no longer be good after
    // it.
    QNMeetingChatView* after = QNChatWindowController::shareChatWindowController()->chatView();
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->chatAllList().isEmpty());
    EXPECT_TRUE(after->chatShowList().isEmpty());
}

TEST_F(ChatWindowTest, InputHooksPlaceholderSendButtonAndEmoticons) {
    QWidget window;
    window.resize(320, 200);
    // Gives the keyboard another place to be, so that a refused focus can be seen to stay there.
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 150, 100, 20);
    auto* input = new QNChatTextView(QRect(0, 0, 300, 100), &window);
    input->setTextContainerInset(QSizeF(20, 10));
    input->setPlaceholder(QStringLiteral("输入消息..."));
    Hooks hooks;
    input->setKeyEventDelegate(&hooks);
    input->setCanWorkDelegate(&hooks);
    activate(&window);

    // The send button: 2 + inset from the right, inset from the bottom.
    EXPECT_EQ(input->chatSendButton()->geometry(), QRect(300 - 20 - 20, 100 - 18 - 10, 18, 18));
    // The button moves with the input's corner: x is 240 - 20 - 20 = 200, where the first 20 is
    // its width of 18 plus the gap of 2, and y is 90 - 18 - 10 = 62.
    input->resize(240, 90);
    EXPECT_EQ(input->chatSendButton()->geometry(), QRect(240 - 20 - 20, 90 - 18 - 10, 18, 18));

    // hasFocus() is true only in the active window, so the window is made active right before the
    // focus steps.
    makeActive(&window);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_TRUE(input->showsPlaceholder());
    // A refused focus stays where it was.
    hooks.refuseFocus = true;
    input->setFocus();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(input->hasFocus());
    hooks.refuseFocus = false;
    input->setFocus();
    EXPECT_TRUE(input->hasFocus());
    // The placeholder goes with the arrival of the focus, although nothing has been typed yet.
    EXPECT_FALSE(input->showsPlaceholder());

    QTest::keyClicks(input, "ab");
    QTest::keyClick(input, Qt::Key_Return);  // swallowed
    EXPECT_EQ(input->toPlainText(), "ab");
    QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);  // let through
    EXPECT_EQ(input->toPlainText(), "ab\n");

    const QString emoticon = VLRichParserEvent::sharedInstance()->emojiArray().value(2).first();
    input->insertEmoticon(emoticon);
    // An emoticon stands in the text as a single U+FFFC, the character Qt uses for an inline
    // object. The raw text therefore says that something is there, and emoticonFileNames() says
    // which.
    EXPECT_TRUE(input->toRawText().endsWith(QChar(0xFFFC)));
    EXPECT_EQ(input->emoticonFileNames(), QStringList{emoticon});
    input->insertEmoticon(QStringLiteral("../../x.png"));  // not an emoticon: nothing
    EXPECT_EQ(input->emoticonFileNames(), QStringList{emoticon});
}

TEST_F(ChatWindowTest, OneNameUnderlinedAtATimeAndNeverMine) {
    addParticipant(42, "A");
    QWidget window;
    window.resize(300, 60);
    // Four kinds of name: my own, a participant's (42), one with no user ID set, and one whose ID,
    // 99, was never added as a participant. The second and third can be underlined and clicked.
    QNChatTextField mine(QRect(0, 0, 60, 20), &window), other(QRect(60, 0, 60, 20), &window),
        everyone(QRect(120, 0, 60, 20), &window), gone(QRect(180, 0, 60, 20), &window);
    mine.setUserID(kMe);
    other.setUserID(42);
    gone.setUserID(99);
    int clicks = 0;
    for (QNChatTextField* f : {&mine, &other, &everyone, &gone}) {
        f->setHasEnterUnderlineStyle(true);
        f->setStringValue(QStringLiteral("name"));
        f->setTarget(&window, [&clicks](QNChatTextField*) { ++clicks; });
    }
    activate(&window);
    makeActive(&window);
    // The mouse handlers are called directly, so where the real pointer stands has no part in the
    // result.
    mine.mouseEntered();
    EXPECT_FALSE(mine.isUnderlined());
    mine.mouseDown();
    EXPECT_EQ(clicks, 0);
    other.mouseEntered();
    EXPECT_TRUE(other.isUnderlined());
    // Straight onto another name, without a pointer-leave.
    everyone.mouseEntered();
    // Entering a name takes the underline from the one entered before it, which never got a leave
    // event. mouserEnterCell() names the field that holds it now.
    EXPECT_FALSE(other.isUnderlined());
    EXPECT_TRUE(everyone.isUnderlined());
    EXPECT_EQ(QNChatTextField::mouserEnterCell(), &everyone);
    // A new text takes the underline off, even with the pointer still counted as being on the
    // name.
    everyone.setStringValue(QStringLiteral("所有人"));
    EXPECT_FALSE(everyone.isUnderlined());
    gone.mouseEntered();
    EXPECT_FALSE(gone.isUnderlined());
    gone.mouseDown();
    other.mouseDown();
    everyone.mouseDown();
    // Of the four names pressed, mine and gone are ignored; other and everyone add one click each.
    EXPECT_EQ(clicks, 2);
    // The style governs the click as well as the underline: with it off, the same name no longer
    // answers and the count stays at 2.
    other.setHasEnterUnderlineStyle(false);
    other.mouseDown();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(QNChatTextField().textColor(), QColor(74, 144, 226));
}

TEST_F(ChatWindowTest, BubblesAroundParagraphs) {
    struct Case {
        QRectF text;
        bool self;
        QRectF bubble;
    };
    // A text of 100 by 20 gets a bubble of 114 by 24, 14 wider and 4 higher; one of 2 by 2 gets 24
    // by 17, not 16 by 6, as there is a least size. From (20, 20) the bubble starts 4 higher, and
    // 8 further left for others or 4 for me. Texts at 6 or 0 are too near the edge for that, and
    // their bubbles start where the text does.
    const Case cases[] = {
        {QRectF(0, 0, 2, 2), false, QRectF(0, 0, 24, 17)},
        {QRectF(0, 0, 2, 2), true, QRectF(0, 0, 24, 17)},
        {QRectF(6, 6, 100, 20), false, QRectF(6, 6, 114, 24)},
        {QRectF(20, 20, 100, 20), false, QRectF(12, 16, 114, 24)},
        {QRectF(20, 20, 100, 20), true, QRectF(16, 16, 114, 24)},
    };
    for (const Case& c : cases) EXPECT_EQ(QNMessageTextView::bubbleRectAroundText(c.text, c.self), c.bubble);

    QNMessageTextView view(QRect(0, 0, 300, 200));
    QTextCursor cursor(view.document());
    const std::pair<const char*, std::optional<int>> paragraphs[] = {
        {"none", std::nullopt}, {"mine", 1}, {"card", 121}, {"quiz", 23}, {"", std::nullopt}, {"zero", 0}};
    bool first = true;
    for (const auto& [text, type] : paragraphs) {
        // A new document already has one empty block, so the first paragraph goes into it; a block
        // inserted there too would shift every index by one.
        if (!first) cursor.insertBlock();
        first = false;
        QTextCharFormat format;
        // The property is left unset where there is no type, which keeps a missing type apart from
        // type 0 in the test's input.
        if (type) format.setProperty(QNMessageTextView::kAttachmentAttrType, *type);
        cursor.insertText(QString::fromLatin1(text), format);
    }
    // A missing type counts as 0, and types 0 and 1 stand for themselves. Types 121 and 23 and the
    // empty paragraph give -1, no bubble, which leaves the three that bubblesInView() returns.
    const int expected[] = {0, 1, -1, -1, -1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(QNMessageTextView::bubbleKindOfBlock(view.document(), i), expected[i]) << i;
    view.show();
    EXPECT_EQ(view.bubblesInView().size(), 3);
    EXPECT_FALSE(view.showPreviewPanel());  // no selected image

    QNBubbleTextBlock block;
    const QRectF layout(0, 10, 200, 20), given(0, 0, 300, 400);
    EXPECT_EQ(block.rectForLayout(layout, given, 80), layout);
    block.setBubbleType(0, true, QStringLiteral("7"));
    EXPECT_FALSE(block.isLeft());
    // On the right side the block is pushed over by the width of its content: 300 - 80 = 220.
    // Content of 250 is wider than the layout's 200, so 200 counts and x is 300 - 200 = 100. The y
    // and the size stay as laid out.
    EXPECT_EQ(block.rectForLayout(layout, given, 80), QRectF(220, 10, 200, 20));
    EXPECT_EQ(block.rectForLayout(layout, given, 250), QRectF(100, 10, 200, 20));
    EXPECT_GT(QNBubbleTextBlock::textWidth(QStringLiteral("hello"), QFont(), 300), 0);
}

TEST_F(ChatWindowTest, RichTextViewImagesSelectionAndPreview) {
    // The width is brought down to 512 and the height left alone, so 600 by 300 becomes 512 by
    // 300.
    EXPECT_EQ(QNRichTextView::scaleImage(QImage(600, 300, QImage::Format_RGB32)).size(), QSize(512, 300));
    EXPECT_EQ(QNRichTextView::scaleImage(QImage(1024, 256, QImage::Format_RGB32)).size(), QSize(512, 256));
    const QImage small(300, 300, QImage::Format_RGB32);
    // Equal cache keys mean the very same image data came back: a width within 512 is not redrawn.
    EXPECT_EQ(QNRichTextView::scaleImage(small).cacheKey(), small.cacheKey());

    QTemporaryDir dir;
    // b.png is an image by name alone. Its content is a shell script, which the preview has to
    // refuse further down.
    const QString png = dir.filePath("a.png"), text = dir.filePath("b.png");
    QImage(20, 10, QImage::Format_RGB32).save(png);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho hi\n");
    f.close();

    QNRichTextView view(QRect(0, 0, 300, 200));
    view.show();
    QTextCursor cursor(view.document());
    cursor.insertText(QStringLiteral("ab"));
    QTextImageFormat image;
    image.setName(png);
    image.setWidth(20);
    image.setHeight(10);
    // Stored under the same path the image format names, so the document finds the picture when it
    // lays out the text.
    view.document()->addResource(QTextDocument::ImageResource, QUrl(png), QImage(png));
    cursor.insertImage(image);
    // "ab" takes positions 0 and 1, which puts the image at 2.
    ASSERT_TRUE(view.clickedOnImageAt(2));
    EXPECT_FALSE(view.imageRect().isEmpty());
    EXPECT_EQ(view.getSelectedImagePath(), png);
    QMimeData pasteboard;
    view.writeToPasteboard(&pasteboard);
    // Plain text can carry no more than the U+FFFC placeholder; the selection also goes out in the
    // view's own format, checked next.
    EXPECT_EQ(pasteboard.text(), QString(QChar(0xFFFC)));
    EXPECT_TRUE(pasteboard.hasFormat(QNRichTextView::kElementListType));
    view.doubleClickedOnImageAt(2);
    // The double click opens the preview and drops the frame that the single click had put around
    // the image.
    EXPECT_TRUE(view.imageRect().isEmpty());
    ASSERT_TRUE(QNImagePreviewWindow::current());
    EXPECT_EQ(QNImagePreviewWindow::current()->image().size(), QSize(20, 10));
    QNImagePreviewWindow::current()->close();
    // Only an image file is shown: no script, no missing or relative name.
    EXPECT_FALSE(QNImagePreviewWindow::showImageFile(text));
    EXPECT_FALSE(QNImagePreviewWindow::showImageFile(QStringLiteral("../../x.png")));
    EXPECT_FALSE(QNImagePreviewWindow::showImageFile(QString()));
    // A collapsed selection takes the frame away.
    ASSERT_TRUE(view.clickedOnImageAt(2));
    QTextCursor collapsed = view.textCursor();
    collapsed.clearSelection();
    view.setTextCursor(collapsed);
    EXPECT_TRUE(view.imageRect().isEmpty());
    // With a detector, links are marked after an edit.
    view.setDataDetector(QRegularExpression(QStringLiteral("https?://\\S+")));
    view.setPlainText(QStringLiteral("see https://example.org now"));
    QTextCursor at(view.document());
    // "see " fills positions 0 to 3 and the link begins at 4. charFormat() describes the character
    // before the cursor, here the one at 7, well inside the link.
    at.setPosition(8);
    EXPECT_TRUE(at.charFormat().isAnchor());
    EXPECT_EQ(at.charFormat().anchorHref(), QStringLiteral("https://example.org"));
    QMimeData empty;
    // A new cursor stands at the start with nothing selected, and copying then must leave the
    // pasteboard without text and without the view's own format.
    QTextCursor none(view.document());
    view.setTextCursor(none);
    view.writeToPasteboard(&empty);
    EXPECT_TRUE(empty.text().isEmpty());
    EXPECT_FALSE(empty.hasFormat(QNRichTextView::kElementListType));
}
