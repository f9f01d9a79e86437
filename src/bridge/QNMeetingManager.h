#pragma once
// The engine bridge: the one client of the conference engine. It owns the
// engine object, pumps it every 10 ms on the main thread, installs the event
// sinks, forwards every event to the delegates and wraps every engine
// operation.
//
// Threads: every operation is called on the main thread, except the event
// handlers (On...), which run on the thread on which the engine raised the
// event (the main thread, inside the heartbeat) and never change thread.
// lock() guards the creation of the engine object with the start of the
// heartbeat, and the teardown; nothing else takes it.
//
// Engine wrappers are named after the engine operation (upper camel case)
// and answer false, 0 or null without an engine object; object-level
// operations (lower camel case) take client values, log a request line and
// log "mRoutine is nil" without an engine object.

#include "bridge/ASDelegate.h"
#include "bridge/QNMeetingManagerAudio.h"
#include "bridge/QNMeetingManagerChat.h"
#include "bridge/QNMeetingManagerDesktopShare.h"
#include "bridge/QNMeetingManagerDocument.h"
#include "bridge/QNMeetingManagerFile.h"
#include "bridge/QNMeetingManagerLod.h"
#include "bridge/QNMeetingManagerQa.h"
#include "bridge/QNMeetingManagerVideo.h"
#include "bridge/QNMeetingManagerVote.h"
#include "bridge/AudioDelegate.h"
#include "bridge/ChatDelegate.h"
#include "bridge/DocDelegate.h"
#include "bridge/FileDelegate.h"
#include "bridge/LodDelegate.h"
#include "bridge/QaDelegate.h"
#include "bridge/RoomDelegate.h"
#include "bridge/VLBroadcastASStreamDelegate.h"
#include "bridge/VLBroadcastAudioDelegate.h"
#include "bridge/VLBroadcastChatDelegate.h"
#include "bridge/VLBroadcastDelegate.h"
#include "bridge/VLBroadcastDocumentDelegate.h"
#include "bridge/VLBroadcastInvestigationDelegate.h"
#include "bridge/VLBroadcastLodDelegate.h"
#include "bridge/VLBroadcastQuestionDelegate.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "bridge/VLIDCInfo.h"
#include "bridge/VLInitHelperDelegate.h"
#include "bridge/VLWeakTarget.h"
#include "bridge/VideoDelegate.h"
#include "bridge/VoteDelegate.h"

#include <LqRoutine/IRoutine.h>

#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class IAsEventOSX;
class IAudioEventOSX;
class IChatEventOSX;
class IDocEventOSX;
class ILodEventOSX;
class IQaEventOSX;
class IRoomEventOSX;
class IVideoEventOSX;
class IVoteEventOSX;
class QTimer;
class VLConnectInfo;
class VLExtraInitParam;
class VLInitHelper;
class VLUserInfo;

// The event families (audio, video, documents, chat, live-on-demand media,
// desktop sharing, questions, votes and cards, file transfer) are base
// classes that bring their wrappers, handlers and object-level operations.
class QNMeetingManager final : public VLInitHelperDelegate,
                               public QNMeetingManagerAudio,
                               public QNMeetingManagerVideo,
                               public QNMeetingManagerDocument,
                               public QNMeetingManagerChat,
                               public QNMeetingManagerLod,
                               public QNMeetingManagerDesktopShare,
                               public QNMeetingManagerQa,
                               public QNMeetingManagerVote,
                               public QNMeetingManagerFile {
public:
    // ---- Core -------------------------------------------------------------

    // The one instance, created on the first call (on the main thread).
    static QNMeetingManager* sharedInstance();
    static QNMeetingManager* sharedMeetingManager() { return sharedInstance(); }
    // Tests: tears the instance down (as invalidate does) and forgets it.
    static void resetForTests();

    QNMeetingManager(const QNMeetingManager&) = delete;
    QNMeetingManager& operator=(const QNMeetingManager&) = delete;

    void setLogLevel(qint64 level);
    // Creates the engine object when needed and installs every missing sink.
    void checkRoutineInstance();
    void startHeartBeating();
    void stopHeartBeating();
    // One tick of `timer`: pumps the engine when it is the heartbeat's timer.
    void heartBeat(QTimer* timer);

    // A missing record hands the engine an all-zero one.
    void connectExtraInitParam(const VLExtraInitParam* param);
    void cachedExtraInitParam(const VLExtraInitParam* param);
    // The engine's answer; the outcome arrives later as OnInit.
    bool connectBroadcastWithLaunchCode(const QString& launchCode);
    bool connectBroadcastWithKeyValueString(const QString& keyValueString);
    // Fetches key=value launch text from the meeting site, then connects with
    // it; true when a fetch was started.
    bool connectBroadcastWithConnectInfo(const VLConnectInfo& connectInfo);
    bool join();
    bool leaveAndShouldTerminateBroadcast(bool bTerminated);
    // Stops the heartbeat, removes and deletes the sinks and releases the
    // engine object. Delegates and raw observers stay.
    void invalidate();

    std::recursive_mutex& lock() { return m_lock; }
    // The engine object, or null.
    IRoutine* routine() const override { return mRoutine; }
    bool isInvalidate() const { return m_isInvalidate.load(); }
    // The heartbeat's timer while it runs.
    QTimer* heartbeatTimer() const { return mTimer; }

    // ---- Delegates (held weakly) and raw observers (held strongly) --------

    void setBroadcastDelegate(VLBroadcastDelegate* delegate);
    VLBroadcastDelegate* broadcastDelegate() const;
    void setChatDelegate(VLBroadcastChatDelegate* delegate);
    VLBroadcastChatDelegate* chatDelegate() const;
    void setAudioDelegate(VLBroadcastAudioDelegate* delegate);
    VLBroadcastAudioDelegate* audioDelegate() const;
    void setVideoDelegate(VLBroadcastVideoDelegate* delegate);
    VLBroadcastVideoDelegate* videoDelegate() const;
    void setDocumentDelegate(VLBroadcastDocumentDelegate* delegate);
    VLBroadcastDocumentDelegate* documentDelegate() const;
    void setLodDelegate(VLBroadcastLodDelegate* delegate);
    VLBroadcastLodDelegate* lodDelegate() const;
    void setStreamDelegate(VLBroadcastASStreamDelegate* delegate);
    VLBroadcastASStreamDelegate* streamDelegate() const;
    void setQuestionDelegate(VLBroadcastQuestionDelegate* delegate);
    VLBroadcastQuestionDelegate* questionDelegate() const;
    void setInvestigationDelegate(VLBroadcastInvestigationDelegate* delegate);
    VLBroadcastInvestigationDelegate* investigationDelegate() const;

    std::shared_ptr<RoomDelegate> roomController() const;
    void setRoomController(std::shared_ptr<RoomDelegate> controller);
    std::shared_ptr<DocDelegate> docController() const;
    void setDocController(std::shared_ptr<DocDelegate> controller);
    std::shared_ptr<ChatDelegate> chatController() const;
    void setChatController(std::shared_ptr<ChatDelegate> controller);
    std::shared_ptr<AudioDelegate> audioController() const;
    void setAudioController(std::shared_ptr<AudioDelegate> controller);
    std::shared_ptr<ASDelegate> asController() const;
    void setAsController(std::shared_ptr<ASDelegate> controller);
    std::shared_ptr<LodDelegate> lodController() const;
    void setLodController(std::shared_ptr<LodDelegate> controller);
    std::shared_ptr<VideoDelegate> videoController() const;
    void setVideoController(std::shared_ptr<VideoDelegate> controller);
    std::shared_ptr<QaDelegate> qaController() const;
    void setQaController(std::shared_ptr<QaDelegate> controller);
    std::shared_ptr<VoteDelegate> voteController() const;
    void setVoteController(std::shared_ptr<VoteDelegate> controller);
    std::shared_ptr<FileDelegate> fileController() const;
    void setFileController(std::shared_ptr<FileDelegate> controller);

    // ---- Room wrappers ----------------------------------------------------

    bool Init(const std::string& launchText);
    bool InitWithParam(const std::string& paramText);
    void SetExtraInitParam(const ExtraInitParam* param);
    bool Join();
    bool Leave();
    bool Leave(bool bTerminate);
    bool RoomLock(bool bLock);
    bool RoomPublish(STATE state);
    uint32_t RoomPublishTime();
    bool RoomRecord(STATE state);
    bool RoomSetData(const std::string& key, int64_t value);
    bool RoomOpenUserAudio(int64_t userID);
    bool RoomCloseUserAudio(int64_t userID);
    bool RoomOpenUserVideo(int64_t userID);
    bool RoomCloseUserVideo(int64_t userID);
    bool RoomSetUserTopmost(int64_t userID, bool top);
    bool RoomEjectUser(int64_t userID);
    bool RoomEjectUser(int64_t userID, bool blockIP);
    bool RoomUpgradeUserClient(int64_t userID);
    bool RoomInvateUserAudio(int64_t userID, bool bOn);
    bool RoomInactivateUserAudio(int64_t userID);
    bool RoomHandup(const std::string& extraData);
    bool RoomHanddown();
    bool RoomHanddown(bool bAll);
    bool RoomRollcall(int32_t value);
    bool RoomRollcallAck();
    bool RoomSaveRollcallResult();
    bool RoomRename(int64_t userID, const std::string& newName);
    bool RoomRename(int64_t userID, const std::string& newName, const std::string& userData);
    bool RoomIDCGetList(std::vector<IDCInfo>* list);
    bool RoomIDCGetCurrent(std::string* idcID);
    bool RoomIDCSetCurrent(const std::string& idcID);
    int32_t RoomDetectToken();
    bool RoomGetToken(int32_t token);
    bool RoomReleaseToken();
    // On success also writes the room key "room.transfer.host".
    bool RoomGrantHost(int64_t userID);
    bool RoomGrantPresentor(int64_t userID);
    bool RoomSetWebLayout(int32_t layout);
    bool RoomSetFakeUserBaseQuantity(uint32_t quantity);
    uint32_t RoomGetFakeUserBaseQuantity();
    bool RoomPushUserQuantity2Web(bool bOn);
    bool RoomPushUserList2Web(bool bOn);
    bool RoomNotifyBroadcastMsg(const std::string& message, bool bBuffer);
    bool RoomCallPhone(const std::string& number);
    bool RoomCancelCalling(const std::string& number);

    // ---- User lookup, lottery, privileges: wrappers -----------------------

    const UserInfo* GetUserInfoByID(int64_t userID);
    const UserInfo* GetMyUserInfo();
    bool LotteryBegin();
    bool LotteryEnd(const std::string& text);
    bool LotteryCancel();
    bool InitPrvgFromXml(const std::string& xml);

    // ---- Room events (called by the room sink) ----------------------------

    void OnInit(int8_t connected);
    void OnRoomJoin(JoinResult result, int64_t userid, int8_t svrFailover);
    void OnRoomLeave(LeaveReason reason);
    void OnRoomReconnecting();
    void OnRoomLock(int8_t locked);
    void OnRoomPublish(const STATE& state);
    void OnRoomRecord(const STATE& state);
    void OnRoomData(const std::string& key, int64_t value);
    void OnRoomUserJoin(const UserInfo* user);
    void OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag updateFlag);
    void OnRoomUserLeave(int64_t userID);
    void OnRoomBroadcastMsg(const std::string& message);
    void OnRoomRollcall(int32_t countDown);
    void OnRoomRollcallAck(int64_t userID);
    void OnRoomHandup(int64_t userID, const std::string& data);
    void OnRoomHanddown(int64_t userID);
    void OnRoomSendLog();
    void OnRoomPhoneServiceStatus(int8_t available);
    void OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status);
    bool OnSettingQuery(const std::string& key, int32_t& val);
    bool OnSettingQuery(const std::string& key, std::string& valStr);
    bool OnSettingSet(const std::string& key, int32_t val);
    bool OnSettingSet(const std::string& key, const std::string& valStr);
    void OnUpgradeNotify(const std::string& downloadUrl);
    void OnNetworkReport(uint8_t level);
    void OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv);
    void OnLottery(uint8_t type, const std::string& userList);
    void OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout);
    void OnRoomPushUserQuantity2WebChange(int8_t on);
    void OnRoomPushUserList2WebChange(int8_t on);

    // ---- Object-level room and participant operations ---------------------

    bool setStatus(qint64 status);
    bool setRoomLock(bool isLock);
    uint32_t broadcastRunningTime();
    bool setRecordingStatus(qint64 status);
    bool setBroadcastInfo(const QString& key, qint64 value);
    bool activateUserMicrophone(qint64 userID);
    bool inactivateUserMicrophone(qint64 userID);
    bool activateUserCamera(qint64 userID);
    bool inactivateUserCamera(qint64 userID);
    bool ejectUser(qint64 userID);
    bool inviteWebUser(qint64 userID, bool toActivateMicrophone);
    bool checkinCountDownFrom(qint32 number);
    bool checkin();
    bool handUp(const QString& extraData);
    bool handDown();
    bool handAllDown();
    bool changeRoomHostWithUserID(qint64 userID);
    bool changeRoomPresentorWithUserID(qint64 userID);
    bool setNameWithUserID(qint64 userID, const QString& name);
    bool setNameWithUserID(qint64 userID, const QString& name, const QString& strData);
    bool setStrUserDataWithUserID(qint64 userID, const QString& strData);
    // The out-parameters may be null; without an engine they stay untouched.
    // No entry at all stores std::nullopt, not an empty list.
    bool getIDCList(std::optional<QList<VLIDCInfo>>* list);
    bool getCurrentIDC(QString* idcID);
    bool setCurrentIDC(const QString& idcID);
    bool callPhoneNumber(const QString& strNumber);
    bool cancelCallPhoneNumber(const QString& strNumber);

    // ---- User lookup and privileges: object-level -------------------------

    std::shared_ptr<VLUserInfo> getMyUserInfo();
    std::shared_ptr<VLUserInfo> getUserInfoByID(qint64 userID);
    // Creates the engine object when needed.
    bool setPrivilegeFromXml(const QString& xmlStream);

    // ---- The site helper's delegate ----------------------------------------

    void didReceiveResult(VLInitHelper* helper, const QString& launchText) override;
    void didFailwithError(VLInitHelper* helper, quint64 code) override;

protected:
    // What the families need of the core.
    QNMeetingManager* meetingManager() override { return this; }
    void engineClearAudioPlaybuffer() override;
    void engineSetQaHistoryOff(int32_t off) override;

private:
    // The sink families, in the order of IRoutine's set-sink slots.
    enum class Family { Chat, Room, Doc, Audio, Lod, Video, Vote, As, Qa };

    QNMeetingManager();
    ~QNMeetingManager() override;

    void createRoutineIfNeeded();
    // Installs the family's sink unless it exists; families whose sink the
    // bridge does not have yet are left absent.
    void installSinkIfMissing(Family family);
    void removeSinkFromEngine(Family family);
    void deleteSink(Family family);
    // Creates the engine object, starts the heartbeat and installs the sinks.
    bool prepareConnection();
    template <class T>
    T* delegateOf(const VLWeak<T>& slot) const;
    template <class T>
    void storeDelegate(VLWeak<T>& slot, T* delegate);

    IRoutine* mRoutine = nullptr;
    std::unique_ptr<IRoomEventOSX> mRoomEvent;
    std::unique_ptr<IChatEventOSX> mChatEvent;
    std::unique_ptr<IDocEventOSX> mDocEvent;
    std::unique_ptr<IAudioEventOSX> mAudiomEvent;
    std::unique_ptr<IVideoEventOSX> mVideoEvent;
    std::unique_ptr<ILodEventOSX> mLodEvent;
    std::unique_ptr<IAsEventOSX> mAsEvent;
    std::unique_ptr<IQaEventOSX> mQaEvent;
    std::unique_ptr<IVoteEventOSX> mVoteEvent;
    QTimer* mTimer = nullptr;
    std::atomic<bool> m_isInvalidate{true};
    std::recursive_mutex m_lock;

    // Guards the delegate and observer slots only while they are read or
    // written; no call is made under it.
    mutable std::mutex m_slotMutex;
    VLWeak<VLBroadcastDelegate> m_broadcastDelegate;
    VLWeak<VLBroadcastChatDelegate> m_chatDelegate;
    VLWeak<VLBroadcastAudioDelegate> m_audioDelegate;
    VLWeak<VLBroadcastVideoDelegate> m_videoDelegate;
    VLWeak<VLBroadcastDocumentDelegate> m_documentDelegate;
    VLWeak<VLBroadcastLodDelegate> m_lodDelegate;
    VLWeak<VLBroadcastASStreamDelegate> m_streamDelegate;
    VLWeak<VLBroadcastQuestionDelegate> m_questionDelegate;
    VLWeak<VLBroadcastInvestigationDelegate> m_investigationDelegate;
    std::shared_ptr<RoomDelegate> m_roomController;
    std::shared_ptr<DocDelegate> m_docController;
    std::shared_ptr<ChatDelegate> m_chatController;
    std::shared_ptr<AudioDelegate> m_audioController;
    std::shared_ptr<ASDelegate> m_asController;
    std::shared_ptr<LodDelegate> m_lodController;
    std::shared_ptr<VideoDelegate> m_videoController;
    std::shared_ptr<QaDelegate> m_qaController;
    std::shared_ptr<VoteDelegate> m_voteController;
    std::shared_ptr<FileDelegate> m_fileController;
};
