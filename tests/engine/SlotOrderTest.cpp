// The engine and the client call each other through vtable slots, so every
// operation must sit at its slot number (read as VtableSlot.h says).

#include "VtableSlot.h"

#include <type_traits>

#include "LqRoutine/IRoutine.h"

#define SLOT NK_SLOT
#define OVERLOAD NK_OVERLOAD
using nk::test::expectSlots;

#if defined(__x86_64__) || defined(__i386__)

// Every slot, so that an operation added, dropped or moved anywhere shows.
TEST(SlotOrder, IRoutineMatchesTheSlotTable) {
    using R = IRoutine;
    expectSlots({
        SLOT(R, Init, 0), SLOT(R, InitWithParam, 1), SLOT(R, reserved2, 2),
        SLOT(R, SetExtraInitParam, 3), SLOT(R, Join, 4), SLOT(R, Leave, 5),
        SLOT(R, SetChatEvent, 6), SLOT(R, SetRoomEvent, 7), SLOT(R, SetDocEvent, 8),
        SLOT(R, SetAudioEvent, 9), SLOT(R, SetLodEvent, 10), SLOT(R, SetVideoEvent, 11),
        SLOT(R, SetVoteEvent, 12), SLOT(R, reserved13, 13), SLOT(R, SetAsEvent, 14),
        SLOT(R, SetQaEvent, 15), SLOT(R, reserved16, 16),
        SLOT(R, RoomLock, 17), SLOT(R, RoomPublish, 18), SLOT(R, RoomPublishTime, 19),
        SLOT(R, RoomRecord, 20), SLOT(R, RoomSetData, 21), SLOT(R, RoomOpenUserAudio, 22),
        SLOT(R, RoomCloseUserAudio, 23), SLOT(R, RoomOpenUserVideo, 24),
        SLOT(R, RoomCloseUserVideo, 25), SLOT(R, RoomSetUserTopmost, 26),
        SLOT(R, RoomEjectUser, 27), SLOT(R, RoomUpgradeUserClient, 28),
        SLOT(R, RoomInvateUserAudio, 29), SLOT(R, RoomHandup, 30), SLOT(R, RoomHanddown, 31),
        SLOT(R, RoomRollcall, 32), SLOT(R, RoomRollcallAck, 33),
        SLOT(R, RoomSaveRollcallResult, 34), SLOT(R, RoomRename, 35),
        SLOT(R, RoomIDCGetList, 36), SLOT(R, RoomIDCGetCurrent, 37),
        SLOT(R, RoomIDCSetCurrent, 38), SLOT(R, RoomDetectToken, 39), SLOT(R, RoomGetToken, 40),
        SLOT(R, RoomReleaseToken, 41), SLOT(R, RoomGrantHost, 42),
        SLOT(R, RoomGrantPresentor, 43), SLOT(R, RoomSetWebLayout, 44),
        SLOT(R, RoomSetFakeUserBaseQuantity, 45), SLOT(R, RoomGetFakeUserBaseQuantity, 46),
        SLOT(R, RoomPushUserQuantity2Web, 47), SLOT(R, RoomPushUserList2Web, 48),
        SLOT(R, RoomNotifyBroadcastMsg, 49), SLOT(R, RoomCallPhone, 50),
        SLOT(R, RoomCancelCalling, 51),
        SLOT(R, DocOpen, 52), SLOT(R, DocRemoteOpen, 53), SLOT(R, DocNewWhiteboard, 54),
        SLOT(R, DocGotoPage, 55), SLOT(R, DocGotoAnimation, 56), SLOT(R, DocSaveToServer, 57),
        SLOT(R, DocClose, 58), SLOT(R, DocAddAnnotation, 59), SLOT(R, DocRemoveAnnotation, 60),
        SLOT(R, DocRemoveAllAnnotation, 61), SLOT(R, DocTranslateBegin, 62),
        SLOT(R, DocTranslataData, 63), SLOT(R, DocTranslateEnd, 64),
        SLOT(R, DocGetCurrentDoc, 65),
        SLOT(R, ChatWithPersion, 66), SLOT(R, ChatWithPanelist, 67), SLOT(R, ChatWithPublic, 68),
        SLOT(R, ChatEnable, 69),
        SLOT(R, AudioOpenMic, 70), SLOT(R, AudioCloseMic, 71), SLOT(R, AudioOpenSpeaker, 72),
        SLOT(R, AudioCloseSpeaker, 73), SLOT(R, AudioMuteMic, 74), SLOT(R, AudioIsMicMute, 75),
        SLOT(R, AudioMuteSpeaker, 76), SLOT(R, AudioIsSpeakerMute, 77),
        SLOT(R, AudioGetMicVolume, 78), SLOT(R, AudioSetMicVolume, 79),
        SLOT(R, AudioGetSpeakerVolume, 80), SLOT(R, AudioSetSpeakerVolume, 81),
        SLOT(R, AudioStreamPlay, 82), SLOT(R, AudioStreamStop, 83),
        SLOT(R, LodStart, 84), SLOT(R, LodSkip, 85), SLOT(R, LodStop, 86), SLOT(R, LodPause, 87),
        SLOT(R, LodAdd, 88), SLOT(R, LodRemove, 89), SLOT(R, LodGetPlayParam, 90),
        SLOT(R, LodSetPlayParam, 91),
        SLOT(R, VoteAdd, 92), SLOT(R, VoteDel, 93), SLOT(R, VotePublish, 94),
        SLOT(R, VotePublishResult, 95), SLOT(R, VoteSubmit, 96), SLOT(R, VoteDeadline, 97),
        SLOT(R, VoteAddThirdUrl, 98), SLOT(R, VoteImport, 99), SLOT(R, VoteExport, 100),
        SLOT(R, CardPublish, 101), SLOT(R, CardPublishResult, 102), SLOT(R, CardSubmit, 103),
        SLOT(R, CardEnd, 104),
        SLOT(R, VideoOpenCamera, 105), SLOT(R, VideoCloseCamera, 106),
        SLOT(R, VideoDisplayVideo, 107), SLOT(R, VideoUndisplayVideo, 108),
        SLOT(R, VideoActive, 109), SLOT(R, VideoSetSyncDisplay, 110), SLOT(R, reserved111, 111),
        SLOT(R, VideoSetParam, 112), SLOT(R, VideoGetParam, 113), SLOT(R, reserved114, 114),
        SLOT(R, FtDownloadFile, 115), SLOT(R, FtUploadFile, 116), SLOT(R, FtCancelDownload, 117),
        SLOT(R, FtCancelUpload, 118), SLOT(R, FtRemoveFile, 119),
        SLOT(R, AsBegin, 120), SLOT(R, AsEnd, 121), SLOT(R, AsForceKey, 122),
        SLOT(R, reserved123, 123), SLOT(R, reserved124, 124),
        SLOT(R, QaAddQuestion, 125), SLOT(R, QaAddAnswer, 126), SLOT(R, QaPublish, 127),
        SLOT(R, QaPush2Panelist, 128), SLOT(R, QaAssign2Panelist, 129),
        SLOT(R, QaSetReplyByVoice, 130), SLOT(R, QaNowReplyingByVoice, 131),
        SLOT(R, QaNowReplyingByText, 132), SLOT(R, QaSetState, 133),
        SLOT(R, GetUserInfoByID, 134), SLOT(R, GetMyUserInfo, 135), SLOT(R, LotteryBegin, 136),
        SLOT(R, LotteryEnd, 137), SLOT(R, LotteryCancel, 138), SLOT(R, InitPrvgFromXml, 139),
    });
}

// First, last, overloaded and defaulted operations of each event interface.
TEST(SlotOrder, EventInterfacesMatchTheirSlotTables) {
    expectSlots({
        SLOT(IRoomEvent, OnInit, 0), SLOT(IRoomEvent, OnRoomUserUpdate, 9),
        SLOT(IRoomEvent, OnRoomSendLog, 16), SLOT(IRoomEvent, OnRoomPhoneCallingStatus, 18),
        OVERLOAD(IRoomEvent, OnSettingQuery, bool (IRoomEvent::*)(const std::string&, int32_t&), 19),
        OVERLOAD(IRoomEvent, OnSettingQuery,
                 bool (IRoomEvent::*)(const std::string&, std::string&), 20),
        OVERLOAD(IRoomEvent, OnSettingSet, bool (IRoomEvent::*)(const std::string&, int32_t), 21),
        OVERLOAD(IRoomEvent, OnSettingSet,
                 bool (IRoomEvent::*)(const std::string&, const std::string&), 22),
        SLOT(IRoomEvent, OnNetworkBandwidth, 25), SLOT(IRoomEvent, OnLottery, 26),
        SLOT(IRoomEvent, OnRoomPushUserList2WebChange, 29),

        SLOT(IChatEvent, OnChatJoinConfirm, 0), SLOT(IChatEvent, OnChatMessage, 1),
        SLOT(IChatEvent, OnChatEmotionIconUpdate, 3),
        SLOT(IChatEvent, OnChatWithPersion, 4), SLOT(IChatEvent, OnChatWithPanelist, 5),
        SLOT(IChatEvent, OnChatWithPublic, 6), SLOT(IChatEvent, OnChatWithPersionFailed, 7),

        SLOT(IDocEvent, OnDocJoinConfirm, 0), SLOT(IDocEvent, OnDocGotoPage, 3),
        SLOT(IDocEvent, OnDocPageReady, 5), SLOT(IDocEvent, OnDocRemoveAnno, 7),

        SLOT(IAudioEvent, OnAudioJoinConfirm, 0), SLOT(IAudioEvent, OnAudioMicVolume, 5),
        OVERLOAD(IAudioEvent, OnAudioSpeakerLevel, void (IAudioEvent::*)(uint16_t), 9),
        OVERLOAD(IAudioEvent, OnAudioSpeakerLevel, void (IAudioEvent::*)(uint16_t, int64_t), 10),
        SLOT(IAudioEvent, OnAudioStreamPlayStatus, 12),

        SLOT(IVideoEvent, OnVideoJoinConfirm, 0), SLOT(IVideoEvent, OnVideoSyncDisplay, 9),
        SLOT(IVideoEvent, OnVideoData4Render, 10), SLOT(IVideoEvent, OnVideoStartCaptureVideo, 11),
        SLOT(IVideoEvent, OnVideoNumberOfCaptureDevices, 13),
        SLOT(IVideoEvent, OnVideoGetDevice, 14),

        SLOT(IAsEvent, OnAsJoinConfirm, 0), SLOT(IAsEvent, OnAsData, 2),
        SLOT(IAsEvent, OnAsCaptureData, 4), SLOT(IAsEvent, OnAsQueryFps, 5),

        SLOT(ILodEvent, OnLodJoinConfirm, 0), SLOT(ILodEvent, OnLodStart, 2),
        SLOT(ILodEvent, OnLodPlaying, 6), SLOT(ILodEvent, OnLodResourceRemove, 8),

        SLOT(IQaEvent, OnQaJoinConfirm, 0), SLOT(IQaEvent, OnQaQuestion, 2),

        SLOT(IVoteEvent, OnVoteJoinConfirm, 0), SLOT(IVoteEvent, OnVotePostUrl, 7),
        SLOT(IVoteEvent, OnCardPublish, 8), SLOT(IVoteEvent, OnCardEnd, 11),

        SLOT(IFtEvent, OnFtJoinConfirm, 0), SLOT(IFtEvent, OnFtNewFile, 2),
        SLOT(IFtEvent, OnFtDownloadProgress, 5),

        SLOT(IVideoDataSink, PushVideoData, 0),
    });
}

#else

TEST(SlotOrder, NeedsTheItaniumMemberPointerLayout) { GTEST_SKIP() << "not an x86 target"; }

#endif

// Neither side may delete the other's objects through an interface: the
// destructors are protected and non-virtual, so such a delete fails to compile.
template <class... T>
constexpr bool protectedNonVirtualDestructors() {
    return ((!std::is_destructible_v<T> && !std::has_virtual_destructor_v<T>) && ...);
}
static_assert(protectedNonVirtualDestructors<IRoutine, IRoomEvent, IChatEvent, IDocEvent,
                                             IAudioEvent, IVideoEvent, IAsEvent, ILodEvent,
                                             IQaEvent, IVoteEvent, IFtEvent, IVideoDataSink>());
