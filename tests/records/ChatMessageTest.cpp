#include "platform/TestReset.h"
#include "records/VLChatManager.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLTransferString.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

struct TextCase {
    QString input;
    QString expected;
};

TEST(VLTransferString, DecodesInTheFormatsOrder) {
    const QList<TextCase> cases = {
        {"a<BR>b<br>c", "a\nb\nc"},
        {"<div>x</div><p>y", "x\ny"},
        {"&lt;b&gt;", "<b>"},
        {"&nbsp;&#47;&#92;&quot;&#39;", " /\\\"'"},
        {"&amp;", "&"},
        // "&amp;" last: a typed escape reads back as typed.
        {"&amp;quot;", "&quot;"},
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        // Tags are matched literally and by case.
        {"<Br><DIV><P>", "<Br><DIV><P>"},
        {"", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(VLTransferString::getOriginaString(c.input), c.expected) << c.input.toStdString();
    EXPECT_TRUE(VLTransferString::getOriginaString(QString()).isNull());
    EXPECT_FALSE(VLTransferString::getOriginaString(QStringLiteral("")).isNull());
}

TEST(VLTransferString, EscapesATypedTextOnceAndReadsBackAsTyped) {
    const QList<TextCase> cases = {
        {"a & b", "a&nbsp;&amp;&nbsp;b"},
        {"<i>", "&lt;i&gt;"},
        // One "<BR>" per line break, whichever form it has.
        {"1\r\n2\n3\r4", "1<BR>2<BR>3<BR>4"},
        {"/\\\"'", "&#47;&#92;&quot;&#39;"},
        // A typed escape is escaped itself, so the reader shows it as typed.
        {"&quot;", "&amp;quot;"},
        {"会议\t好", "会议\t好"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(VLTransferString::getEscapeString(c.input), c.expected) << c.input.toStdString();
        const QString typed = QString(c.input).replace("\r\n", "\n").replace('\r', '\n');
        EXPECT_EQ(VLTransferString::getOriginaString(c.expected), typed) << c.input.toStdString();
    }
    EXPECT_TRUE(VLTransferString::getEscapeString(QString()).isNull());
}

TEST(VLChatMessage, SetTextStoresThePlainTextDecoded) {
    const QList<TextCase> cases = {
        // "&amp;" after "&lt;": a doubly encoded "<" stops at "&lt;".
        {"&amp;lt;", "&lt;"},
        {"a<br>b", "a b"},
        {"a<BR>b", "a<BR>b"},
        {"&#39;&#47;&#92;&nbsp;", "'/\\ "},
        {"&quot;&gt;", "\">"},
        {"", ""},
    };
    VLChatMessage message;
    for (const TextCase& c : cases) {
        message.setText(c.input);
        EXPECT_EQ(message.text(), c.expected) << c.input.toStdString();
        EXPECT_EQ(VLChatMessage::escapedString(c.input), c.expected);
    }
    message.setText(QString());
    EXPECT_TRUE(message.text().isNull());
    EXPECT_TRUE(VLChatMessage::escapedString(QString()).isNull());
}

TEST(VLChatMessage, SetRichTextKeepsTheSpanRun) {
    const QString span = QStringLiteral("<SPAN style =\"COLOR: #333333\">hi<BR>there</SPAN>");
    const QList<TextCase> cases = {
        {span, span},
        {"<HTML><BODY>" + span + "</BODY></HTML>\n", span},
        {"<html><body><span>lower</span></body></html>", "<span>lower</span>"},
        {"<SPAN>one</SPAN> and <SPAN>two</SPAN>", "<SPAN>one</SPAN> and <SPAN>two</SPAN>"},
        // The body may hold line breaks; the start tag must end on its own line.
        {"<SPAN>a\nb</SPAN>", "<SPAN>a\nb</SPAN>"},
        {"<SPAN\n>a</SPAN>", QString()},
        {"no span here", QString()},
        {"<SPAN>unclosed", QString()},
    };
    VLChatMessage message;
    for (const TextCase& c : cases) {
        message.setRichText(c.input);
        EXPECT_EQ(message.richText(), c.expected) << c.input.toStdString();
        EXPECT_EQ(message.richText().isNull(), c.expected.isNull()) << c.input.toStdString();
    }
    message.setRichText(QString());
    EXPECT_TRUE(message.richText().isNull());
}

TEST(VLChatMessage, SetRichTextStaysFastOnHostileMarkup) {
    // Many opening tags and no closing one: a backtracking matcher could take
    // far too long here; this one answers at once (no time is asserted, the
    // test's own time-out is the guard).
    VLChatMessage message;
    message.setRichText("</SPAN>" + QStringLiteral("<SPAN>>>>").repeated(40000));
    EXPECT_TRUE(message.richText().isNull());
}

TEST(VLChatMessageInfo, StartsEmptyAndStoresEachField) {
    VLChatMessageInfo info;
    EXPECT_TRUE(info.strID().isNull());
    EXPECT_EQ(info.idValue(), 0u);
    EXPECT_EQ(info.senderUserID(), 0);
    EXPECT_EQ(info.receiveUserID(), 0);
    EXPECT_EQ(info.messageType(), 0);
    EXPECT_FALSE(info.sendDate().isValid());
    EXPECT_EQ(info.chatMessage(), nullptr);
    EXPECT_TRUE(info.chatContent().isEmpty());
    EXPECT_TRUE(info.senderUserName().isEmpty());
    EXPECT_TRUE(info.receiveTime().isEmpty());
    EXPECT_TRUE(info.receiveUserName().isEmpty());
    EXPECT_TRUE(info.contentStyle().isEmpty());

    // Each setter writes its own field: every field gets a value of its own,
    // and every reader answers its own afterwards.
    const QDateTime sent = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    auto message = std::make_shared<VLChatMessage>();
    info.setStrID("id-7");
    info.setIdValue(7);
    info.setMessageType(VLChatMessageInfo::kPanelist);
    info.setSendDate(sent);
    info.setSenderUserID(11);
    info.setSenderUserName("sender");
    info.setReceiveTime("12:00");
    info.setReceiveUserID(22);
    info.setReceiveUserName("receiver");
    info.setChatMessage(message);
    info.setChatContent({"text", "\n"});
    info.setContentStyle({"style"});
    EXPECT_EQ(info.strID(), "id-7");
    EXPECT_EQ(info.idValue(), 7u);
    EXPECT_EQ(info.messageType(), VLChatMessageInfo::kPanelist);
    EXPECT_EQ(info.sendDate(), sent);
    EXPECT_EQ(info.senderUserID(), 11);
    EXPECT_EQ(info.senderUserName(), "sender");
    EXPECT_EQ(info.receiveTime(), "12:00");
    EXPECT_EQ(info.receiveUserID(), 22);
    EXPECT_EQ(info.receiveUserName(), "receiver");
    EXPECT_EQ(info.chatMessage(), message);
    EXPECT_EQ(info.chatContent(), (QStringList{"text", "\n"}));
    EXPECT_EQ(info.contentStyle(), QStringList{"style"});

    // Readers on another thread see whole values while a field is rewritten.
    QThread* reader = QThread::create([&info] {
        for (int i = 0; i < 20000; ++i) {
            const QString name = info.senderUserName();
            EXPECT_TRUE(name.isEmpty() || name == "alpha" || name == "beta");
        }
    });
    reader->start();
    for (int i = 0; i < 20000; ++i) info.setSenderUserName(i % 2 ? "alpha" : "beta");
    reader->wait();
    delete reader;
}

TEST(VLChatManager, OneInstance) {
    EXPECT_EQ(VLChatManager::sharedInstance(), VLChatManager::shareChatInfoManager());
    nk::resetAllForTests();
    EXPECT_EQ(VLChatManager::sharedInstance(), VLChatManager::shareChatInfoManager());
}

}  // namespace
