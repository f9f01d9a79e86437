/*
 * Checks the path of an event from the manager through the dispatcher to a posted notification. A
 * report is queued while the manager is still calling and is handled when drain() runs the queue,
 * so the tests look at the posts both before and after that call. The other tests compare the
 * table of notification names with the text of the bridge headers, and cover the installing and
 * clearing of the nine delegates and the window title.
 */
#include "DispatchTest.h"
#include "dispatch/QNNotificationNames.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <LqRoutine/UserInfo.h>

namespace {

// The selector texts in a bridge delegate header, by operation name: the
// quoted text of each comment line right above a virtual operation.
QMap<QString, QString> selectorsIn(const QString& header) {
    // BRIDGE_SOURCES is a string literal set by the build, joined here with the slash at compile
    // time. The headers are read as text when the test runs, so they must be present at that path.
    QFile file(QStringLiteral(BRIDGE_SOURCES "/") + header + QStringLiteral(".h"));
    // An EXPECT and not an ASSERT, because ASSERT can only be used in a function that returns
    // void. After a failed open the map comes back empty, which the caller checks.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << header.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QMap<QString, QString> out;
    // Matches a comment indented by exactly four spaces that begins with a quoted text; other
    // comments in the header are passed over.
    static const QRegularExpression comment(QStringLiteral("^    // \"([^\"]+)\""));
    // The operation name is the word right before a parameter list that starts with
    // QNMeetingManager*.
    static const QRegularExpression operation(QStringLiteral("(\\w+)\\(QNMeetingManager\\*"));
    for (int i = 0; i < lines.size(); ++i) {
        const auto c = comment.match(lines[i]);
        if (!c.hasMatch()) continue;
        // Searches downwards from the comment to the first operation, so more comment lines may
        // stand between them. A comment "a:b:" above f(QNMeetingManager* m) is stored as f with
        // a:b:.
        for (int j = i + 1; j < lines.size(); ++j) {
            const auto o = operation.match(lines[j]);
            if (o.hasMatch()) {
                out.insert(o.captured(1), c.captured(1));
                break;
            }
        }
    }
    return out;
}

}  // namespace

TEST(NotificationNames, AgreeWithTheBridgeDelegateHeaders) {
    QMap<QString, QString> fromHeaders;
    QSet<QString> interfaces;
    // Many rows can name the same interface; the set leaves one entry per header, so no header is
    // read twice.
    for (const auto& row : QNNotificationName::kDelegateSelectors) interfaces.insert(row.interfaceName);
    ASSERT_EQ(interfaces.size(), 9);
    for (const QString& header : interfaces) {
        const auto found = selectorsIn(header);
        ASSERT_FALSE(found.isEmpty()) << header.toStdString();
        for (auto it = found.begin(); it != found.end(); ++it) {
            // The map is keyed by the operation name alone. A name used in two headers would
            // overwrite the first entry unnoticed, so it is checked before the insert.
            EXPECT_FALSE(fromHeaders.contains(it.key())) << "two interfaces share " << it.key().toStdString();
            fromHeaders.insert(it.key(), it.value());
        }
    }
    QMap<QString, QString> fromTable;
    for (const auto& row : QNNotificationName::kDelegateSelectors)
        fromTable.insert(QString::fromLatin1(row.operation), QString::fromLatin1(row.selector));
    // Comparing whole maps works in both directions: an operation missing from the table fails,
    // and so does a row that no header has.
    EXPECT_EQ(fromTable, fromHeaders);
    // A repeated operation would vanish in the map above, so the count declared beside the table
    // is compared as well.
    EXPECT_EQ(QNNotificationName::kDelegateSelectorCount, static_cast<std::size_t>(fromHeaders.size()));
}

TEST_F(DispatchTest, InstallsAllNineOnceAndClearsThem) {
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    // The one dispatcher object serves as nine delegate types. The cast gives the address of the
    // matching base part, which under multiple inheritance can differ from that of the object.
    EXPECT_EQ(manager->broadcastDelegate(), static_cast<VLBroadcastDelegate*>(dispatch));
    EXPECT_EQ(manager->chatDelegate(), static_cast<VLBroadcastChatDelegate*>(dispatch));
    EXPECT_EQ(manager->lodDelegate(), static_cast<VLBroadcastLodDelegate*>(dispatch));
    EXPECT_EQ(manager->audioDelegate(), static_cast<VLBroadcastAudioDelegate*>(dispatch));
    EXPECT_EQ(manager->videoDelegate(), static_cast<VLBroadcastVideoDelegate*>(dispatch));
    EXPECT_EQ(manager->documentDelegate(), static_cast<VLBroadcastDocumentDelegate*>(dispatch));
    EXPECT_EQ(manager->streamDelegate(), static_cast<VLBroadcastASStreamDelegate*>(dispatch));
    EXPECT_EQ(manager->questionDelegate(), static_cast<VLBroadcastQuestionDelegate*>(dispatch));
    EXPECT_EQ(manager->investigationDelegate(), static_cast<VLBroadcastInvestigationDelegate*>(dispatch));

    // A second install with a delegate slot changed behind its back leaves
    // the slots alone: the broadcast delegate is the test.
    manager->setChatDelegate(nullptr);
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    EXPECT_EQ(manager->chatDelegate(), nullptr);

    // Through the center's interface, as the join flows reach it.
    center->installBroadcastManagerEventDelegate(nullptr);
    // Passing null clears the slots. These three stand for the others, the broadcast delegate
    // among them.
    EXPECT_EQ(manager->broadcastDelegate(), nullptr);
    EXPECT_EQ(manager->videoDelegate(), nullptr);
    EXPECT_EQ(manager->investigationDelegate(), nullptr);
}

TEST_F(DispatchTest, PostsAfterTheReportReturnedInOrderWithThePayloadAsObject) {
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    record(QNNotificationName::didSetStatus);
    record(QNNotificationName::didUpdateUserInfoUpdateFlag);
    record(QNNotificationName::didReceiveBroadcastInfoKeyValue);

    STATE running;
    running.SetRunning();
    manager->OnRoomPublish(running);
    UserInfo user;
    // A negative ID shows that the number is written as signed text: the post must say "-42".
    user.userID = -42;
    manager->OnRoomUserUpdate(&user, UserUpdateFlag(2));
    manager->OnRoomData("", 1);  // an empty key posts nothing
    // The value 0 is still posted, since what holds a post back is the empty key and not the
    // value.
    manager->OnRoomData("lock", 0);
    EXPECT_TRUE(posts.empty()) << "nothing is handled inside the report";

    drain();
    // Four reports went in and three posts come out, in the order of the reports.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].name, QNNotificationName::didSetStatus);
    EXPECT_EQ(posts[0].object->value("status").toString(), QStringLiteral("1"));
    // The state in the center is updated along with the post: the status is 1 here and "1" in the
    // payload.
    EXPECT_EQ(center->broadcastStatus(), 1);
    EXPECT_EQ(posts[1].name, QNNotificationName::didUpdateUserInfoUpdateFlag);
    EXPECT_EQ(posts[1].object->value("updateUserID").toString(), QStringLiteral("-42"));
    EXPECT_EQ(posts[2].name, QNNotificationName::didReceiveBroadcastInfoKeyValue);
    EXPECT_EQ(*posts[2].object, (QVariantMap{{"key", "lock"}, {"value", "0"}}));
    for (const Post& p : posts) EXPECT_FALSE(p.userInfo.has_value()) << "no user-info dictionary";
}

TEST_F(DispatchTest, QueuedEventsRunAfterTheDetach) {
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    record(QNNotificationName::didSetStatus);
    manager->OnRoomPublish(STATE());
    dispatch->installBroadcastManagerEventDelegate(nullptr);
    manager->OnRoomPublish(STATE());  // after the detach: not delivered
    drain();
    // Two reports were made and one is posted: the first was already queued when the delegates
    // were cleared, and clearing them does not take it back.
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(DispatchTest, AnEventQueuedBeforeTheCenterWasReplacedRunsOnTheCenterThatStands) {
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    record(QNNotificationName::didReceiveBroadcastInfoKeyValue);
    manager->OnRoomData("lock", 1);
    // The first state again, as between two tests: a new center, the queue kept.
    nk::resetAllForTests();
    // The fixture's pointers are fetched and installed again before the queue runs, because those
    // from before the reset must not be used any more.
    center = QNMeetingCenter::sharedInstance();
    MeetingCenterQueries::install(center);
    dispatch = QNMeetingDelegate::sharedInstance();
    MeetingDispatchCalls::install(dispatch);
    record(QNNotificationName::didReceiveBroadcastInfoKeyValue);
    drain();
    ASSERT_EQ(posts.size(), 1u);
    // The value arrives in the new center, so the queued event looks the center up when it runs
    // and does not hold on to the one that stood when it was reported.
    EXPECT_EQ(center->broadcastKeyValues().value(QStringLiteral("lock")), QStringLiteral("1"));
}

// A title is built when both the name and the code are set; if either is empty, the title is empty
// too. The code 123456 appears as six asterisks.
TEST_F(DispatchTest, TitleShowsTheNameAndMasksThePassword) {
    struct Case {
        QString name, code, title;
    } cases[] = {
        {"周会", "123456", "会议名称：周会  会议密码：******"},
        {"周会", "", ""},
        {"", "123456", ""},
    };
    for (const Case& c : cases) {
        center->setMeetingName(c.name);
        center->setMeetingGPcode(c.code);
        EXPECT_EQ(dispatch->mainWindowTitle(), c.title) << c.name.toStdString();
        // Checked for all the rows, so the code cannot appear in the case without a name either.
        EXPECT_FALSE(dispatch->mainWindowTitle().contains(QStringLiteral("123456")));
    }
}
