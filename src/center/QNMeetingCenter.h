#pragma once
// The one model of the meeting in progress: my user and devices, roles,
// participant sessions, live video and desktop users, documents, raised
// hands, room key/values, the login answer and my work status. Every pane
// reads it and sends its requests through it; the event dispatch applies the
// engine's events to it.
//
// Main thread only: created, read and written there, no lock. The event
// dispatch's immediate writes, made "on the calling thread" of an engine
// event, are main-thread writes too: every engine event comes from inside
// the bridge's heartbeat (VlHeartBeat), which the main thread runs. Containers are
// handed out by reference and the reset empties them in place, so a
// reference taken earlier sees them empty afterwards. Calls into the layers
// above go through the interfaces of this folder (MeetingDispatchCalls,
// CameraEngineCalls, ...), installed at start-up.

#include "records/MeetingCenterQueries.h"
#include "bridge/VLConnectInfo.h"
#include "util/IdKeyedMap.h"
#include "util/InsertionOrderedMap.h"
#include "platform/Clock.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>
#include <memory>

class MeetingDispatchCalls;
class QNContactHandUpItem;
class QNDispatchQueue;
class QNHandUpInfo;
class QNMeetingManager;
class QNUserSession;
class ToolbarItemCalls;
class VLUserInfo;

class QNMeetingCenter final : public MeetingCenterQueries {
public:
    // Bits of myWorkStatus.
    enum : qint64 {
        kWorkConnected = 0x1,
        kWorkJoined = 0x2,
        kWorkLeft = 0x4,
        kWorkMeetingEnded = 0x20,
    };
    // Bits of recordingStatus.
    enum : qint64 { kRecording = 0x1, kRecordingPaused = 0x2 };
    // Bits of lodVideoStatus.
    enum : qint64 { kLodPlaying = 0x2, kLodPaused = 0x4 };

    // Keyed by the user id; my own session is watched, so my role is read
    // without a lookup.
    using Sessions = nk::IdKeyedMap<std::shared_ptr<QNUserSession>>;
    using IdTexts = nk::InsertionOrderedMap<QString>;
    using TextMap = QMap<QString, QString>;
    using HandUpItems = QList<std::shared_ptr<QNContactHandUpItem>>;

    // Created on the first call (on the main thread); lives to the end.
    static QNMeetingCenter* sharedInstance();
    // Tests: forgets the instance (uninstalling its queries), so that the
    // next sharedInstance() starts afresh on the current engine bridge.
    static void resetForTests();

    QNMeetingCenter(const QNMeetingCenter&) = delete;
    QNMeetingCenter& operator=(const QNMeetingCenter&) = delete;

    // ---- Life cycle and forwarders ----------------------------------------

    // The reset after a connect, a self-leave or the watchdog's forced end.
    void cleanAllParlonInfoWhenLeaveSelf();
    // Stops the camera preview when it runs.
    void cleanAllParlonInstanceWhenLeaveSelf();
    void cleanAllParlonChatWhenLeaveSelf();
    // Forwards to the event dispatch; null clears the bridge's delegates.
    void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate);
    // The dispatch's self-leave callback with broadcastManager and `reason`,
    // as the bridge calls it when the engine reports the leave.
    void callBroadcastManagerSelfLeave(qint64 reason);
    void uninstallLeaveTestTimer();

    // ---- Settings defaults and video sizes (QNMeetingCenterDefaults.cpp) ---

    // A null QVariant for an empty key or a missing value.
    static QVariant userDefaults(const QString& key);
    // Writes only when nothing is stored under the key.
    static void checkDefaults(const QString& key, const QVariant& value);
    static void resetDefaults(const QString& key, const QVariant& value);
    static void removeDefaults(const QString& key);
    void checkDefaultsVideoAttributesSetting();
    void fixVideoPixelSizeEnableMode();
    void checkDefaultsVideoCurrentCameraSetting();
    void checkExtraInitVideoAttributesSetting();
    void fixExtraInitVideoAttributesSetting();
    void fixExtraInitVideoAttributesSettingNoZero();

    // ---- Sessions and roles (QNMeetingCenterSessions.cpp) -----------------

    std::shared_ptr<QNUserSession> getUserSessionByID(qint64 userID) const override;
    std::shared_ptr<QNUserSession> insertOrUpdateUserSessionByInfo(const std::shared_ptr<VLUserInfo>& info);
    std::shared_ptr<QNUserSession> insertUserSessionByID(qint64 userID);
    std::shared_ptr<QNUserSession> removeUserSessionByID(qint64 userID);
    qint64 getUserRoleByID(qint64 userID) const;
    qint64 getUserRoleByMySelf() const;
    bool isUserRoleOrganizerByID(qint64 userID) const;
    bool isMyUserRoleOrganizer() const override;
    bool isUserRoleLecturerByID(qint64 userID) const;
    bool isMyUserRoleLecturer() const override;
    // The last join that was a rejoin: its count (0 before any), its time on
    // nk::Clock, and whether it went into a new meeting (the service lost
    // the one before; my roles there come back only as it restates them).
    struct Rejoin {
        quint64 number = 0;
        qint64 atMs = 0;
        bool newMeeting = false;
    };
    const Rejoin& lastRejoin() const { return m_lastRejoin; }
    // The first participant on the presence list, in joining order, holding
    // the role; 0 for none.
    qint64 getCurrentUserRoleOrganizer() const;
    qint64 getCurrentUserRoleLecturer() const;
    // Whether the password of my last join is the meeting's host password.
    bool isMyUserOrganizerLoginPassword() const;

    // ---- Recording and device requests (QNMeetingCenterDevices.cpp) -------

    void broadcastManagerDidSetRecordingStatus(qint64 status);
    void openUserCamera(qint64 userID);
    void closeUserCamera(qint64 userID);
    // The engine's answer; false for the id 0, which asks nothing.
    bool openUserMicrophone(qint64 userID);
    bool closeUserMicrophone(qint64 userID);
    static QString stringForLongLong(qint64 value);
    static qint64 longlongForString(const QVariant& object);

    // ---- Connection, join and self-leave (QNMeetingCenterConnection.cpp) ---

    void didReceiveBroadcastConnectResult(quint64 result);
    // `failover` as the engine reports it: 0 a first join, 1 a rejoin with
    // my place kept, 2 a rejoin into a new meeting.
    void didReceiveBroadcastJoinResult(qint64 result, qint64 selfUserID, qint64 failover);
    // Logs in once more with the name and password of the last join and
    // leaves the meeting when the service refuses me.
    void checkMeetingCanJoinSuccess(bool rootServerRebooted);
    void broadcastManagerWillStartReconnect();
    void didReceiveSelfLeaveBroadcastFor(qint64 reason);
    bool connectBroadcastWithConnectLaunchCode(const QString& launchCode);
    // Connects with testConnectInfo1's record, whatever it is given.
    bool connectBroadcastWithConnectInfo(const VLConnectInfo* ignored);
    // Records of the local meeting service's demo meeting.
    static VLConnectInfo testConnectInfo();
    static VLConnectInfo testConnectInfo1();
    static VLConnectInfo testConnectInfo2();

    // ---- Leave sequence and watchdog (QNMeetingCenterLeave.cpp) ----------

    // Closes my devices and sharing, marks me leaving and starts the
    // watchdog; always true.
    bool leaveAndShouldTerminateBroadcast(bool terminate);
    void installLeaveTestTimer(bool terminate);
    // One watchdog tick.
    void testLeaveTestTimerFunc();
    // Tests: the watchdog's tick period (500 ms).
    void setLeaveTestTimerIntervalForTests(int milliseconds) { m_leaveTestTimerInterval = milliseconds; }

    // ---- State banners (QNMeetingCenterBanners.cpp) -----------------------

    QString reachabilityStringInfo() const;
    // False, with a warning banner, while the meeting server is unreachable.
    bool checkIsInternetConnectionReachability();
    // The same without a banner.
    bool checkIsInternetConnectionReachabilityQuietly() const;
    bool isInternetConnectionReachability() const;
    QString UIAppAllMuteStateStringInfo() const;
    // False, with a banner, while mute-all is on.
    bool checkIsUIAppDelegateIsNotAllMuteState();
    bool checkIsUIAppDelegateIsNotAllMuteStateQuietly() const;
    QString UIAppLodAllMuteStateStringInfo() const;
    // False, with a banner, while a shared media file plays.
    bool checkIsUIAppDelegateIsLodPlayAllMuteState();
    // The plain fading banner of the main meeting window, queued.
    void showMainViewDismissAlert(const QString& text);

    // ---- Participant join, leave and update (QNMeetingCenterParticipants.cpp)

    void broadcastManagerDidReceiveOtherUser(const std::shared_ptr<VLUserInfo>& info);
    void broadcastManagerDidLoseOtherUser(qint64 userID);
    void broadcastManagerDidUpdateUserInfo(const std::shared_ptr<VLUserInfo>& info, qint64 updateFlag);
    void fixDisplayUserSessionStatusByUserID(qint64 userID);
    void doUpdateMyTelephone(const std::shared_ptr<VLUserInfo>& info, const std::shared_ptr<QNUserSession>& snapshot);

    // ---- Presenter, host and pin order (QNMeetingCenterRoles.cpp) ---------

    void doUpdateNewUserInfo(const std::shared_ptr<VLUserInfo>& info, const std::shared_ptr<QNUserSession>& snapshot);
    void doUpdateNewLecturer(qint64 newLecturerID, qint64 oldLecturerID);
    void doUpdateNewOrganizer(qint64 newOrganizerID, qint64 oldOrganizerID);
    // The name as role banners show it: 15 or more characters are cut to 15
    // and "..." (a surrogate pair is never split).
    static QString bannerDisplayName(const QString& name);

    // ---- Telephone participants (QNMeetingCenterTelephone.cpp) ------------

    bool equalStrUserDataByUserID(qint64 webUserID, qint64 telephoneUserID) const;
    qint64 getTelPhoneParentUserID(qint64 telephoneUserID) const;
    // The id texts the participants and chat-target lists show; refreshes the
    // stored pairing and drops presence entries without a session.
    QStringList getCurrentUserListArray();
    void receiveOtherUserIsMyTelphoneUser(const std::shared_ptr<VLUserInfo>& info);
    void loseOtherUserIsMyTelphoneUser(qint64 userID);
    void receiveOtherUserIsOneTelphoneUser(const std::shared_ptr<VLUserInfo>& info);
    void loseOtherUserIsOneTelphoneUser(qint64 userID);
    void checkMyMicrophoneOrTelphoneState();

    // ---- Raised hands (QNMeetingCenterHands.cpp) -------------------------

    void broadcastManagerHandUpUser(qint64 userID, const QString& extraData);
    void broadcastManagerHandDownUser(qint64 userID);
    void fixHandUpUserSessionStatusByUserID(qint64 userID);
    bool isHasUserHandUpInCurrentUserList() const;

    // ---- Room key/values and chat permission (QNMeetingCenterRoomKeys.cpp)

    void broadcastManagerDidReceiveBroadcastInfoKey(const QString& key, qint64 value);
    // The same, with the value's decimal text made once by the caller (the
    // text the table keeps and the notification carries).
    void broadcastManagerDidReceiveBroadcastInfoKey(const QString& key, qint64 value, const QString& valueText);
    // A chat key never delivered counts as allowed.
    bool broadcastRoomEnablePublicChat() const;
    bool broadcastRoomEnablePrivateChat() const;
    void sendUserVideoActiveKeyByUserID(qint64 userID);

    // ---- Host actions (QNMeetingCenterHostActions.cpp) --------------------

    bool isCanChangeUserRoleLecturerByID(qint64 userID) const;
    // The presenter toggle; the engine's answer, false when nothing was asked.
    bool lectureTouchUpInsideByUserID(qint64 userID);
    // Ejects the participant's paired line first.
    bool ejectUserTouchUpInsideByUserID(qint64 userID);
    // Opens or closes one participant's audio; the engine's answer to the
    // last microphone request, false when none was made.
    bool managerUserAudioTouchUpInside(bool open, qint64 userID);
    // Closes everybody's audio but the presenters' and hosts'; false does nothing.
    bool managerMuteAllUserAndTelPhoneAudio(bool mute);

    // Empty when the model is sound; otherwise what is wrong, for tests.
    QString checkConsistency() const;

    // ---- Fields -----------------------------------------------------------

    QString serverIP() const { return m_serverIP; }
    void setServerIP(const QString& value) { m_serverIP = value; }
    QString serverPort() const { return m_serverPort; }
    void setServerPort(const QString& value) { m_serverPort = value; }

    bool moduleInitChat() const { return m_moduleInitChat; }
    void setModuleInitChat(bool value) { m_moduleInitChat = value; }
    bool moduleInitAudio() const { return m_moduleInitAudio; }
    void setModuleInitAudio(bool value) { m_moduleInitAudio = value; }
    bool moduleInitVideo() const { return m_moduleInitVideo; }
    void setModuleInitVideo(bool value) { m_moduleInitVideo = value; }
    bool moduleInitMedia() const { return m_moduleInitMedia; }
    void setModuleInitMedia(bool value) { m_moduleInitMedia = value; }
    bool moduleInitASStream() const { return m_moduleInitASStream; }
    void setModuleInitASStream(bool value) { m_moduleInitASStream = value; }
    bool moduleInitDocument() const { return m_moduleInitDocument; }
    void setModuleInitDocument(bool value) { m_moduleInitDocument = value; }
    bool moduleInitQuestion() const { return m_moduleInitQuestion; }
    void setModuleInitQuestion(bool value) { m_moduleInitQuestion = value; }
    bool moduleInitInvestigation() const { return m_moduleInitInvestigation; }
    void setModuleInitInvestigation(bool value) { m_moduleInitInvestigation = value; }

    // The reachability monitor's flags, not stored here.
    bool isMeetingReach() const;
    void setIsMeetingReach(bool value);
    bool isLocalWiFiReach() const;
    void setIsLocalWiFiReach(bool value);
    bool isInternetConnectionReach() const;
    void setIsInternetConnectionReach(bool value);

    quint8 networkStatus() const { return m_networkStatus; }
    void setNetworkStatus(quint8 value) { m_networkStatus = value; }
    quint32 lastBytesBpsSend() const { return m_lastBytesBpsSend; }
    void setLastBytesBpsSend(quint32 value) { m_lastBytesBpsSend = value; }
    quint32 lastBytesBpsRecv() const { return m_lastBytesBpsRecv; }
    void setLastBytesBpsRecv(quint32 value) { m_lastBytesBpsRecv = value; }

    bool isCallLeaved() const { return m_isCallLeaved; }
    void setIsCallLeaved(bool value) { m_isCallLeaved = value; }
    bool leaveBoolTerminated() const { return m_leaveBoolTerminated; }
    void setLeaveBoolTerminated(bool value) { m_leaveBoolTerminated = value; }
    // The watchdog's pending tick (owned), or null.
    const nk::ClockTimer& leaveTestTimer() const { return m_leaveTestTimer; }
    qint64 leaveTestTimerCount() const { return m_leaveTestTimerCount; }
    void setLeaveTestTimerCount(qint64 value) { m_leaveTestTimerCount = value; }
    bool cancelLogin() const { return m_cancelLogin; }
    void setCancelLogin(bool value) { m_cancelLogin = value; }

    QNMeetingManager* broadcastManager() const { return m_broadcastManager; }
    void setBroadcastManager(QNMeetingManager* value) { m_broadcastManager = value; }

    QString meetingName() const { return m_meetingName; }
    void setMeetingName(const QString& value) { m_meetingName = value; }
    // The host password of the login answer; never logged.
    QString meetingHPcode() const { return m_meetingHPcode; }
    void setMeetingHPcode(const QString& value) { m_meetingHPcode = value; }
    QString meetingGPcode() const { return m_meetingGPcode; }
    void setMeetingGPcode(const QString& value) { m_meetingGPcode = value; }
    QString meetingShortUrl() const { return m_meetingShortUrl; }
    void setMeetingShortUrl(const QString& value) { m_meetingShortUrl = value; }
    QString meetingJoinWebUrl() const { return m_meetingJoinWebUrl; }
    void setMeetingJoinWebUrl(const QString& value) { m_meetingJoinWebUrl = value; }
    QVariantMap& loginInfoDictionary() { return m_loginInfoDictionary; }
    const QVariantMap& loginInfoDictionary() const { return m_loginInfoDictionary; }
    void setLoginInfoDictionary(const QVariantMap& value) { m_loginInfoDictionary = value; }

    qint64 myWorkStatus() const { return m_myWorkStatus; }
    void setMyWorkStatus(qint64 value) { m_myWorkStatus = value; }
    qint64 myRoomStatus() const { return m_myRoomStatus; }
    void setMyRoomStatus(qint64 value) { m_myRoomStatus = value; }
    std::shared_ptr<VLConnectInfo> connectInfo() const { return m_connectInfo; }
    void setConnectInfo(std::shared_ptr<VLConnectInfo> value) { m_connectInfo = std::move(value); }

    quint8 broadcastLocked() const { return m_broadcastLocked; }
    void setBroadcastLocked(quint8 value) { m_broadcastLocked = value; }
    qint64 broadcastStatus() const { return m_broadcastStatus; }
    void setBroadcastStatus(qint64 value) { m_broadcastStatus = value; }
    // Room key to the value's decimal text.
    TextMap& broadcastKeyValues() { return m_broadcastKeyValues; }
    const TextMap& broadcastKeyValues() const { return m_broadcastKeyValues; }

    qint64 myUserID() const override { return m_myUserID; }
    void setMyUserID(qint64 value) {
        m_myUserID = value;
        m_activeUserSessions.watch(value);
    }
    QString fixUserName() const { return m_fixUserName; }
    void setFixUserName(const QString& value) { m_fixUserName = value; }
    // The name of the quick login that let me into this meeting: the name
    // the meeting service admitted me under, which a rename leaves as it
    // was. A later login that must speak for me (the host claim) logs in
    // under it.
    QString joinedUserName() const { return m_joinedUserName; }
    void setJoinedUserName(const QString& value) { m_joinedUserName = value; }
    qint64 currentRoleLecturerID() const { return m_currentRoleLecturerID; }
    void setCurrentRoleLecturerID(qint64 value) { m_currentRoleLecturerID = value; }
    qint64 currentRoleOrganizerID() const { return m_currentRoleOrganizerID; }
    void setCurrentRoleOrganizerID(qint64 value) { m_currentRoleOrganizerID = value; }
    // Id text to id text of every participant who has joined, in joining order.
    IdTexts& activeUserList() { return m_activeUserList; }
    const IdTexts& activeUserList() const { return m_activeUserList; }
    // Id text to session of every known participant, myself included.
    Sessions& activeUserSessions() { return m_activeUserSessions; }
    const Sessions& activeUserSessions() const { return m_activeUserSessions; }

    bool firstMuteAll() const { return m_firstMuteAll; }
    void setFirstMuteAll(bool value) { m_firstMuteAll = value; }
    bool isAllMuteState() const { return m_isAllMuteState; }
    void setIsAllMuteState(bool value) { m_isAllMuteState = value; }
    bool firstAudioSelect() const { return m_firstAudioSelect; }
    void setFirstAudioSelect(bool value) { m_firstAudioSelect = value; }

    bool myMicrophoneIsHas() const { return m_myMicrophoneIsHas; }
    void setMyMicrophoneIsHas(bool value) { m_myMicrophoneIsHas = value; }
    bool myMicrophoneIsActivate() const { return m_myMicrophoneIsActivate; }
    void setMyMicrophoneIsActivate(bool value) { m_myMicrophoneIsActivate = value; }
    qint64 myMicrophoneVolume() const { return m_myMicrophoneVolume; }
    void setMyMicrophoneVolume(qint64 value) { m_myMicrophoneVolume = value; }
    bool mySpeakerIsHas() const { return m_mySpeakerIsHas; }
    void setMySpeakerIsHas(bool value) { m_mySpeakerIsHas = value; }
    bool mySpeakerIsActivate() const { return m_mySpeakerIsActivate; }
    void setMySpeakerIsActivate(bool value) { m_mySpeakerIsActivate = value; }
    qint64 mySpeakerVolume() const { return m_mySpeakerVolume; }
    void setMySpeakerVolume(qint64 value) { m_mySpeakerVolume = value; }
    qint64 mySpeakerWaveValue() const { return m_mySpeakerWaveValue; }
    void setMySpeakerWaveValue(qint64 value) { m_mySpeakerWaveValue = value; }

    bool myPhoneServiceAvailable() const { return m_myPhoneServiceAvailable; }
    void setMyPhoneServiceAvailable(bool value) { m_myPhoneServiceAvailable = value; }
    bool myTelphoneIsHas() const { return m_myTelphoneIsHas; }
    void setMyTelphoneIsHas(bool value) { m_myTelphoneIsHas = value; }
    bool myTelphoneIsActivate() const { return m_myTelphoneIsActivate; }
    void setMyTelphoneIsActivate(bool value) { m_myTelphoneIsActivate = value; }
    qint64 myTelphoneVolume() const { return m_myTelphoneVolume; }
    void setMyTelphoneVolume(qint64 value) { m_myTelphoneVolume = value; }
    qint64 myTelphoneID() const { return m_myTelphoneID; }
    void setMyTelphoneID(qint64 value) { m_myTelphoneID = value; }
    // Null when none.
    QString myTelphoneNumber() const { return m_myTelphoneNumber; }
    void setMyTelphoneNumber(const QString& value) { m_myTelphoneNumber = value; }
    // Invited numbers (decimal text of the number read as an integer) whose
    // participant has not joined yet, to "NO".
    TextMap& callTelphoneJoinNumber() { return m_callTelphoneJoinNumber; }
    const TextMap& callTelphoneJoinNumber() const { return m_callTelphoneJoinNumber; }

    bool myWorkIsRecorder() const { return m_myWorkIsRecorder; }
    void setMyWorkIsRecorder(bool value) { m_myWorkIsRecorder = value; }
    qint64 recordingStatus() const { return m_recordingStatus; }
    void setRecordingStatus(qint64 value) { m_recordingStatus = value; }
    qint64 myRecorderStatus() const { return m_myRecorderStatus; }
    void setMyRecorderStatus(qint64 value) { m_myRecorderStatus = value; }
    quint64 myWorkRecorderDuration() const { return m_myWorkRecorderDuration; }
    void setMyWorkRecorderDuration(quint64 value) { m_myWorkRecorderDuration = value; }

    bool myCameraIsHas() const { return m_myCameraIsHas; }
    void setMyCameraIsHas(bool value) { m_myCameraIsHas = value; }
    bool myCameraIsActivate() const { return m_myCameraIsActivate; }
    void setMyCameraIsActivate(bool value) { m_myCameraIsActivate = value; }

    qint64 lodVideoStatus() const { return m_lodVideoStatus; }
    void setLodVideoStatus(qint64 value) { m_lodVideoStatus = value; }
    qint64 activeVideoUserID() const { return m_activeVideoUserID; }
    void setActiveVideoUserID(qint64 value) { m_activeVideoUserID = value; }
    qint64 activeLodVideoUserID() const { return m_activeLodVideoUserID; }
    void setActiveLodVideoUserID(qint64 value) { m_activeLodVideoUserID = value; }
    qint64 activeDesktopShareUserID() const { return m_activeDesktopShareUserID; }
    void setActiveDesktopShareUserID(qint64 value) { m_activeDesktopShareUserID = value; }
    // Id texts (to themselves) of the users whose camera video joined.
    TextMap& activeVideoUserList() { return m_activeVideoUserList; }
    const TextMap& activeVideoUserList() const { return m_activeVideoUserList; }
    // Id texts of the video users whose stream is a shared media file.
    TextMap& activeLodVideoUserList() { return m_activeLodVideoUserList; }
    const TextMap& activeLodVideoUserList() const { return m_activeLodVideoUserList; }

    QVariantList& openedDocumentArray() { return m_openedDocumentArray; }
    // File name to local path of my uploads in this meeting.
    TextMap& selectDocumentNameMap() { return m_selectDocumentNameMap; }
    const TextMap& selectDocumentNameMap() const { return m_selectDocumentNameMap; }
    // Names of my cancelled uploads.
    TextMap& deleteDocumentNameMap() { return m_deleteDocumentNameMap; }
    const TextMap& deleteDocumentNameMap() const { return m_deleteDocumentNameMap; }

    bool isChattingEnabled() const { return m_isChattingEnabled; }
    void setIsChattingEnabled(bool value) { m_isChattingEnabled = value; }
    QVariantList& chatMessagePublic() { return m_chatMessagePublic; }
    QVariantList& chatMessagePrivate() { return m_chatMessagePrivate; }
    QVariantList& chatMessagePanelist() { return m_chatMessagePanelist; }

    bool isMyUserIDIsHandUp() const { return m_isMyUserIDIsHandUp; }
    void setIsMyUserIDIsHandUp(bool value) { m_isMyUserIDIsHandUp = value; }
    // Raised hands in the order raised.
    HandUpItems& activeHandUpUserList() { return m_activeHandUpUserList; }
    const HandUpItems& activeHandUpUserList() const { return m_activeHandUpUserList; }
    // Id text to the raise record.
    QMap<QString, std::shared_ptr<QNHandUpInfo>>& handUpInfoDictionary() { return m_handUpInfoDictionary; }
    const QMap<QString, std::shared_ptr<QNHandUpInfo>>& handUpInfoDictionary() const {
        return m_handUpInfoDictionary;
    }
    // Id text to the item of activeHandUpUserList.
    QMap<QString, std::shared_ptr<QNContactHandUpItem>>& activeHandUpUserSessions() {
        return m_activeHandUpUserSessions;
    }
    const QMap<QString, std::shared_ptr<QNContactHandUpItem>>& activeHandUpUserSessions() const {
        return m_activeHandUpUserSessions;
    }

    // The event dispatch's queues, not stored here; null without a dispatch.
    QNDispatchQueue* delegateQueue() const;
    QNDispatchQueue* dispatchQueue() const;

private:
    QNMeetingCenter();
    ~QNMeetingCenter() override;

    void initParlonInfoWhenSharedInstance();
    // Stops the pending-request timers of every session in the table.
    void stopSessionTimers();
    // What ends a meeting on this client: the engine delegates cleared, the
    // reset, keep-awake off, the camera preview stopped and
    // "notification.clearmyself.broadcast.leave" posted. Runs once per
    // meeting, however many leave paths reach it.
    void cleanUpAfterLeave();
    // Closes again what of mine is open (the leave start and ticks 1 to 5).
    void closeMyDevices();
    void stopMyDesktopShare(bool stopCaptureWithoutStrip);
    enum class ToolbarItem { Audio, HandUp };
    // The item of the main window's left toolbar, or null.
    static ToolbarItemCalls* toolbarItem(ToolbarItem which);
    // `text` in the item's information popover, arrow to the right.
    static void showToolbarMessage(ToolbarItem which, const QString& text);
    // The role-change banner (B1 to B3).
    void showRoleBanner(const QString& format, const std::shared_ptr<VLUserInfo>& info);
    // Removes the participant from the three raised-hand tables, posting
    // "broadcastManager:handDownUser" when it was listed.
    void removeRaisedHand(qint64 userID);
    // The "mute.all" reaction; `heldRole` is whether I was presenter or host
    // when the pair arrived.
    void applyMuteAll(bool on, bool firstSight, bool heldRole);
    bool isMyTelephoneNumber(qint64 userID, const QString& name, bool compareName) const;
    // The size ladder for a maximum of `maxWidth` by `maxHeight`, written to
    // the two keys.
    static void writeStandardSize(qint32 maxWidth, qint32 maxHeight, const char* widthKey, const char* heightKey);

    QString m_serverIP;
    QString m_serverPort;
    bool m_moduleInitChat = false;
    bool m_moduleInitAudio = false;
    bool m_moduleInitVideo = false;
    bool m_moduleInitMedia = false;
    bool m_moduleInitASStream = false;
    bool m_moduleInitDocument = false;
    bool m_moduleInitQuestion = false;
    bool m_moduleInitInvestigation = false;
    quint8 m_networkStatus = 0;
    quint32 m_lastBytesBpsSend = 0;
    quint32 m_lastBytesBpsRecv = 0;
    bool m_isCallLeaved = false;
    bool m_leaveBoolTerminated = false;
    nk::ClockTimer m_leaveTestTimer;
    qint64 m_leaveTestTimerCount = 0;
    int m_leaveTestTimerInterval = 500;
    bool m_leaveCleanedUp = false;
    // Between the engine's reconnect notice and the join that follows it.
    bool m_isReconnecting = false;
    // The last join result was a rejoin (the engine back after a lost link):
    // my devices stay as they were, whatever the join burst says of my role.
    bool m_isRejoin = false;
    Rejoin m_lastRejoin;
    bool m_cancelLogin = false;
    QNMeetingManager* m_broadcastManager = nullptr;
    QString m_meetingName;
    QString m_meetingHPcode;
    QString m_meetingGPcode;
    QString m_meetingShortUrl;
    QString m_meetingJoinWebUrl;
    QVariantMap m_loginInfoDictionary;
    qint64 m_myWorkStatus = 0;
    qint64 m_myRoomStatus = 0;
    std::shared_ptr<VLConnectInfo> m_connectInfo;
    quint8 m_broadcastLocked = 0;
    qint64 m_broadcastStatus = 0;
    TextMap m_broadcastKeyValues;
    qint64 m_myUserID = 0;
    QString m_fixUserName;
    QString m_joinedUserName;
    qint64 m_currentRoleLecturerID = 0;
    qint64 m_currentRoleOrganizerID = 0;
    IdTexts m_activeUserList;
    Sessions m_activeUserSessions;
    bool m_firstMuteAll = false;
    bool m_isAllMuteState = false;
    bool m_firstAudioSelect = false;
    bool m_myMicrophoneIsHas = false;
    bool m_myMicrophoneIsActivate = false;
    qint64 m_myMicrophoneVolume = 0;
    bool m_mySpeakerIsHas = false;
    bool m_mySpeakerIsActivate = false;
    qint64 m_mySpeakerVolume = 0;
    qint64 m_mySpeakerWaveValue = 0;
    bool m_myPhoneServiceAvailable = false;
    bool m_myTelphoneIsHas = false;
    bool m_myTelphoneIsActivate = false;
    qint64 m_myTelphoneVolume = 0;
    qint64 m_myTelphoneID = 0;
    QString m_myTelphoneNumber;
    TextMap m_callTelphoneJoinNumber;
    bool m_myWorkIsRecorder = false;
    qint64 m_recordingStatus = 0;
    qint64 m_myRecorderStatus = 0;
    quint64 m_myWorkRecorderDuration = 0;
    bool m_myCameraIsHas = false;
    bool m_myCameraIsActivate = false;
    qint64 m_lodVideoStatus = 0;
    qint64 m_activeVideoUserID = 0;
    qint64 m_activeLodVideoUserID = 0;
    qint64 m_activeDesktopShareUserID = 0;
    TextMap m_activeVideoUserList;
    TextMap m_activeLodVideoUserList;
    QVariantList m_openedDocumentArray;
    TextMap m_selectDocumentNameMap;
    TextMap m_deleteDocumentNameMap;
    bool m_isChattingEnabled = true;
    QVariantList m_chatMessagePublic;
    QVariantList m_chatMessagePrivate;
    QVariantList m_chatMessagePanelist;
    bool m_isMyUserIDIsHandUp = false;
    HandUpItems m_activeHandUpUserList;
    QMap<QString, std::shared_ptr<QNHandUpInfo>> m_handUpInfoDictionary;
    QMap<QString, std::shared_ptr<QNContactHandUpItem>> m_activeHandUpUserSessions;
};
