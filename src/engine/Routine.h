#pragma once
// Our engine object behind IRoutine: the room core over the relay. Requests
// become relay messages (answered true when sent); everything the relay
// reports reaches the client's sinks from inside heartBeat(), on the thread
// that calls it, never from inside an IRoutine call. The media and document
// families answer false or empty until they get their behaviour.
//
// Every operation, heartBeat() included, is called on the client's main
// thread; only the relay link runs a thread of its own.

#include "EventSinks.h"
#include "LqRoutine/IRoutine.h"
#include "RelayLink.h"
#include "RoomSession.h"

#include <QJsonObject>
#include <deque>
#include <functional>

namespace nk::engine {

class Routine final : public IRoutine {
public:
    Routine();
    ~Routine();

    void heartBeat();
    bool inHeartBeat() const { return m_inHeartBeat; }
    // Ends all sink calls at once, also in the middle of a heartbeat.
    void silence();

    // Connect, join, leave.
    bool Init(const std::string& launchCode) override;
    bool InitWithParam(const std::string& keyValueText) override;
    void SetExtraInitParam(const ExtraInitParam* param) override;
    bool Join() override;
    bool Leave(bool bTerminate) override;

    // Sinks.
    void SetChatEvent(IChatEvent* sink) override { m_sinks.chat = sink; }
    void SetRoomEvent(IRoomEvent* sink) override { m_sinks.room = sink; }
    void SetDocEvent(IDocEvent* sink) override { m_sinks.doc = sink; }
    void SetAudioEvent(IAudioEvent* sink) override { m_sinks.audio = sink; }
    void SetLodEvent(ILodEvent* sink) override { m_sinks.lod = sink; }
    void SetVideoEvent(IVideoEvent* sink) override { m_sinks.video = sink; }
    void SetVoteEvent(IVoteEvent* sink) override { m_sinks.vote = sink; }
    void SetAsEvent(IAsEvent* sink) override { m_sinks.as = sink; }
    void SetQaEvent(IQaEvent* sink) override { m_sinks.qa = sink; }

    // Room.
    bool RoomLock(bool bLock) override;
    bool RoomPublish(STATE state) override;
    uint32_t RoomPublishTime() override { return m_session.publishSeconds(); }
    bool RoomRecord(STATE state) override;
    bool RoomSetData(const std::string& key, int64_t value) override;
    bool RoomOpenUserAudio(int64_t userId) override { return userDevice("user.audio", userId, true); }
    bool RoomCloseUserAudio(int64_t userId) override { return userDevice("user.audio", userId, false); }
    bool RoomOpenUserVideo(int64_t userId) override { return userDevice("user.video", userId, true); }
    bool RoomCloseUserVideo(int64_t userId) override { return userDevice("user.video", userId, false); }
    bool RoomSetUserTopmost(int64_t userId, bool top) override;
    bool RoomEjectUser(int64_t userId, bool blockIP) override;
    bool RoomUpgradeUserClient(int64_t) override { return false; }
    bool RoomInvateUserAudio(int64_t userId, bool bOn) override { return userDevice("user.audio", userId, bOn); }
    bool RoomHandup(const std::string& extraData) override;
    bool RoomHanddown(bool bAll) override;
    bool RoomRollcall(int32_t countDown) override;
    bool RoomRollcallAck() override;
    bool RoomSaveRollcallResult() override { return false; }
    bool RoomRename(int64_t userId, const std::string* newName, const std::string* userData) override;
    bool RoomIDCGetList(std::vector<IDCInfo>* list) override;
    bool RoomIDCGetCurrent(std::string* idcID) override;
    bool RoomIDCSetCurrent(const std::string& idcID) override { return m_session.setCurrentDataCentre(idcID); }
    int32_t RoomDetectToken() override { return m_session.tokenHeldByMe(); }
    bool RoomGetToken(int32_t token) override;
    bool RoomReleaseToken() override;
    bool RoomGrantHost(int64_t userId) override;
    bool RoomGrantPresentor(int64_t userId) override;
    bool RoomSetWebLayout(int32_t layout) override;
    bool RoomSetFakeUserBaseQuantity(uint32_t quantity) override;
    uint32_t RoomGetFakeUserBaseQuantity() override { return m_fakeUserBase; }
    bool RoomPushUserQuantity2Web(bool bOn) override;
    bool RoomPushUserList2Web(bool bOn) override;
    bool RoomNotifyBroadcastMsg(const std::string& msg, bool bBuffer) override;
    bool RoomCallPhone(const std::string&) override { return false; }
    bool RoomCancelCalling(const std::string&) override { return false; }

    // Documents: not yet.
    LqDocument* DocOpen(const std::string&) override { return nullptr; }
    bool DocRemoteOpen(const std::string&) override { return false; }
    bool DocNewWhiteboard(const std::string&, bool) override { return false; }
    bool DocGotoPage(uint32_t, uint32_t, bool) override { return false; }
    bool DocGotoAnimation(uint32_t, uint32_t, int32_t, bool) override { return false; }
    bool DocSaveToServer(uint32_t) override { return false; }
    bool DocClose(uint32_t, bool) override { return false; }
    bool DocAddAnnotation(uint32_t, uint32_t, LqAnnoBase*) override { return false; }
    bool DocRemoveAnnotation(uint32_t, uint32_t, LqAnnoBase*) override { return false; }
    bool DocRemoveAllAnnotation(uint32_t, uint32_t) override { return false; }
    bool DocTranslateBegin(uint32_t) override { return false; }
    bool DocTranslataData(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, const std::string*, const std::string*,
                          const std::string*, const std::string*, const std::string*) override {
        return false;
    }
    bool DocTranslateEnd(uint32_t, bool) override { return false; }
    LqDocument* DocGetCurrentDoc() override { return nullptr; }

    // Chat.
    bool ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId) override;
    bool ChatWithPanelist(const std::string& text, const std::string& richText) override;
    bool ChatWithPublic(const std::string& text, const std::string& richText) override;
    bool ChatEnable(int64_t userId, bool bEnable) override;

    // Audio: not yet.
    bool AudioOpenMic() override { return false; }
    bool AudioCloseMic() override { return false; }
    bool AudioOpenSpeaker() override { return false; }
    bool AudioCloseSpeaker() override { return false; }
    bool AudioMuteMic(bool) override { return false; }
    bool AudioIsMicMute() override { return false; }
    bool AudioMuteSpeaker(bool) override { return false; }
    bool AudioIsSpeakerMute() override { return false; }
    uint16_t AudioGetMicVolume() override { return 0; }
    bool AudioSetMicVolume(uint16_t) override { return false; }
    uint16_t AudioGetSpeakerVolume() override { return 0; }
    bool AudioSetSpeakerVolume(uint16_t) override { return false; }
    bool AudioStreamPlay(const std::string&, const std::string&, bool, const std::string&) override { return false; }
    bool AudioStreamStop() override { return false; }

    // Live-on-demand media: not yet.
    bool LodStart(const std::string&, uint32_t, int32_t) override { return false; }
    bool LodSkip(const std::string&, uint32_t) override { return false; }
    bool LodStop(const std::string&) override { return false; }
    bool LodPause(const std::string&) override { return false; }
    bool LodAdd(const std::string&, const std::string&) override { return false; }
    bool LodRemove(const std::string&) override { return false; }
    bool LodGetPlayParam(int32_t*, int32_t*, int32_t*, bool*) override { return false; }
    bool LodSetPlayParam(int32_t, int32_t, int32_t, bool) override { return false; }

    // Surveys and cards: not yet.
    bool VoteAdd(const CVoteGroup*) override { return false; }
    bool VoteDel(const std::string&) override { return false; }
    bool VotePublish(const std::string&, bool) override { return false; }
    bool VotePublishResult(const std::string&) override { return false; }
    bool VoteSubmit(const std::string&, const std::list<CVoteResultItem>&) override { return false; }
    bool VoteDeadline(const std::string&) override { return false; }
    bool VoteAddThirdUrl(const std::string&) override { return false; }
    bool VoteImport(const std::string&) override { return false; }
    bool VoteExport(std::string*) override { return false; }
    bool CardPublish(int32_t, CardItemList, int32_t) override { return false; }
    bool CardPublishResult(const CardIdList&) override { return false; }
    bool CardSubmit(const CardIdList&) override { return false; }
    bool CardEnd() override { return false; }

    // Video: not yet.
    bool VideoOpenCamera() override { return false; }
    bool VideoCloseCamera() override { return false; }
    bool VideoDisplayVideo(int64_t) override { return false; }
    bool VideoUndisplayVideo(int64_t) override { return false; }
    bool VideoActive(int64_t, bool) override { return false; }
    bool VideoSetSyncDisplay(bool) override { return false; }
    bool VideoSetParam(int64_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool VideoGetParam(int64_t, int32_t*, int32_t*, int32_t*, int32_t*) override { return false; }

    // File transfer: not yet.
    bool FtDownloadFile(uint32_t, const std::string&) override { return false; }
    bool FtUploadFile(const std::string&) override { return false; }
    bool FtCancelDownload(uint32_t) override { return false; }
    bool FtCancelUpload(uint32_t) override { return false; }
    bool FtRemoveFile(uint32_t) override { return false; }

    // Desktop sharing: not yet.
    bool AsBegin(bool) override { return false; }
    bool AsEnd() override { return false; }
    bool AsForceKey() override { return false; }

    // Question board: not yet.
    bool QaAddQuestion(const std::string&) override { return false; }
    bool QaAddAnswer(const std::string&, const std::string&) override { return false; }
    bool QaPublish(std::string, bool) override { return false; }
    bool QaPush2Panelist(const std::string&) override { return false; }
    bool QaAssign2Panelist(const std::string&, int64_t) override { return false; }
    bool QaSetReplyByVoice(const std::string&, bool) override { return false; }
    bool QaNowReplyingByVoice(const std::string&, bool) override { return false; }
    bool QaNowReplyingByText(const std::string&, uint32_t) override { return false; }
    bool QaSetState(bool, bool, bool) override { return false; }

    // User lookup, lottery, privileges.
    const UserInfo* GetUserInfoByID(int64_t userId) override;
    const UserInfo* GetMyUserInfo() override;
    bool LotteryBegin() override;
    bool LotteryEnd(const std::string& text) override;
    bool LotteryCancel() override;
    bool InitPrvgFromXml(const std::string& xml) override { return !xml.empty(); }

private:
    // Sends a request of the meeting; false when not in one.
    bool request(const char* op, QJsonObject fields = {});
    bool userDevice(const char* op, int64_t userId, bool open);
    void post(std::function<void()> event);
    void shutDownLink();

    EventSinks m_sinks;
    RelayLink m_link;
    RoomSession m_session;
    ExtraInitParam m_extraInitParam;
    std::deque<std::function<void()>> m_pending;
    std::deque<RelayLink::Inbound> m_backlog;
    uint32_t m_fakeUserBase = 0;
    bool m_inHeartBeat = false;
    bool m_silenced = false;
};

}  // namespace nk::engine
