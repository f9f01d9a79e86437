/*
 * Joins the relay link, the kept requests, the room session and the media and board sessions into
 * one object that answers the client's calls. A room or chat call usually becomes a JSON message
 * through request(), while audio, video, desktop and document state is asked of m_families and
 * votes, cards and questions of m_board. In the other direction heartBeat() moves what the link
 * received into m_backlog and from there into m_session; audio, video and desktop frames skip that
 * queue and go from the link's taps to m_families. The order of use is Init, then Join once the
 * relay has welcomed me, then the meeting's requests, with heartBeat() called throughout.
 */
#pragma once
// Our engine object behind IRoutine: the room core over the relay. Requests
// become relay messages, numbered and kept until the relay handled them
// (OwnRequests; answered true when sent, or held for the rejoin as
// RoomSession says of what a person wrote, false past the bound of what is
// kept); everything the relay
// reports reaches the client's sinks from inside heartBeat(), on the thread
// that calls it, never from inside an IRoutine call. What the relay does not
// carry (file transfer, the video parameters) answers false or empty.
//
// Every operation, heartBeat() included, is called on the client's main
// thread; only the relay link runs a thread of its own.

#include "EventSinks.h"
#include "LqRoutine/IRoutine.h"
#include "RelayLink.h"
#include "BoardSession.h"
#include "FamilySession.h"
#include "OwnRequests.h"
#include "RoomSession.h"

#include <QJsonObject>
#include <deque>
#include <functional>

namespace nk::engine {

// The link's callbacks and the posted events hold this object's address, so it has to stay where
// it was built for as long as they can run. One object serves several connections in turn: each
// Init ends the connection before it first.
class Routine final : public IRoutine {
public:
    // Only wires the parts together; nothing connects before Init. The taps for the three media
    // channels and the key request are set here, so they are in place before the link first
    // starts.
    Routine();
    // Frame input stops first, then the sinks and queues are cleared, and the link stops last.
    // Whatever shutDownLink() still posts is never run, since a silenced object has no more
    // heartbeats.
    ~Routine();

    // One beat runs the posted events, then takes what the link received and handles at most 2000
    // messages, then gives both sessions their tick. With 4500 messages waiting and no more
    // coming, three beats handle 2000, 2000 and 500. The posted events are swapped out first, so
    // one posted during a beat runs in the next. A call from inside a sink returns at once.
    void heartBeat();
    bool inHeartBeat() const { return m_inHeartBeat; }
    // Ends all sink calls at once, also in the middle of a heartbeat.
    void silence();

    // Connect, join, leave.
    bool Init(const std::string& launchCode) override;
    // Refuses every text, but still ends the current connection first. The client gets false now
    // and OnInit(0) at the next heartbeat.
    bool InitWithParam(const std::string& keyValueText) override;
    // Keeps a copy, so the caller's struct may go away afterwards; null leaves the earlier values
    // in place.
    void SetExtraInitParam(const ExtraInitParam* param) override;
    bool Join() override;
    // While a lost link is being tried again there is no relay to tell: the tries end, OnRoomLeave
    // comes at the next heartbeat, and bTerminate has no effect. Otherwise the leave is sent only
    // when joined or joining, so a second call answers false.
    bool Leave(bool bTerminate) override;

    // Sinks.
    void SetChatEvent(IChatEvent* sink) override { m_sinks.chat = sink; }
    // The pointer is stored as given and takes effect at once, because m_session reads the same
    // m_sinks by reference. Posted events look the sink up when they run, so setting null before
    // the next heartbeat drops them.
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
    // My own id opens the camera locally, any other id becomes a request. Id 0 is never taken for
    // mine, since my id is 0 too until the relay has given me one.
    bool RoomOpenUserVideo(int64_t userId) override;
    // Goes to the relay for every id, my own included, unlike the opening.
    bool RoomCloseUserVideo(int64_t userId) override { return userDevice("user.video", userId, false); }
    bool RoomSetUserTopmost(int64_t userId, bool top) override;
    bool RoomEjectUser(int64_t userId, bool blockIP) override;
    bool RoomUpgradeUserClient(int64_t) override { return false; }
    // Sends the same message as RoomOpenUserAudio and RoomCloseUserAudio, with bOn choosing
    // between them.
    bool RoomInvateUserAudio(int64_t userId, bool bOn) override { return userDevice("user.audio", userId, bOn); }
    // The hand is noted as raised only when the request was accepted, because a later rejoin
    // reports the noted state.
    bool RoomHandup(const std::string& extraData) override;
    bool RoomHanddown(bool bAll) override;
    bool RoomRollcall(int32_t countDown) override;
    bool RoomRollcallAck() override;
    bool RoomSaveRollcallResult() override { return false; }
    // Both strings are needed; a null one refuses the call, so a caller changing only the name
    // passes the present data as well.
    bool RoomRename(int64_t userId, const std::string* newName, const std::string* userData) override;
    // Appends to the list without clearing it, so the same vector passed twice holds each entry
    // twice. False while no data centre is known.
    bool RoomIDCGetList(std::vector<IDCInfo>* list) override;
    bool RoomIDCGetCurrent(std::string* idcID) override;
    bool RoomIDCSetCurrent(const std::string& idcID) override { return m_session.setCurrentDataCentre(idcID); }
    int32_t RoomDetectToken() override { return m_session.tokenHeldByMe(); }
    bool RoomGetToken(int32_t token) override;
    // Holding no token counts as success and sends nothing.
    bool RoomReleaseToken() override;
    bool RoomGrantHost(int64_t userId) override;
    // The client's choice outranks giving the role back after a relay restart, so the remembered
    // presenter is forgotten first, even if the request is then refused.
    bool RoomGrantPresentor(int64_t userId) override;
    bool RoomSetWebLayout(int32_t layout) override;
    // Kept in this object only; nothing is sent to the relay.
    bool RoomSetFakeUserBaseQuantity(uint32_t quantity) override;
    uint32_t RoomGetFakeUserBaseQuantity() override { return m_fakeUserBase; }
    bool RoomPushUserQuantity2Web(bool bOn) override;
    bool RoomPushUserList2Web(bool bOn) override;
    bool RoomNotifyBroadcastMsg(const std::string& msg, bool bBuffer) override;
    bool RoomCallPhone(const std::string& number) override;
    bool RoomCancelCalling(const std::string& number) override;

    // Documents.
    LqDocument* DocOpen(const std::string& path) override;
    bool DocRemoteOpen(const std::string& path) override;
    bool DocNewWhiteboard(const std::string& name, bool bCreateOnce) override;
    bool DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other) override;
    bool DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step, bool sync2other) override;
    bool DocSaveToServer(uint32_t docId) override;
    bool DocClose(uint32_t docId, bool bDelOnServer) override;
    bool DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) override;
    bool DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) override;
    bool DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId) override;
    bool DocTranslateBegin(uint32_t) override { return false; }
    bool DocTranslataData(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, const std::string*, const std::string*,
                          const std::string*, const std::string*, const std::string*) override {
        return false;
    }
    bool DocTranslateEnd(uint32_t, bool) override { return false; }
    LqDocument* DocGetCurrentDoc() override { return m_families.currentDoc(); }

    // Chat.
    bool ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId) override;
    bool ChatWithPanelist(const std::string& text, const std::string& richText) override;
    bool ChatWithPublic(const std::string& text, const std::string& richText) override;
    bool ChatEnable(int64_t userId, bool bEnable) override;

    // Audio.
    bool AudioOpenMic() override { return m_families.openMic(true); }
    bool AudioCloseMic() override { return m_families.openMic(false); }
    bool AudioOpenSpeaker() override { return m_families.openSpeaker(true); }
    bool AudioCloseSpeaker() override { return m_families.openSpeaker(false); }
    // The mute state also matters to Join, which reads it back through isMicMute() for a rejoin.
    bool AudioMuteMic(bool bMute) override { return m_families.muteMic(bMute); }
    bool AudioIsMicMute() override { return m_families.isMicMute(); }
    bool AudioMuteSpeaker(bool bMute) override { return m_families.muteSpeaker(bMute); }
    bool AudioIsSpeakerMute() override { return m_families.isSpeakerMute(); }
    uint16_t AudioGetMicVolume() override { return m_families.micVolume(); }
    bool AudioSetMicVolume(uint16_t volume) override { return m_families.setMicVolume(volume); }
    uint16_t AudioGetSpeakerVolume() override { return m_families.speakerVolume(); }
    bool AudioSetSpeakerVolume(uint16_t volume) override { return m_families.setSpeakerVolume(volume); }
    // The stream is a local file or a URL; its type, the notice to the others
    // and the caching path are not used (the decoder finds the format, and
    // only my speaker plays it).
    bool AudioStreamPlay(const std::string& stream, const std::string&, bool, const std::string&) override {
        return m_families.streamPlay(stream);
    }
    bool AudioStreamStop() override { return m_families.streamStop(); }
    void clearAudioPlayBuffer() { m_families.clearPlayBuffer(); }

    // Live-on-demand media.
    bool LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) override;
    bool LodSkip(const std::string& strID, uint32_t dwTime) override;
    bool LodStop(const std::string& strID) override;
    bool LodPause(const std::string& strID) override;
    bool LodAdd(const std::string& name, const std::string& url) override;
    bool LodRemove(const std::string& strID) override;
    bool LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps, bool* bWideRate) override;
    bool LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps, bool bWideRate) override;

    // Surveys and cards.
    bool VoteAdd(const CVoteGroup* group) override { return m_board.voteAdd(group); }
    bool VoteDel(const std::string& voteId) override { return m_board.vote("vote.del", voteId); }
    bool VotePublish(const std::string& voteId, bool bForceAnswer) override {
        return m_board.vote("vote.publish", voteId, {{QStringLiteral("force"), bForceAnswer}});
    }
    bool VotePublishResult(const std::string& voteId) override { return m_board.vote("vote.result", voteId); }
    bool VoteSubmit(const std::string& voteId, const std::list<CVoteResultItem>&) override {
        return m_board.vote("vote.submit", voteId);
    }
    bool VoteDeadline(const std::string& voteId) override { return m_board.vote("vote.deadline", voteId); }
    bool VoteAddThirdUrl(const std::string& url) override { return m_board.voteUrl(url); }
    bool VoteImport(const std::string&) override { return false; }
    bool VoteExport(std::string*) override { return false; }
    bool CardPublish(int32_t type, CardItemList items, int32_t timeout) override {
        return m_board.cardPublish(type, items, timeout);
    }
    bool CardPublishResult(const CardIdList& correctItems) override { return m_board.cardResult(correctItems); }
    bool CardSubmit(const CardIdList& chosenItems) override { return m_board.cardSubmit(chosenItems); }
    bool CardEnd() override { return m_board.cardEnd(); }

    // Video.
    bool VideoOpenCamera() override { return m_families.openCamera(true); }
    bool VideoCloseCamera() override { return m_families.openCamera(false); }
    bool VideoDisplayVideo(int64_t userId) override { return m_families.displayVideo(userId, true); }
    bool VideoUndisplayVideo(int64_t userId) override { return m_families.displayVideo(userId, false); }
    bool VideoActive(int64_t userId, bool bActive) override { return m_families.activeVideo(userId, bActive); }
    bool VideoSetSyncDisplay(bool bSync) override { return m_families.syncDisplay(bSync); }
    bool VideoSetParam(int64_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool VideoGetParam(int64_t, int32_t*, int32_t*, int32_t*, int32_t*) override { return false; }

    // File transfer: the relay carries no files, so every request answers false.
    bool FtDownloadFile(uint32_t, const std::string&) override { return false; }
    bool FtUploadFile(const std::string&) override { return false; }
    bool FtCancelDownload(uint32_t) override { return false; }
    bool FtCancelUpload(uint32_t) override { return false; }
    bool FtRemoveFile(uint32_t) override { return false; }

    // Desktop sharing.
    bool AsBegin(bool) override { return m_families.asBegin(); }
    bool AsEnd() override { return m_families.asEnd(); }
    bool AsForceKey() override { return m_families.sharing(); }

    // Question board.
    bool QaAddQuestion(const std::string& content) override { return m_board.ask(content); }
    bool QaAddAnswer(const std::string& questionId, const std::string& answer) override {
        return m_board.answer(questionId, answer);
    }
    // The question operations below share one path: each names the state to reach, and an
    // assignment adds the panelist's id as "to".
    bool QaPublish(std::string questionId, bool bPublish) override {
        return m_board.questionState(questionId, bPublish ? QA_STATE_PUBLISHED : QA_STATE_UNPUBLISHED);
    }
    bool QaPush2Panelist(const std::string& questionId) override { return m_board.questionState(questionId, QA_STATE_PUSHED); }
    bool QaAssign2Panelist(const std::string& questionId, int64_t userId) override {
        return m_board.questionState(questionId, QA_STATE_ASSIGNED, {{QStringLiteral("to"), qint64(userId)}});
    }
    bool QaSetReplyByVoice(const std::string& questionId, bool) override {
        return m_board.questionState(questionId, QA_STATE_REPLYING_BY_VOICE);
    }
    bool QaNowReplyingByVoice(const std::string& questionId, bool) override {
        return m_board.questionState(questionId, QA_STATE_REPLYING_BY_VOICE);
    }
    bool QaNowReplyingByText(const std::string& questionId, uint32_t) override {
        return m_board.questionState(questionId, QA_STATE_REPLYING_BY_TEXT);
    }
    bool QaSetState(bool bAutoDispatch, bool bAutoPublishQuestion, bool bQAEnable) override {
        return m_board.setBoard(bAutoDispatch, bAutoPublishQuestion, bQAEnable);
    }

    // User lookup, lottery, privileges.
    const UserInfo* GetUserInfoByID(int64_t userId) override;
    // Looks my id up in the session's participant table, which later relay messages change, so the
    // pointer should not be kept past the next heartbeat.
    const UserInfo* GetMyUserInfo() override;
    bool LotteryBegin() override;
    bool LotteryEnd(const std::string& text) override;
    bool LotteryCancel() override;
    bool InitPrvgFromXml(const std::string& xml) override { return !xml.empty(); }

private:
    // Sends a request of the meeting; false when not in one.
    bool request(const char* op, QJsonObject fields = {});
    bool userDevice(const char* op, int64_t userId, bool open);
    // Queues a sink call for the next heartbeat, which keeps sinks from being called inside an
    // IRoutine call. The event must test its sink itself, as that may be gone by then.
    void post(std::function<void()> event);
    // Frame input ends before the link stops and the session is reset, so that no frame is pushed
    // into parts being taken down. If a capture was running, the client is told to stop it at the
    // next heartbeat.
    void shutDownLink();

    // The order of these members matters: m_session keeps references to m_sinks, m_link and
    // m_requests, so they are built before it and destroyed after it.
    EventSinks m_sinks;
    RelayLink m_link;
    OwnRequests m_requests;
    // Built before the two sessions that take it in their constructors; it learns of them
    // afterwards through setFamilies().
    RoomSession m_session;
    FamilySession m_families;
    BoardSession m_board;
    ExtraInitParam m_extraInitParam;
    std::deque<std::function<void()>> m_pending;
    // Messages taken from the link but not yet handled, oldest first. Init empties it, so nothing
    // from the connection before reaches the new session.
    MediaQueue<RelayLink::Inbound, RelayLink::InboundMeasure> m_backlog;
    uint32_t m_fakeUserBase = 0;
    int32_t m_lodPlayParam[3] = {640, 360, 25};
    bool m_lodWideRate = false;
    bool m_inHeartBeat = false;
    // Tested again before each event and message of a beat, because the sink call just made may
    // have led to silence().
    bool m_silenced = false;
};

}  // namespace nk::engine
