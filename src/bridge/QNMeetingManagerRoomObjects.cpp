// Object-level room, participant, access-point and telephone operations of
// QNMeetingManager, and the user lookup: client values in, one engine call,
// client values out. Each writes its request line first.
#include "QNMeetingManager.h"

#include "platform/Log.h"
#include "records/VLConverter.h"
#include "util/StringBridge.h"

// Leaves the calling method with the given result when there is no engine. The result is a
// parameter because the methods return booleans, numbers and pointers. The do/while(0) makes the
// macro a single statement, so it takes a semicolon and fits under an if without braces. After it,
// mRoutine can be used without another test.
#define NK_REQUIRE_ROUTINE(noEngineResult)              \
    do {                                                \
        if (!mRoutine) {                                \
            LQSDK_LOG(QStringLiteral("mRoutine is nil")); \
            return noEngineResult;                      \
        }                                               \
    } while (0)

// The client's status number is turned into the engine's STATE before the call. Recording below
// uses the same converter, so both take the same set of numbers.
bool QNMeetingManager::setStatus(qint64 status) {
    LQSDK_LOG(QStringLiteral("status: %1").arg(status));
    NK_REQUIRE_ROUTINE(false);
    return RoomPublish(VLConverter::convertFromVLBroadcastStatus(status));
}

bool QNMeetingManager::setRoomLock(bool isLock) {
    LQSDK_LOG(QStringLiteral("isLock: %1").arg(int(isLock)));
    NK_REQUIRE_ROUTINE(false);
    return RoomLock(isLock);
}

// Writes no request line of its own; a line appears only when the engine is missing. The result is
// then 0.
uint32_t QNMeetingManager::broadcastRunningTime() {
    NK_REQUIRE_ROUTINE(0);
    return RoomPublishTime();
}

bool QNMeetingManager::setRecordingStatus(qint64 status) {
    LQSDK_LOG(QStringLiteral("status: %1").arg(status));
    NK_REQUIRE_ROUTINE(false);
    return RoomRecord(VLConverter::convertFromVLBroadcastStatus(status));
}

bool QNMeetingManager::setBroadcastInfo(const QString& key, qint64 value) {
    LQSDK_LOG(QStringLiteral("key: %1, value = %2").arg(key).arg(value));
    NK_REQUIRE_ROUTINE(false);
    return RoomSetData(stdString(key), value);
}

bool QNMeetingManager::activateUserMicrophone(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomOpenUserAudio(userID);
}

bool QNMeetingManager::inactivateUserMicrophone(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomCloseUserAudio(userID);
}

bool QNMeetingManager::activateUserCamera(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomOpenUserVideo(userID);
}

bool QNMeetingManager::inactivateUserCamera(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomCloseUserVideo(userID);
}

bool QNMeetingManager::ejectUser(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    // The user is looked up first, so an ID the engine does not know ends in false without an
    // eject request. The direct call is possible because the macro above has ruled out a null
    // mRoutine.
    if (!mRoutine->GetUserInfoByID(userID)) return false;
    return RoomEjectUser(userID, false);
}

bool QNMeetingManager::inviteWebUser(qint64 userID, bool toActivateMicrophone) {
    LQSDK_LOG(QStringLiteral("userID: %1, bOn : %2").arg(userID).arg(int(toActivateMicrophone)));
    NK_REQUIRE_ROUTINE(false);
    return RoomInvateUserAudio(userID, toActivateMicrophone);
}

bool QNMeetingManager::checkinCountDownFrom(qint32 number) {
    LQSDK_LOG(QStringLiteral("number: %1").arg(number));
    NK_REQUIRE_ROUTINE(false);
    return RoomRollcall(number);
}

bool QNMeetingManager::checkin() {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(false);
    return RoomRollcallAck();
}

bool QNMeetingManager::handUp(const QString& extraData) {
    LQSDK_LOG(QStringLiteral("extraData: %1").arg(extraData));
    NK_REQUIRE_ROUTINE(false);
    return RoomHandup(stdString(extraData));
}

bool QNMeetingManager::handDown() {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(false);
    return RoomHanddown();
}

bool QNMeetingManager::handAllDown() {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(false);
    return RoomHanddown(true);
}

// Going through RoomGrantHost and not straight to the engine is what also sends the room key that
// tells the other clients of the new host.
bool QNMeetingManager::changeRoomHostWithUserID(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userId: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomGrantHost(userID);
}

bool QNMeetingManager::changeRoomPresentorWithUserID(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userId: %1").arg(userID));
    NK_REQUIRE_ROUTINE(false);
    return RoomGrantPresentor(userID);
}

// Makes no user lookup, and uses the short RoomRename, so the engine receives empty user data
// along with the name. The overload below sends both.
bool QNMeetingManager::setNameWithUserID(qint64 userID, const QString& name) {
    LQSDK_LOG(QStringLiteral("userId: %1, newName : %2").arg(userID).arg(name));
    NK_REQUIRE_ROUTINE(false);
    return RoomRename(userID, stdString(name));
}

bool QNMeetingManager::setNameWithUserID(qint64 userID, const QString& name, const QString& strData) {
    // The user data carries my telephone number while a line is paired.
    LQSDK_LOG(QStringLiteral("userId: %1, newName : %2, strData : %3").arg(userID).arg(name, nk::log::mask(strData)));
    NK_REQUIRE_ROUTINE(false);
    // An unknown user gives false before anything is sent, which the overload without user data
    // does not check.
    if (!mRoutine->GetUserInfoByID(userID)) return false;
    return RoomRename(userID, stdString(name), stdString(strData));
}

bool QNMeetingManager::setStrUserDataWithUserID(qint64 userID, const QString& strData) {
    // The user data carries my telephone number while a line is paired.
    LQSDK_LOG(QStringLiteral("userId: %1, strData : %2").arg(userID).arg(nk::log::mask(strData)));
    // An ID of 0 is refused before the engine check, so it gets its own log line even when there
    // is no engine.
    if (userID == 0) {
        LQSDK_LOG(QStringLiteral("userId is nil"));
        return false;
    }
    NK_REQUIRE_ROUTINE(false);
    // The engine takes user data only together with a name in RoomRename, so the current name is
    // looked up and sent back unchanged. An unknown user has no name to send and ends in false.
    const UserInfo* user = mRoutine->GetUserInfoByID(userID);
    if (!user) return false;
    // The name is copied before the call: the record is the engine's.
    const std::string name = user->userName;
    // RoomRename passes the address of the name to the engine. With the local copy, that address
    // does not point into the record being changed.
    return RoomRename(userID, name, stdString(strData));
}

// Reads the engine's access points, converts them, logs them and hands them out. The list pointer
// may be null, in which case the log lines are still written. Without an engine the caller's list
// is left untouched.
bool QNMeetingManager::getIDCList(std::optional<QList<VLIDCInfo>>* list) {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(false);
    std::vector<IDCInfo> entries;
    // The engine's answer is kept for the return value only; the entries are converted and handed
    // out whether it is true or false.
    const bool listed = RoomIDCGetList(&entries);
    std::optional<QList<VLIDCInfo>> result;
    for (const IDCInfo& entry : entries) {
        // The list comes into being with the first entry, so no entries means an empty optional
        // and not an empty list. Callers must test the optional before they use it.
        if (!result) result.emplace();
        result->append(VLIDCInfo{platformString(entry.strID), platformString(entry.strName)});
    }
    // Two entries are logged as their descriptions in one pair of brackets, separated by a comma;
    // no entries are logged as (null).
    QString described = QStringLiteral("(null)");
    if (result) {
        QStringList parts;
        for (const VLIDCInfo& info : *result) parts << info.description();
        described = QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    const QString stars(52, QLatin1Char('*'));
    nk::log::write(stars);
    nk::log::write(QStringLiteral("QNMeetingManager ==== getIDCList ==== tempList = %1").arg(described));
    nk::log::write(stars);
    if (list) *list = result;
    return listed;
}

bool QNMeetingManager::getCurrentIDC(QString* idcID) {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(false);
    std::string current;
    const bool found = RoomIDCGetCurrent(&current);
    // The && binds tighter than the ?:, so the text is converted only if the call succeeded and
    // the ID is not empty; otherwise the caller gets a null QString. The return value follows the
    // call alone, so true with a null ID is possible.
    if (idcID) *idcID = found && !current.empty() ? platformString(current) : QString();
    return found;
}

bool QNMeetingManager::setCurrentIDC(const QString& idcID) {
    LQSDK_LOG(QStringLiteral("idcID = %1").arg(idcID));
    NK_REQUIRE_ROUTINE(false);
    return RoomIDCSetCurrent(stdString(idcID));
}

bool QNMeetingManager::callPhoneNumber(const QString& strNumber) {
    // Telephone numbers are masked before they reach the log; keep this in any line added here.
    LQSDK_LOG(QStringLiteral("strNumber : %1").arg(nk::log::mask(strNumber)));
    NK_REQUIRE_ROUTINE(false);
    // isEmpty() is true for a null QString as well as an empty one, so neither reaches the engine.
    // The check follows the engine check, so without an engine only that is logged.
    if (strNumber.isEmpty()) {
        LQSDK_LOG(QStringLiteral("strNumber is nil or length 0"));
        return false;
    }
    return RoomCallPhone(stdString(strNumber));
}

bool QNMeetingManager::cancelCallPhoneNumber(const QString& strNumber) {
    LQSDK_LOG(QStringLiteral("strNumber : %1").arg(nk::log::mask(strNumber)));
    NK_REQUIRE_ROUTINE(false);
    if (strNumber.isEmpty()) {
        LQSDK_LOG(QStringLiteral("strNumber is nil or length 0"));
        return false;
    }
    return RoomCancelCalling(stdString(strNumber));
}

std::shared_ptr<VLUserInfo> QNMeetingManager::getMyUserInfo() {
    LQSDK_LOG(QString());
    NK_REQUIRE_ROUTINE(nullptr);
    return VLConverter::convertFromUserInfo(GetMyUserInfo());
}

std::shared_ptr<VLUserInfo> QNMeetingManager::getUserInfoByID(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID : %1").arg(userID));
    NK_REQUIRE_ROUTINE(nullptr);
    const UserInfo* user = GetUserInfoByID(userID);
    // An unknown user gives a null pointer, not an empty record. Otherwise the client gets a
    // converted record in place of the engine's own.
    return user ? VLConverter::convertFromUserInfo(user) : nullptr;
}

bool QNMeetingManager::setPrivilegeFromXml(const QString& xmlStream) {
    LQSDK_LOG(QStringLiteral("xmlStream : %1").arg(xmlStream));
    // The other operations here need an engine that already exists; this one asks for it first, so
    // privileges can be set before anything else has created one. The check that follows still
    // covers the case where none was made. Since creation comes before the test for empty text, an
    // empty xmlStream returns false but may leave a new engine behind.
    createRoutineIfNeeded();
    NK_REQUIRE_ROUTINE(false);
    if (xmlStream.isEmpty()) {
        LQSDK_LOG(QStringLiteral("xmlStream is nil"));
        return false;
    }
    return InitPrvgFromXml(stdString(xmlStream));
}

#undef NK_REQUIRE_ROUTINE
