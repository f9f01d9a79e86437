/*
 * Declares one receiver for the engine's room, chat, media, document, question and vote events.
 * Its owner builds it with a sink, sets the optional capture sources and savers and installs it on
 * a routine; from then on the engine's calls drive it. It also answers the engine when asked for a
 * camera, a desktop picture or a frame rate. Sources and savers are raw pointers looked up at each
 * call, so they can be changed or cleared while the object is installed.
 */
#pragma once
// Sinks for every event interface the client installs, turning each event
// into one line: the event's name, a blank and a compact JSON object of its
// arguments, e.g.
//   OnRoomUserJoin {"id":10002,"name":"bob","order":0,"role":8,"status":3,...}
// The bot prints the lines; tests record them. Setting queries are answered
// with the engine's value unchanged.

#include "LqRoutine/IRoutine.h"
#include "FrameSaver.h"
#include "SyntheticCamera.h"
#include "SyntheticDesktop.h"

#include <QJsonObject>
#include <QString>
#include <functional>

// Taking all nine interfaces in one object puts their events into a single sink in the order of
// the calls. A copy of an installed object shares its sources and savers but receives no events,
// because the routine was given the address of the original.
class EventLines final : public IRoomEvent,
                         public IChatEvent,
                         public IAudioEvent,
                         public IVideoEvent,
                         public IDocEvent,
                         public ILodEvent,
                         public IAsEvent,
                         public IQaEvent,
                         public IVoteEvent {
public:
    using Sink = std::function<void(const QString& line)>;
    explicit EventLines(Sink sink) : m_sink(std::move(sink)) {}

    void installOn(IRoutine* routine);
    // Capture sources the engine may ask for; none by default (no camera,
    // nothing to share). Not owned.
    void setCamera(SyntheticCamera* camera) { m_camera = camera; }
    // Without a desktop, OnAsCaptureData() returns false and OnAsQueryFps() returns -1. Pass
    // nullptr before the desktop is destroyed, since the next query would otherwise use it.
    void setDesktop(SyntheticDesktop* desktop) { m_desktop = desktop; }
    // Tests: answers the engine's capture start itself (true) and keeps the
    // engine's frame input, so a test can push frames of its own.
    void acceptCaptureStarts(bool accept) { m_acceptCapture = accept; }
    // Set only by a capture start that arrives while acceptCaptureStarts(true) is in force; null
    // before that and after a stop. A start served by the camera does not set it, and turning
    // acceptance off does not clear it. The pointer comes from the engine, so fetch it anew and
    // test it for null before pushing a frame.
    IVideoDataSink* captureSink() const { return m_captureSink; }
    // Where received frames are saved; none by default. Not owned.
    void setFrameSaver(FrameSaver* saver) { m_saver = saver; }
    // Where the desktop pictures this bot shares are saved; none by default. Not owned.
    void setSentSaver(FrameSaver* saver) { m_sentSaver = saver; }
    // Static because it needs nothing from an instance: it just sets null receivers on the
    // routine.
    static void removeFrom(IRoutine* routine);
    static QJsonObject user(const UserInfo* info);

    // IRoomEvent
    void OnInit(int8_t connected) override;
    void OnRoomJoin(JoinResult result, int64_t myUserID, int8_t svrFailover) override;
    void OnRoomLeave(LeaveReason reason) override;
    void OnRoomReconnecting() override;
    void OnRoomLock(int8_t locked) override;
    void OnRoomPublish(const STATE& state) override;
    void OnRoomRecord(const STATE& state) override;
    void OnRoomData(const std::string& key, int64_t value) override;
    void OnRoomUserJoin(const UserInfo* user) override;
    void OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag flag) override;
    void OnRoomUserLeave(int64_t userID) override;
    void OnRoomBroadcastMsg(const std::string& message) override;
    void OnRoomRollcall(int32_t countDown) override;
    void OnRoomRollcallAck(int64_t userID) override;
    void OnRoomHandup(int64_t userID, const std::string& data) override;
    void OnRoomHanddown(int64_t userID) override;
    void OnRoomPhoneServiceStatus(int8_t available) override;
    void OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status) override;
    bool OnSettingQuery(const std::string& key, int32_t& val) override;
    bool OnSettingQuery(const std::string& key, std::string& valStr) override;
    // The two OnSettingSet() overloads below report the value and return false. Nothing is stored,
    // so they have no effect on the answer to a later query.
    bool OnSettingSet(const std::string& key, int32_t val) override;
    bool OnSettingSet(const std::string& key, const std::string& valStr) override;
    void OnUpgradeNotify(const std::string& downloadUrl) override;
    void OnNetworkReport(uint8_t level) override;
    void OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv) override;
    void OnLottery(uint8_t type, const std::string& userList) override;
    void OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) override;
    void OnRoomPushUserQuantity2WebChange(int8_t on) override;
    void OnRoomPushUserList2WebChange(int8_t on) override;

    // IChatEvent
    void OnChatJoinConfirm(int8_t result) override;
    void OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType, const std::string& msg,
                       const std::string& rich) override;
    void OnChatMyselfEnable(int8_t enabled) override;
    void OnChatEmotionIconUpdate(const std::string& iconUrl) override;
    void OnChatWithPersionFailed(const std::string& msg, const std::string& rich) override;

    // IAudioEvent
    void OnAudioJoinConfirm(int8_t result) override;
    void OnAudioMicAvailable(int8_t available) override;
    void OnAudioMicOpened() override;
    void OnAudioMicClosed() override;
    void OnAudioMicLevel(uint16_t level) override;
    void OnAudioMicVolume(uint16_t volume) override;
    void OnAudioSpeakerAvailable(int8_t available) override;
    void OnAudioSpeakerOpened() override;
    void OnAudioSpeakerClosed() override;
    void OnAudioSpeakerLevel(uint16_t level) override;
    // Both overloads have to be declared: overriding just one would hide the other from calls made
    // through this class.
    void OnAudioSpeakerLevel(uint16_t level, int64_t userId) override;
    void OnAudioSpeakerVolume(uint16_t volume) override;
    void OnAudioStreamPlayStatus(AudioStreamStatus status) override;

    // IVideoEvent
    void OnVideoJoinConfirm(int8_t result) override;
    void OnVideoCameraAvailiable(int8_t available) override;
    void OnVideoCameraOpened() override;
    void OnVideoCameraClosed() override;
    void OnVideoJoin(const UserInfo* user) override;
    void OnVideoLeave(int64_t userId) override;
    void OnVideoActived(const UserInfo* user, int8_t bActived) override;
    void OnVideoDisplay(const UserInfo* user) override;
    void OnVideoUndisplay(int64_t userId) override;
    void OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) override;
    // This class keeps no pointer to pData after the call; the saver and the stamp check run
    // before it returns. fDisplayRatio is ignored.
    void OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat, float fDisplayRatio,
                            const uint8_t* pData, int32_t iLen) override;

    // IDocEvent
    void OnDocJoinConfirm(int8_t result) override;
    void OnDocOpened(LqDocument* doc) override;
    void OnDocClosed(uint32_t docId) override;
    void OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) override;
    void OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) override;
    // The objects given to the document callbacks are read during the call and neither kept nor
    // freed. Null is accepted and reported with an id of 0.
    void OnDocPageReady(uint32_t docId, LqPage* page) override;
    void OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) override;
    void OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t annoId) override;

    // ILodEvent
    void OnLodJoinConfirm(int8_t result) override;
    void OnLodFailed(const std::string& strID) override;
    void OnLodStart(const LiveodItem* item) override;
    void OnLodSkip(const LiveodItem* item) override;
    void OnLodPause(const LiveodItem* item) override;
    void OnLodStop(const LiveodItem* item) override;
    void OnLodPlaying(const LiveodItem* item) override;
    void OnLodResourceAdd(const LiveodItem* item) override;
    void OnLodResourceRemove(const std::string& strID) override;
    void OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason) override;

    // IAsEvent
    void OnAsJoinConfirm(int8_t result) override;
    void OnAsBegin(int64_t userId) override;
    void OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) override;
    void OnAsEnd() override;
    // The engine calls this to fetch a picture, not to announce one. The three outputs count only
    // when the result is true.
    bool OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) override;
    // vSink is where captured frames go in: either the camera is started with it, or a test
    // fetches it through captureSink().
    bool OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName, int32_t width,
                                  int32_t height, int32_t fps) override;
    bool OnVideoStopCaptureVideo() override;
    // One device exists as soon as a camera is set or capture starts are accepted, so a test can
    // offer the engine a device without a SyntheticCamera. The || is evaluated before the ?:, so
    // both conditions lead to 1.
    int32_t OnVideoNumberOfCaptureDevices() override { return m_camera || m_acceptCapture ? 1 : 0; }
    bool OnVideoGetDevice(int32_t index, std::string& strShortName, std::string& strUniqueName) override;
    int32_t OnAsQueryFps() override;

    // IQaEvent
    void OnQaJoinConfirm(int32_t result) override;
    void OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable) override;
    void OnQaQuestion(const CQaQuestion* question, QA_STATE state) override;

    // IVoteEvent
    void OnVoteJoinConfirm(int8_t result) override;
    void OnVoteAdd(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteDel(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePublish(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePublishResult(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteSubmit(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteDeadline(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePostUrl(const std::string& url, int64_t optUser) override;
    void OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) override;
    void OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items) override;
    void OnCardSubmit(int64_t userId, const CardIdList& itemIds) override;
    void OnCardEnd() override;

private:
    // The one way to the sink: every line passes through here, which keeps the format in one
    // place. The default is an empty object, for events without arguments.
    void report(const char* event, const QJsonObject& args = {});

    Sink m_sink;
    SyntheticCamera* m_camera = nullptr;
    SyntheticDesktop* m_desktop = nullptr;
    // Gets incoming pictures of both kinds, from OnVideoData4Render() and OnAsData(); m_sentSaver
    // gets the outgoing ones from OnAsCaptureData().
    FrameSaver* m_saver = nullptr;
    FrameSaver* m_sentSaver = nullptr;
    // When true, it wins over m_camera in OnVideoStartCaptureVideo().
    bool m_acceptCapture = false;
    IVideoDataSink* m_captureSink = nullptr;
};
