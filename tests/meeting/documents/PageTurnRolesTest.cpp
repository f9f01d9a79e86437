// A page turn for everyone in a real meeting is the presenter's and the
// host's. The presenter, speaking the wire protocol itself, opens a document
// of three pages; the windowed client and a bot show it. An attendee's turn
// to page 2 is refused with an answer and moves nobody's page; the host's
// turn to page 1 and then the presenter's to page 2 move both.

#include "EventRecord.h"
#include "MeetingFixture.h"
#include "RawPeer.h"
#include "TestSupport.h"
#include "document/DocumentNotificationNames.h"
#include "document/VLDocManager.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using nk::test::MeetingFixture;
using nk::test::RawPeer;

constexpr qint64 kDoc = 4242;

QJsonObject threePages(qint64 owner) {
    QJsonArray pages;
    for (int page = 0; page < 3; ++page)
        pages.append(QJsonObject{{"id", page}, {"name", QString::number(page + 1)}, {"width", 800}, {"height", 600}, {"data", ""}});
    return {{"id", kDoc}, {"name", QStringLiteral("季度报告")}, {"type", 7}, {"owner", owner}, {"pages", pages}};
}

}  // namespace

TEST(PageTurnRoles, AnAttendeesTurnIsRefusedAndMovesNobodyWhileThePresentersAndTheHostsMoveEveryone) {
    MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    // Every page the client's document manager moves to, in order.
    QObject context;
    QStringList clientPages;
    for (const char* name : {DocumentNotificationName::docGotoPageChangedPage, DocumentNotificationName::docGotoPageChangedDocument})
        nk::NotificationCenter::defaultCenter().addObserver(QLatin1String(name), &context, [&](const nk::Notification& n) {
            const QVariantMap info = n.object.value_or(QVariantMap());
            if (info.value(QStringLiteral("docID")).toString() == QString::number(kDoc)) clientPages << info.value(QStringLiteral("pageID")).toString();
        });
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("300")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    RawPeer host(meeting.service().port(), meeting.service().launchCode(QStringLiteral("主持"), MeetingFixture::Standing::Host));
    ASSERT_TRUE(host.joined());
    RawPeer presenter(meeting.service().port(), meeting.service().launchCode(QStringLiteral("主讲"), MeetingFixture::Standing::Presenter));
    ASSERT_TRUE(presenter.joined());
    RawPeer attendee(meeting.service().port(), meeting.service().launchCode(QStringLiteral("旁听")));
    ASSERT_TRUE(attendee.joined());
    QList<QJsonObject> attendeeGot;
    auto keepUp = [&] {
        host.keepUp();
        presenter.keepUp();
        attendeeGot << attendee.keepUp();
    };
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    auto botPages = [&] {
        QStringList pages;
        for (const QString& line : bot.lines()) {
            const nk::test::EventRecord record = nk::test::EventRecord::parse(line);
            if (record.event == QLatin1String("OnDocGotoPage") && record.args.value("doc").toInteger() == kDoc)
                pages << QString::number(record.args.value("page").toInteger());
        }
        return pages;
    };
    // Both listeners show `page`, and nothing else came between.
    auto bothAt = [&](qint64 page) {
        return nk::test::waitFor(
            [&] {
                keepUp();
                return docs->currentDocID() == quint64(kDoc) && docs->currentPageID() == quint64(page) &&
                       botPages().value(botPages().size() - 1) == QString::number(page);
            },
            20000);
    };

    presenter.send({{"op", "doc.open"}, {"doc", threePages(presenter.userId())}});
    ASSERT_TRUE(bothAt(0)) << bot.lines().join('\n').toStdString();

    attendee.send({{"op", "doc.page"}, {"doc", kDoc}, {"page", 2}, {"step", 0}});
    const bool answered = nk::test::waitFor(
        [&] {
            keepUp();
            for (const QJsonObject& m : attendeeGot)
                if (m.value("op") == "refused" && m.value("request") == "doc.page" && m.value("doc").toInteger() == kDoc) return true;
            return false;
        },
        20000);
    EXPECT_TRUE(answered) << "the attendee's turn is answered";

    // The host's turn comes after the attendee's: had that moved anyone, page 2 would show before page 1.
    host.send({{"op", "doc.page"}, {"doc", kDoc}, {"page", 1}, {"step", 0}});
    ASSERT_TRUE(bothAt(1)) << bot.lines().join('\n').toStdString();
    presenter.send({{"op", "doc.page"}, {"doc", kDoc}, {"page", 2}, {"step", 0}});
    ASSERT_TRUE(bothAt(2)) << bot.lines().join('\n').toStdString();
    EXPECT_EQ(botPages().join(' ').toStdString(), "0 1 2");
    ASSERT_TRUE(nk::test::waitFor([&] { return clientPages.size() >= 3; }));
    EXPECT_EQ(clientPages.join(' ').toStdString(), "0 1 2");
    EXPECT_TRUE(meeting.service().log().contains(QStringLiteral("refused doc.page from user %1").arg(attendee.userId())));
}
