/*
 * Calls the center directly and checks its session table, the roles derived from it, raised hands
 * and the order of events when a participant leaves. Two collections matter throughout: the
 * sessions, keyed by user id, and the presence list in activeUserList(). Storing a record creates
 * or updates a session only, whereas the join() helper also puts the id on the presence list. Role
 * tests by id read the session; the search for the current organizer or lecturer walks the
 * presence list and looks up each session from there.
 */
#include "CenterTest.h"
#include "center/CenterDefaultsKeys.h"
#include "center/CenterNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/QNContactHandUpItem.h"

#include <gtest/gtest.h>

class CenterSessionsTest : public CenterTest {};

// Lookups for an absent id answer null, 0 or false and must not create an entry, which the final
// check on the empty table proves. Inserting by id refuses 0, although a record that carries the
// id 0 can be stored, as the last test does.
TEST_F(CenterSessionsTest, AnUnknownParticipantHasNoSessionAndNoRole) {
    EXPECT_EQ(center->getUserSessionByID(5), nullptr);
    EXPECT_EQ(center->getUserRoleByID(5), 0);
    EXPECT_FALSE(center->isUserRoleOrganizerByID(5));
    EXPECT_FALSE(center->isUserRoleLecturerByID(5));
    EXPECT_EQ(center->insertOrUpdateUserSessionByInfo(nullptr), nullptr);
    EXPECT_EQ(center->insertUserSessionByID(0), nullptr);
    EXPECT_EQ(center->removeUserSessionByID(0), nullptr);
    EXPECT_EQ(center->removeUserSessionByID(5), nullptr);
    EXPECT_TRUE(center->activeUserSessions().isEmpty());
}

// A second record for the same id is copied into the existing one, not swapped for it. Code that
// holds the session or its record therefore sees the new name and role; the comparisons are of
// pointers, not of contents.
TEST_F(CenterSessionsTest, UpdatesKeepTheSessionAndItsRecordInPlace) {
    auto first = center->insertOrUpdateUserSessionByInfo(record(5, VLUserInfo::kRoleAttendee, QStringLiteral("甲")));
    auto record1 = first->userInfo();
    auto again = center->insertOrUpdateUserSessionByInfo(record(5, VLUserInfo::kRoleLecturer, QStringLiteral("乙")));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->userInfo(), record1);
    EXPECT_EQ(record1->userName(), QStringLiteral("乙"));
    EXPECT_EQ(first->userID(), 5);
    EXPECT_EQ(center->getUserSessionByID(5), first);
    EXPECT_TRUE(center->isUserRoleLecturerByID(5));
    EXPECT_EQ(center->activeUserSessions().keys(), QStringList{QStringLiteral("5")});
}

TEST_F(CenterSessionsTest, InsertByIdAsksTheBridgeForTheRecord) {
    // The braces zero every field that the test does not set.
    UserInfo known{};
    known.userID = 8;
    known.userName = "丙";
    known.role = VLUserInfo::kRoleOrganizer;
    engine()->users[8] = known;
    auto session = center->insertUserSessionByID(8);
    // Fatal checks, because the next lines dereference both pointers.
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->userInfo(), nullptr);
    EXPECT_EQ(session->userInfo()->userName(), QStringLiteral("丙"));
    EXPECT_TRUE(center->isUserRoleOrganizerByID(8));

    auto unknown = center->insertUserSessionByID(9);  // the engine has no record: a bare session
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->userInfo(), nullptr);
    EXPECT_EQ(center->getUserRoleByID(9), 0);
}

TEST_F(CenterSessionsTest, RemovingASessionStopsItsTimersOnce) {
    auto session = join(5);
    int timeOuts = 0;
    auto request = QNPendingRequest::start(QNPendingRequest::Kind::Camera, true, nullptr,
                                           [&timeOuts](QNPendingRequest&) { ++timeOuts; });
    // The request is stored under the flag false, so it is read back below with the same flag and
    // the kind given to start().
    session->setPendingRequest(false, request);
    // Removal hands the session back to the caller, already cleared: its request no longer waits
    // and its slot is empty. A second removal finds nothing and returns null.
    EXPECT_EQ(center->removeUserSessionByID(5), session);
    EXPECT_FALSE(request->isWaiting());
    EXPECT_EQ(session->pendingRequest(QNPendingRequest::Kind::Camera, false), nullptr);
    EXPECT_EQ(center->removeUserSessionByID(5), nullptr);
}

// Bit 0x1 makes an organizer and 0x2 a lecturer, each tested on its own, so 0x3 is both and 0x28
// (0x8 | 0x20) neither.
TEST_F(CenterSessionsTest, RoleBitsDecideTheRoleTests) {
    struct Case {
        qint64 role;
        bool organizer;
        bool lecturer;
    };
    const Case cases[] = {{0x1, true, false}, {0x2, false, true}, {0x3, true, true}, {0x4, false, false},
                          {0x8 | 0x20, false, false}};
    center->setMyUserID(5);
    for (const Case& c : cases) {
        // All cases reuse id 5, so each one updates the same session. The step from 0x3 to 0x4
        // shows that a new role replaces the old bits; if they were merged, both tests would still
        // be true.
        center->insertOrUpdateUserSessionByInfo(record(5, c.role));
        EXPECT_EQ(center->isUserRoleOrganizerByID(5), c.organizer) << c.role;
        EXPECT_EQ(center->isUserRoleLecturerByID(5), c.lecturer) << c.role;
        EXPECT_EQ(center->isMyUserRoleOrganizer(), c.organizer) << c.role;
        EXPECT_EQ(center->isMyUserRoleLecturer(), c.lecturer) << c.role;
        EXPECT_EQ(center->getUserRoleByMySelf(), c.role);
    }
}

// The first id on the presence list whose session has the bit wins, and 0 means nobody has it.
TEST_F(CenterSessionsTest, CurrentRolesComeFromThePresenceListInJoiningOrder) {
    // A session that holds the role but never joined counts for nothing.
    center->insertOrUpdateUserSessionByInfo(record(2, VLUserInfo::kRoleOrganizer | VLUserInfo::kRoleLecturer));
    EXPECT_EQ(center->getCurrentUserRoleOrganizer(), 0);
    EXPECT_EQ(center->getCurrentUserRoleLecturer(), 0);

    // Joined in this order; the ids' text order (and any hash order) differs.
    join(30, VLUserInfo::kRoleAttendee);
    join(9, VLUserInfo::kRoleLecturer);
    join(100, VLUserInfo::kRoleOrganizer | VLUserInfo::kRoleLecturer);
    join(4, VLUserInfo::kRoleOrganizer);
    // The list now reads 30, 9, 100, 4, 77. The organizer search passes 30 and 9 and stops at 100;
    // the lecturer search stops at 9. In text order 100 would come first and be the lecturer. An
    // id without a session has to be skipped.
    center->activeUserList().insert(QStringLiteral("77"), QStringLiteral("77"));  // on the list, no session
    EXPECT_EQ(center->getCurrentUserRoleOrganizer(), 100);
    EXPECT_EQ(center->getCurrentUserRoleLecturer(), 9);

    // Only the list entry goes, the session of 9 keeps its lecturer role, yet the answer moves on
    // to 100.
    center->activeUserList().remove(QStringLiteral("9"));
    EXPECT_EQ(center->getCurrentUserRoleLecturer(), 100);
    center->activeUserList().remove(QStringLiteral("100"));
    EXPECT_EQ(center->getCurrentUserRoleOrganizer(), 4);
    // Sessions 2, 9 and 100 still hold the lecturer bit, but none of them is on the list any more.
    EXPECT_EQ(center->getCurrentUserRoleLecturer(), 0);
}

TEST_F(CenterSessionsTest, HostPasswordLoginNeedsBothPasswordsIdentical) {
    const QString key = QString::fromLatin1(nk::centerkeys::kTestLoginPassword);
    struct Case {
        const char* name;
        qint64 myUserID;
        QVariant hPcode;
        QString joinPassword;
        bool expected;
    };
    // An invalid QVariant stands for a key that is absent from the dictionary. The row "another
    // case" shows that the comparison is case-sensitive: h0st does not match H0st.
    const Case cases[] = {
        {"outside a meeting", 0, QStringLiteral("h0st"), QStringLiteral("h0st"), false},
        {"no host password", 5, QVariant(), QStringLiteral("h0st"), false},
        {"empty host password", 5, QStringLiteral(""), QStringLiteral("h0st"), false},
        {"no join password", 5, QStringLiteral("h0st"), QString(), false},
        {"another case", 5, QStringLiteral("h0st"), QStringLiteral("H0st"), false},
        {"identical", 5, QStringLiteral("h0st"), QStringLiteral("h0st"), true},
    };
    for (const Case& c : cases) {
        center->setMyUserID(c.myUserID);
        // Without the clear, the host password of the first row would still be there for the
        // second, which needs it absent. The join password is overwritten in every pass, so it
        // needs no clearing.
        center->loginInfoDictionary().clear();
        if (c.hPcode.isValid()) center->loginInfoDictionary().insert(QStringLiteral("hPcode"), c.hPcode);
        nk::CredentialStore::standard().setSecret(key, c.joinPassword);
        EXPECT_EQ(center->isMyUserOrganizerLoginPassword(), c.expected) << c.name;
    }
}

// A hand raised again keeps its place and its first raise time; only the
// extra data and the latest raise's record change.
TEST_F(CenterSessionsTest, AHandRaisedAgainKeepsItsFirstRaiseTime) {
    center->broadcastManagerHandUpUser(7, QStringLiteral("first"));
    // first() must not be called on an empty list, so the size check is fatal.
    ASSERT_EQ(center->activeHandUpUserList().size(), 1);
    const std::shared_ptr<QNContactHandUpItem> item = center->activeHandUpUserList().first();
    // Moved ten minutes back, so that a second raise which stamped the current time would show.
    // Left alone, the two raises could fall so close together that the times were equal.
    const QDateTime firstRaise = QDateTime::currentDateTime().addSecs(-600);
    item->setUserCallDate(firstRaise);
    center->broadcastManagerHandUpUser(7, QStringLiteral("again"));
    ASSERT_EQ(center->activeHandUpUserList().size(), 1);
    EXPECT_EQ(center->activeHandUpUserList().first(), item);
    EXPECT_EQ(item->userCallDate(), firstRaise);
    EXPECT_EQ(item->userExtraData(), QStringLiteral("again"));
}

// Observers of a leave still find the participant's session (its name, its
// line): it goes only after the notice. Observers of my lost telephone line
// still see my number, which is cleared after them.
TEST_F(CenterSessionsTest, ALeavesObserversStillFindTheSessionAndMyNumber) {
    namespace names = CenterNotificationName;
    center->setMyUserID(1);
    auto mine = join(1);
    auto other = join(5);
    auto lineInfo = record(50, 0, QStringLiteral("13800138000"));
    lineInfo->setUserType(VLUserInfo::kUserTypeTelephone);
    center->insertOrUpdateUserSessionByInfo(lineInfo);
    // Storing the record gave the telephone line a session only; its place on the presence list
    // has to be added by hand.
    center->activeUserList().insert(QStringLiteral("50"), QStringLiteral("50"));
    mine->setUserPhoneID(50);
    center->setMyTelphoneNumber(QStringLiteral("13800138000"));

    QStringList seen;
    QObject context;
    auto& notifications = nk::NotificationCenter::defaultCenter();
    // The observer looks the session up by id during the notice. Had it been removed beforehand,
    // the entry would read "gone" in place of the name.
    notifications.addObserver(QString::fromLatin1(names::didLoseOtherUser), &context, [&](const nk::Notification& n) {
        const qint64 id = n.object->value(QStringLiteral("loseUserID")).toLongLong();
        const auto session = center->getUserSessionByID(id);
        seen << QStringLiteral("lose %1 %2").arg(id).arg(session && session->userInfo() ? session->userInfo()->userName()
                                                                                      : QStringLiteral("gone"));
    });
    notifications.addObserver(QString::fromLatin1(names::didLoseMyTelphoneNumberUser), &context,
                              [&](const nk::Notification&) { seen << QStringLiteral("my line ") + center->myTelphoneNumber(); });

    center->broadcastManagerDidLoseOtherUser(5);
    center->broadcastManagerDidLoseOtherUser(50);
    // Losing 5 gives one entry. Losing 50 gives two: the notice about my line comes first, with
    // the number still set, then the general one, with the session still present.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("lose 5 user 5"), QStringLiteral("my line 13800138000"),
                                 QStringLiteral("lose 50 13800138000")}));
    EXPECT_EQ(center->getUserSessionByID(5), nullptr);
    EXPECT_EQ(center->getUserSessionByID(50), nullptr);
    EXPECT_TRUE(center->myTelphoneNumber().isEmpty());
    // The notification center is shared by the whole process and the lambdas refer to local
    // variables, so they must be removed before the test returns.
    notifications.removeObserver(&context);
}

// My role is read from my session without a lookup: it follows my id, my
// session's arrival, its role changes in place, its removal and a new
// session under my id; the id 0 counts like any other.
TEST_F(CenterSessionsTest, MyRoleFollowsMySessionThroughEveryChange) {
    center->setMyUserID(7);
    // My id may be set before my session exists; the role is 0 until then.
    EXPECT_EQ(center->getUserRoleByMySelf(), 0);
    center->insertOrUpdateUserSessionByInfo(record(7, VLUserInfo::kRoleLecturer, QStringLiteral("我")));
    EXPECT_TRUE(center->isMyUserRoleLecturer());
    EXPECT_FALSE(center->isMyUserRoleOrganizer());
    center->insertOrUpdateUserSessionByInfo(record(7, VLUserInfo::kRoleOrganizer, QStringLiteral("我")));
    EXPECT_TRUE(center->isMyUserRoleOrganizer());
    EXPECT_FALSE(center->isMyUserRoleLecturer());
    // Another participant's arrival must leave my role alone.
    center->insertOrUpdateUserSessionByInfo(record(8, VLUserInfo::kRoleLecturer, QStringLiteral("他")));
    EXPECT_EQ(center->getUserRoleByMySelf(), VLUserInfo::kRoleOrganizer);

    center->removeUserSessionByID(7);
    EXPECT_EQ(center->getUserRoleByMySelf(), 0);
    center->insertOrUpdateUserSessionByInfo(record(7, VLUserInfo::kRoleLecturer, QStringLiteral("我")));
    EXPECT_TRUE(center->isMyUserRoleLecturer());

    // The session of 8 already exists, so the change of id alone must bring its role, with no
    // further record arriving.
    center->setMyUserID(8);
    EXPECT_TRUE(center->isMyUserRoleLecturer());
    center->insertOrUpdateUserSessionByInfo(record(0, VLUserInfo::kRoleOrganizer, QStringLiteral("零")));
    center->setMyUserID(0);
    EXPECT_TRUE(center->isMyUserRoleOrganizer());
    EXPECT_EQ(center->getUserRoleByMySelf(), center->getUserRoleByID(0));
    // Sessions keep the order of insertion. 7 came first, but it was removed and stored anew after
    // 8, so it now stands behind it; the role update in place did not move anything.
    EXPECT_EQ(center->activeUserSessions().keys(), (QStringList{"8", "7", "0"}));
}
