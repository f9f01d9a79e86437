#pragma once
// The conference engine's public interface: the exported functions and
// IRoutine, the one engine object of a process. Include this header alone;
// it brings every record and event interface. Plain C++17, no Qt.
//
// Conventions of the whole interface:
// - Every IRoutine operation is one virtual slot; the trailing number is the
//   slot. Slots the client never calls are reserved virtuals (reservedN) so
//   that the numbering stays true; do not insert or reorder operations.
// - Strings are UTF-8 std::string, passed by const reference and read during
//   the call unless marked otherwise. Results are one-byte bools (true: the
//   engine accepted the request) unless typed otherwise. Flags going in are
//   bool; flags coming back in events are int8_t.
// - Records: pointers where a record may be absent or the engine fills or
//   keeps it, references where the engine writes plain outputs of an event.
//   Records the engine returns (UserInfo*, LqDocument*) stay the engine's and
//   stable until the participant leaves or the document is closed; the caller
//   never frees them.
// - Containers: std::list where the engine hands over a list (card lists,
//   synchronised video ids, question answers, submitted survey answers),
//   std::vector for arrays (survey records, the data-centre list, document
//   pages, stroke points).
// - Every event of every sink is delivered from inside VlHeartBeat on the
//   calling thread, never from inside an IRoutine call. A sink removed with
//   SetXxxEvent(nullptr), or any sink after RoutineRelease, is never called
//   again.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "LqRoutine/ConnectionRecords.h"
#include "LqRoutine/DataFolders.h"
#include "LqRoutine/IAsEvent.h"
#include "LqRoutine/IAudioEvent.h"
#include "LqRoutine/IChatEvent.h"
#include "LqRoutine/IDocEvent.h"
#include "LqRoutine/IFtEvent.h"
#include "LqRoutine/ILodEvent.h"
#include "LqRoutine/IQaEvent.h"
#include "LqRoutine/IRoomEvent.h"
#include "LqRoutine/IVideoEvent.h"
#include "LqRoutine/IVoteEvent.h"
#include "LqRoutine/LiveodItem.h"
#include "LqRoutine/LqAnnotation.h"
#include "LqRoutine/LqDocument.h"
#include "LqRoutine/QaRecords.h"
#include "LqRoutine/RoomCodes.h"
#include "LqRoutine/UserInfo.h"
#include "LqRoutine/VideoFrame.h"
#include "LqRoutine/VoteRecords.h"

#ifndef LQROUTINE_API
#define LQROUTINE_API __attribute__((visibility("default")))
#endif

class IRoutine {
public:
    // Connect, join, leave. Init takes the engine launch code (hex, no "-"),
    // InitWithParam key=value launch text; both answer later with
    // IRoomEvent::OnInit. The record of SetExtraInitParam is read during the
    // call only.
    virtual bool Init(const std::string& launchCode) = 0;                           // 0
    virtual bool InitWithParam(const std::string& keyValueText) = 0;                // 1
    virtual bool reserved2() { return false; }                                      // 2
    virtual void SetExtraInitParam(const ExtraInitParam* param) = 0;                // 3
    virtual bool Join() = 0;                                                        // 4
    virtual bool Leave(bool bTerminate) = 0;                                        // 5: true ends it for all

    // Event sinks; null removes one. The engine never deletes a sink.
    virtual void SetChatEvent(IChatEvent* sink) = 0;                                // 6
    virtual void SetRoomEvent(IRoomEvent* sink) = 0;                                // 7
    virtual void SetDocEvent(IDocEvent* sink) = 0;                                  // 8
    virtual void SetAudioEvent(IAudioEvent* sink) = 0;                              // 9
    virtual void SetLodEvent(ILodEvent* sink) = 0;                                  // 10
    virtual void SetVideoEvent(IVideoEvent* sink) = 0;                              // 11
    virtual void SetVoteEvent(IVoteEvent* sink) = 0;                                // 12
    virtual bool reserved13() { return false; }                                     // 13
    virtual void SetAsEvent(IAsEvent* sink) = 0;                                    // 14
    virtual void SetQaEvent(IQaEvent* sink) = 0;                                    // 15
    virtual bool reserved16() { return false; }                                     // 16

    // Room.
    virtual bool RoomLock(bool bLock) = 0;                                          // 17
    virtual bool RoomPublish(STATE state) = 0;                                      // 18
    virtual uint32_t RoomPublishTime() = 0;                                         // 19: seconds since publishing began
    virtual bool RoomRecord(STATE state) = 0;                                       // 20
    virtual bool RoomSetData(const std::string& key, int64_t value) = 0;            // 21
    virtual bool RoomOpenUserAudio(int64_t userId) = 0;                             // 22
    virtual bool RoomCloseUserAudio(int64_t userId) = 0;                            // 23
    virtual bool RoomOpenUserVideo(int64_t userId) = 0;                             // 24
    virtual bool RoomCloseUserVideo(int64_t userId) = 0;                            // 25
    virtual bool RoomSetUserTopmost(int64_t userId, bool top) = 0;                  // 26
    virtual bool RoomEjectUser(int64_t userId, bool blockIP) = 0;                   // 27
    virtual bool RoomUpgradeUserClient(int64_t userId) = 0;                         // 28
    virtual bool RoomInvateUserAudio(int64_t userId, bool bOn) = 0;                 // 29
    virtual bool RoomHandup(const std::string& extraData) = 0;                      // 30
    virtual bool RoomHanddown(bool bAll) = 0;                                       // 31: false lowers mine
    virtual bool RoomRollcall(int32_t countDown) = 0;                               // 32
    virtual bool RoomRollcallAck() = 0;                                             // 33
    virtual bool RoomSaveRollcallResult() = 0;                                      // 34
    // Sets name and user data together; both pointers are read, never null.
    virtual bool RoomRename(int64_t userId, const std::string* newName,
                            const std::string* userData) = 0;                       // 35
    // Appends the data centres, in the engine's order, to the caller's vector.
    virtual bool RoomIDCGetList(std::vector<IDCInfo>* list) = 0;                    // 36
    virtual bool RoomIDCGetCurrent(std::string* idcID) = 0;                         // 37: written
    virtual bool RoomIDCSetCurrent(const std::string& idcID) = 0;                   // 38
    virtual int32_t RoomDetectToken() = 0;                                          // 39: the token I hold, 0 for none
    virtual bool RoomGetToken(int32_t token) = 0;                                   // 40: 1 is the desktop share's
    virtual bool RoomReleaseToken() = 0;                                            // 41
    virtual bool RoomGrantHost(int64_t userId) = 0;                                 // 42
    virtual bool RoomGrantPresentor(int64_t userId) = 0;                            // 43
    virtual bool RoomSetWebLayout(int32_t layout) = 0;                              // 44: LQ_WEB_LAYOUT value
    virtual bool RoomSetFakeUserBaseQuantity(uint32_t quantity) = 0;                // 45
    virtual uint32_t RoomGetFakeUserBaseQuantity() = 0;                             // 46
    virtual bool RoomPushUserQuantity2Web(bool bOn) = 0;                            // 47
    virtual bool RoomPushUserList2Web(bool bOn) = 0;                                // 48
    virtual bool RoomNotifyBroadcastMsg(const std::string& msg, bool bBuffer) = 0;  // 49
    virtual bool RoomCallPhone(const std::string& number) = 0;                      // 50
    virtual bool RoomCancelCalling(const std::string& number) = 0;                  // 51

    // Documents. DocOpen answers the engine's record (or null). An annotation
    // passed to DocAddAnnotation becomes the engine's when the call answers
    // true; an accepted add has written the new annotation id into the record
    // before it returns. DocRemoveAnnotation only reads the record's id: the
    // record stays its caller's either way.
    virtual LqDocument* DocOpen(const std::string& path) = 0;                       // 52
    virtual bool DocRemoteOpen(const std::string& path) = 0;                        // 53
    virtual bool DocNewWhiteboard(const std::string& name, bool bCreateOnce) = 0;   // 54
    virtual bool DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other) = 0; // 55
    virtual bool DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step,
                                  bool sync2other) = 0;                             // 56
    virtual bool DocSaveToServer(uint32_t docId) = 0;                               // 57
    virtual bool DocClose(uint32_t docId, bool bDelOnServer) = 0;                   // 58
    virtual bool DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) = 0;     // 59
    virtual bool DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) = 0;  // 60
    virtual bool DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId) = 0;       // 61
    virtual bool DocTranslateBegin(uint32_t docId) = 0;                             // 62
    // One converted page of a document being uploaded; the strings are read.
    virtual bool DocTranslataData(uint32_t docId, uint32_t pageHandle, uint32_t pageWidth,
                                  uint32_t pageHeight, int32_t bitCount,
                                  const std::string* titleText, const std::string* fullText,
                                  const std::string* aniCfg, const std::string* pageComment,
                                  const std::string* data) = 0;                     // 63
    virtual bool DocTranslateEnd(uint32_t docId, bool bSuccess) = 0;                // 64
    virtual LqDocument* DocGetCurrentDoc() = 0;                                     // 65

    // Chat; a message reaches the others, never its sender.
    virtual bool ChatWithPersion(const std::string& text, const std::string& richText,
                                 int64_t userId) = 0;                               // 66
    virtual bool ChatWithPanelist(const std::string& text, const std::string& richText) = 0;  // 67
    virtual bool ChatWithPublic(const std::string& text, const std::string& richText) = 0;    // 68
    virtual bool ChatEnable(int64_t userId, bool bEnable) = 0;                      // 69

    // Audio.
    virtual bool AudioOpenMic() = 0;                                                // 70
    virtual bool AudioCloseMic() = 0;                                               // 71
    virtual bool AudioOpenSpeaker() = 0;                                            // 72
    virtual bool AudioCloseSpeaker() = 0;                                           // 73
    virtual bool AudioMuteMic(bool bMute) = 0;                                      // 74
    virtual bool AudioIsMicMute() = 0;                                              // 75
    virtual bool AudioMuteSpeaker(bool bMute) = 0;                                  // 76
    virtual bool AudioIsSpeakerMute() = 0;                                          // 77
    virtual uint16_t AudioGetMicVolume() = 0;                                       // 78
    virtual bool AudioSetMicVolume(uint16_t volume) = 0;                            // 79
    virtual uint16_t AudioGetSpeakerVolume() = 0;                                   // 80
    virtual bool AudioSetSpeakerVolume(uint16_t volume) = 0;                        // 81
    virtual bool AudioStreamPlay(const std::string& stream, const std::string& streamType,
                                 bool notifyOther, const std::string& localCachingPath) = 0;  // 82
    virtual bool AudioStreamStop() = 0;                                             // 83

    // Live-on-demand media; items are named by LiveodItem::strID, times are
    // milliseconds.
    virtual bool LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) = 0;  // 84
    virtual bool LodSkip(const std::string& strID, uint32_t dwTime) = 0;            // 85
    virtual bool LodStop(const std::string& strID) = 0;                             // 86
    virtual bool LodPause(const std::string& strID) = 0;                            // 87
    virtual bool LodAdd(const std::string& name, const std::string& url) = 0;       // 88
    virtual bool LodRemove(const std::string& strID) = 0;                           // 89
    virtual bool LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps,
                                 bool* bWideRate) = 0;                              // 90: written
    virtual bool LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps,
                                 bool bWideRate) = 0;                               // 91

    // Surveys and answer cards. The card operation takes its list by value.
    virtual bool VoteAdd(const CVoteGroup* group) = 0;                              // 92
    virtual bool VoteDel(const std::string& voteId) = 0;                            // 93
    virtual bool VotePublish(const std::string& voteId, bool bForceAnswer) = 0;     // 94
    virtual bool VotePublishResult(const std::string& voteId) = 0;                  // 95
    virtual bool VoteSubmit(const std::string& voteId,
                            const std::list<CVoteResultItem>& answers) = 0;         // 96
    virtual bool VoteDeadline(const std::string& voteId) = 0;                       // 97
    virtual bool VoteAddThirdUrl(const std::string& url) = 0;                       // 98
    virtual bool VoteImport(const std::string& text) = 0;                           // 99
    virtual bool VoteExport(std::string* text) = 0;                                 // 100: written
    virtual bool CardPublish(int32_t type, CardItemList items, int32_t timeout) = 0;  // 101
    virtual bool CardPublishResult(const CardIdList& correctItems) = 0;             // 102
    virtual bool CardSubmit(const CardIdList& chosenItems) = 0;                     // 103
    virtual bool CardEnd() = 0;                                                     // 104

    // Video.
    virtual bool VideoOpenCamera() = 0;                                             // 105
    virtual bool VideoCloseCamera() = 0;                                            // 106
    virtual bool VideoDisplayVideo(int64_t userId) = 0;                             // 107
    virtual bool VideoUndisplayVideo(int64_t userId) = 0;                           // 108
    virtual bool VideoActive(int64_t userId, bool bActive) = 0;                     // 109
    virtual bool VideoSetSyncDisplay(bool bSync) = 0;                               // 110
    virtual bool reserved111() { return false; }                                    // 111
    virtual bool VideoSetParam(int64_t userId, int32_t nWidth, int32_t nHeight, int32_t nFPS,
                               int32_t nQpType) = 0;                                // 112
    virtual bool VideoGetParam(int64_t userId, int32_t* nWidth, int32_t* nHeight,
                               int32_t* nFPS, int32_t* nQpType) = 0;                // 113: written
    virtual bool reserved114() { return false; }                                    // 114

    // File transfer.
    virtual bool FtDownloadFile(uint32_t fileId, const std::string& filePath) = 0;  // 115
    virtual bool FtUploadFile(const std::string& filePath) = 0;                     // 116
    virtual bool FtCancelDownload(uint32_t fileId) = 0;                             // 117
    virtual bool FtCancelUpload(uint32_t fileId) = 0;                               // 118
    virtual bool FtRemoveFile(uint32_t fileId) = 0;                                 // 119

    // Desktop sharing.
    virtual bool AsBegin(bool flag) = 0;                                            // 120: the client passes false
    virtual bool AsEnd() = 0;                                                       // 121
    virtual bool AsForceKey() = 0;                                                  // 122: asks for a key frame
    virtual bool reserved123() { return false; }                                    // 123
    virtual bool reserved124() { return false; }                                    // 124

    // Question board. QaPublish takes the question id by value.
    virtual bool QaAddQuestion(const std::string& content) = 0;                     // 125
    virtual bool QaAddAnswer(const std::string& questionId, const std::string& answer) = 0;  // 126
    virtual bool QaPublish(std::string questionId, bool bPublish) = 0;              // 127
    virtual bool QaPush2Panelist(const std::string& questionId) = 0;                // 128
    virtual bool QaAssign2Panelist(const std::string& questionId, int64_t userId) = 0;  // 129
    virtual bool QaSetReplyByVoice(const std::string& questionId, bool bReplyByVoice) = 0;  // 130
    virtual bool QaNowReplyingByVoice(const std::string& questionId, bool bNowReplying) = 0;  // 131
    virtual bool QaNowReplyingByText(const std::string& questionId, uint32_t dwDuration) = 0;  // 132
    virtual bool QaSetState(bool bAutoDispatch, bool bAutoPublishQuestion, bool bQAEnable) = 0;  // 133

    // User lookup, lottery, privileges. Null for an unknown participant.
    virtual const UserInfo* GetUserInfoByID(int64_t userId) = 0;                    // 134
    virtual const UserInfo* GetMyUserInfo() = 0;                                    // 135
    virtual bool LotteryBegin() = 0;                                                // 136
    virtual bool LotteryEnd(const std::string& text) = 0;                           // 137
    virtual bool LotteryCancel() = 0;                                               // 138
    virtual bool InitPrvgFromXml(const std::string& xml) = 0;                       // 139

protected:
    ~IRoutine() = default;  // released through RoutineRelease only
};

// Plain C symbols, so that the library's export list reads as these names.
extern "C" {

// The process-wide engine object, created on the first call; later calls
// answer the same object until RoutineRelease. Pass 0. Null when the engine
// cannot start.
LQROUTINE_API IRoutine* RoutineInstance(int32_t reserved);

// Frees the object of RoutineInstance (no-op without one). No IRoutine
// operation may be called and no sink is called afterwards; a later
// RoutineInstance creates a fresh object.
LQROUTINE_API void RoutineRelease();

// One pump step, called every 10 ms on the main thread; delivers every pending
// event on this thread and never blocks.
LQROUTINE_API void VlHeartBeat();

// 0 errors only, 1 warnings, 2 information, 3 debug; other values are ignored.
LQROUTINE_API void set_log_level(int32_t level);

// Non-zero: the question board sends no history of earlier questions on join.
LQROUTINE_API void set_qa_history_off(int32_t off);

// Drops audio waiting to be played; called before the speaker is opened.
LQROUTINE_API void clear_audio_playbuffer();

// Lets live-on-demand media play while my microphone is open; called once
// before SetExtraInitParam.
LQROUTINE_API void set_allow_lod_with_mic();

}  // extern "C"
