// Participant, role, telephone and raised-hand steps replayed from fixtures
// (fixtures/*.json): each step names an engine event as the dispatch hands it
// to the center, the dispatch and notification calls it must cause
// ("journal", in order), the engine requests ("engine", in order) and model
// values ("model"). After every step the center must be consistent.

#include "CenterTest.h"
#include "RecordingDispatch.h"
#include "records/QNContactHandUpItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Builds a participant record from a step's "user" object. An absent number key reads as 0, so an
// update that gives only an id and a name also carries role 0 and status 0; a step has to repeat
// what should stay. Name and data are set only when their key is present.
std::shared_ptr<VLUserInfo> userFrom(const QJsonObject& json) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(json.value(QLatin1String("id")).toInteger());
    if (json.contains(QLatin1String("name"))) info->setUserName(json.value(QLatin1String("name")).toString());
    info->setRole(json.value(QLatin1String("role")).toInteger());
    info->setStatus(quint32(json.value(QLatin1String("status")).toInteger()));
    info->setUserType(json.value(QLatin1String("type")).toInteger());
    if (json.contains(QLatin1String("data"))) info->setStrUserData(json.value(QLatin1String("data")).toString());
    info->setOrder(json.value(QLatin1String("order")).toInteger());
    return info;
}

// A missing key or a value that is no array gives an empty list, which lets a fixture leave out
// any list. Elements must be JSON strings: 5 without quotes would turn into an empty text.
QStringList texts(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray()) out << v.toString();
    return out;
}

QStringList quoted(const std::vector<std::string>& calls) {
    QStringList out;
    for (const std::string& c : calls) out << QString::fromStdString(c);
    return out;
}

// Renders a list as one quoted entry per line, so a mismatch shows up in gtest's output entry by
// entry and keeps the order visible. The inner QString copy is needed because replace() changes
// its string in place.
std::string shown(const QStringList& list) {
    QString out;
    for (const QString& s : list) out += QStringLiteral("\n  \"%1\",").arg(QString(s).replace('"', "\\\""));
    return out.toStdString();
}

}  // namespace

class CenterReplayTest : public CenterTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        // The dispatch keeps a pointer to the inherited journal and writes its calls there, so the
        // base fixture is set up first.
        dispatch = std::make_unique<RecordingDispatch>(&journal);
        engine();
    }
    // Reverse order of SetUp: the dispatch goes while the base fixture still stands.
    void TearDown() override {
        dispatch.reset();
        CenterTest::TearDown();
    }

    // Puts the center into its starting state before the first step. Number and bool keys that are
    // absent are still applied, as 0 or false, while the telephone number and the passwords are
    // touched only if present. Whatever these calls write to the journal is dropped, since
    // replay() clears it before each step.
    void applySetup(const QJsonObject& setup) {
        center->setMyUserID(setup.value(QLatin1String("me")).toInteger());
        if (setup.contains(QLatin1String("myTelphoneNumber")))
            center->setMyTelphoneNumber(setup.value(QLatin1String("myTelphoneNumber")).toString());
        center->setMyRecorderStatus(setup.value(QLatin1String("recorderStatus")).toInteger());
        center->setMyMicrophoneIsActivate(setup.value(QLatin1String("myMicrophoneIsActivate")).toBool());
        center->setActiveDesktopShareUserID(setup.value(QLatin1String("activeDesktopShareUserID")).toInteger());
        for (const QString& id : texts(setup.value(QLatin1String("activeVideoUserList"))))
            center->activeVideoUserList().insert(id, id);
        for (const QString& id : texts(setup.value(QLatin1String("activeLodVideoUserList"))))
            center->activeLodVideoUserList().insert(id, id);
        // The host password is the switch for both values: a "joinPassword" without a
        // "hostPassword" is ignored. One goes into the center's login dictionary, the other into
        // the shared credential store.
        if (setup.contains(QLatin1String("hostPassword"))) {
            center->loginInfoDictionary().insert(QStringLiteral("hPcode"), setup.value(QLatin1String("hostPassword")).toString());
            nk::CredentialStore::standard().setSecret(QStringLiteral("testLoginPassword"),
                                                      setup.value(QLatin1String("joinPassword")).toString());
        }
        for (const QString& number : texts(setup.value(QLatin1String("callTelphoneJoinNumber"))))
            center->callTelphoneJoinNumber().insert(number, QStringLiteral("NO"));
    }

    // Keeps the engine's table in step, as the engine knows every participant.
    void knowInEngine(const std::shared_ptr<VLUserInfo>& info) {
        // The subscript creates the entry for a new id and reuses it for a known one, so join and
        // update share this path. Role, status and order are not copied here, and a leave step
        // does not take the entry out again.
        UserInfo& known = engine()->users[info->userID()];
        known.userID = info->userID();
        known.userName = info->userName().toStdString();
        known.userData = info->strUserData().toStdString();
        known.userType = int32_t(info->userType());
    }

    // Turns a model name from a fixture into text for comparison. A bool passed through
    // QString::number reads "1" or "0", so fixtures must write 1 or 0 for it; a JSON true would
    // become "true" and never match.
    QString modelValue(const QString& name) {
        if (name == QLatin1String("currentRoleLecturerID")) return QString::number(center->currentRoleLecturerID());
        if (name == QLatin1String("currentRoleOrganizerID")) return QString::number(center->currentRoleOrganizerID());
        if (name == QLatin1String("myTelphoneID")) return QString::number(center->myTelphoneID());
        if (name == QLatin1String("myTelphoneIsActivate")) return QString::number(center->myTelphoneIsActivate());
        if (name == QLatin1String("myTelphoneNumber")) return center->myTelphoneNumber();
        if (name == QLatin1String("isAllMuteState")) return QString::number(center->isAllMuteState());
        if (name == QLatin1String("firstMuteAll")) return QString::number(center->firstMuteAll());
        if (name == QLatin1String("broadcastLocked")) return QString::number(center->broadcastLocked());
        if (name == QLatin1String("publicChat")) return QString::number(center->broadcastRoomEnablePublicChat());
        if (name == QLatin1String("privateChat")) return QString::number(center->broadcastRoomEnablePrivateChat());
        // Names with a prefix carry their argument after the colon, and mid() takes the prefix
        // length: 4 for "key:", 12 for "userPhoneID:", 9 for "userData:", 7 for "parent:". A
        // changed prefix needs its number changed too.
        if (name.startsWith(QLatin1String("key:"))) return center->broadcastKeyValues().value(name.mid(4), "none");
        if (name == QLatin1String("isMyUserIDIsHandUp")) return QString::number(center->isMyUserIDIsHandUp());
        if (name == QLatin1String("isHasUserHandUpInCurrentUserList"))
            return QString::number(center->isHasUserHandUpInCurrentUserList());
        // Keys are joined in the container's own order, so the expected text checks the order as
        // well as the members.
        if (name == QLatin1String("activeUserList")) return center->activeUserList().keys().join(',');
        if (name == QLatin1String("sessions")) return center->activeUserSessions().keys().join(',');
        // Each hand reads as id:extra in list order, for example "7:again,9:x"; with no hand
        // raised the text is empty.
        if (name == QLatin1String("hands")) {
            QStringList out;
            for (const auto& item : center->activeHandUpUserList())
                out << QStringLiteral("%1:%2").arg(item->userID()).arg(item->userExtraData());
            return out.join(',');
        }
        // "none" tells a participant without a session from one whose phone id is 0.
        if (name.startsWith(QLatin1String("userPhoneID:"))) {
            auto session = center->getUserSessionByID(name.mid(12).toLongLong());
            return session ? QString::number(session->userPhoneID()) : QStringLiteral("none");
        }
        // Here "none" covers two cases: no session, and a session that has no record yet.
        if (name.startsWith(QLatin1String("userData:"))) {
            auto session = center->getUserSessionByID(name.mid(9).toLongLong());
            return session && session->userInfo() ? session->userInfo()->strUserData() : QStringLiteral("none");
        }
        if (name.startsWith(QLatin1String("parent:")))
            return QString::number(center->getTelPhoneParentUserID(name.mid(7).toLongLong()));
        // FAIL() contains a return without a value and would not compile in a function returning
        // QString, so the failure is added and an empty text returned.
        ADD_FAILURE() << "unknown model value " << name.toStdString();
        return QString();
    }

    void runStep(const QJsonObject& step) {
        const QString what = step.value(QLatin1String("do")).toString();
        const QJsonObject user = step.value(QLatin1String("user")).toObject();
        // The engine's table is filled before the event is delivered, so that a center asking the
        // engine while it handles the event finds the participant.
        if (what == QLatin1String("join")) {
            auto info = userFrom(user);
            knowInEngine(info);
            center->broadcastManagerDidReceiveOtherUser(info);
        } else if (what == QLatin1String("update")) {
            auto info = userFrom(user);
            knowInEngine(info);
            center->broadcastManagerDidUpdateUserInfo(info, step.value(QLatin1String("flag")).toInteger());
        } else if (what == QLatin1String("leave")) {
            center->broadcastManagerDidLoseOtherUser(step.value(QLatin1String("id")).toInteger());
        } else if (what == QLatin1String("handup")) {
            center->broadcastManagerHandUpUser(step.value(QLatin1String("id")).toInteger(),
                                               step.value(QLatin1String("extra")).toString());
        } else if (what == QLatin1String("handdown")) {
            center->broadcastManagerHandDownUser(step.value(QLatin1String("id")).toInteger());
        } else if (what == QLatin1String("list")) {
            // The returned list is written to the journal as one entry, so its content and order
            // are checked by the step's "journal" key.
            journal.add(QStringLiteral("list(%1)").arg(center->getCurrentUserListArray().join(',')));
        } else if (what == QLatin1String("roomKey")) {
            // This is the only branch that turns the event loop; work queued during another kind
            // of step is not run by that step's branch.
            center->broadcastManagerDidReceiveBroadcastInfoKey(step.value(QLatin1String("key")).toString(),
                                                               step.value(QLatin1String("value")).toInteger());
            // The banners are queued: they show once the event has been handled.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        } else if (what == QLatin1String("setTelphoneNumber")) {
            center->setMyTelphoneNumber(step.value(QLatin1String("number")).toString());
        } else {
            // Leaves runStep() only. The replay carries on with this step's checks and the steps
            // after it.
            FAIL() << "unknown step " << what.toStdString();
        }
    }

    // Runs one fixture from start to end on a single center: state carries over from step to step,
    // so steps cannot be reordered or removed on their own.
    void replay(const QString& name) {
        QFile file(QStringLiteral(CENTER_FIXTURES "/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // Malformed JSON parses to a null document, whose object is empty, so this also catches
        // syntax errors.
        ASSERT_FALSE(root.isEmpty()) << "unreadable fixture " << name.toStdString();
        applySetup(root.value(QLatin1String("setup")).toObject());
        int index = 0;
        for (const QJsonValue& value : root.value(QLatin1String("steps")).toArray()) {
            const QJsonObject step = value.toObject();
            const std::string label = name.toStdString() + " step " + std::to_string(index++) + " (" +
                                      step.value(QLatin1String("note")).toString().toStdString() + ")";
            // Both records are emptied for each step, so a step is measured only against what it
            // caused itself.
            journal.clear();
            engine()->calls.clear();
            runStep(step);
            // Leaving the key out means the calls are not checked, while an empty array demands
            // that there were none. The "engine" key works the same way.
            if (step.contains(QLatin1String("journal"))) {
                const QStringList expected = texts(step.value(QLatin1String("journal")));
                EXPECT_EQ(shown(journal.entries()), shown(expected)) << label;
            }
            if (step.contains(QLatin1String("engine"))) {
                const QStringList expected = texts(step.value(QLatin1String("engine")));
                EXPECT_EQ(shown(quoted(requests())), shown(expected)) << label;
            }
            const QJsonObject model = step.value(QLatin1String("model")).toObject();
            // Going through QVariant lets a fixture write 5 or "5" for the same expected value.
            for (auto it = model.begin(); it != model.end(); ++it)
                EXPECT_EQ(modelValue(it.key()), it.value().toVariant().toString()) << label << " " << it.key().toStdString();
            // An empty text means consistent; otherwise the returned text appears in the failure.
            // This runs even for steps that expect nothing else.
            EXPECT_EQ(center->checkConsistency(), QString()) << label;
        }
    }

    std::unique_ptr<RecordingDispatch> dispatch;
};

TEST_P(CenterReplayTest, StepsCauseTheirNotificationsAndRequests) { replay(QString::fromLatin1(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Fixtures, CenterReplayTest,
                         ::testing::Values("participants.json", "roles.json", "telephone.json", "hands.json",
                                           "roomkeys.json", "roomkeys_host.json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the dot: "roomkeys_host.json" gives "roomkeys_host".
                             // What stands before the first dot must be unique among the fixtures.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
