// One recording override per engine slot, numbered as in IRoutine.h.
#include "FakeRoutine.h"

// The bool methods here share this shape: record the call with its slot number, name and formatted
// arguments, then ask boolAnswer for the result by that same name. The name is written twice as
// plain text, which the compiler can't compare with the method's own, so a rename has to change
// both strings. The launch code takes no part in choosing the result.
bool FakeRoutine::Init(const std::string& launchCode) {
    record(0, "Init", {fmt(launchCode)});
    return boolAnswer("Init");
}

bool FakeRoutine::InitWithParam(const std::string& keyValueText) {
    record(1, "InitWithParam", {fmt(keyValueText)});
    return boolAnswer("InitWithParam");
}

void FakeRoutine::SetExtraInitParam(const ExtraInitParam* param) {
    // The number is the engine slot, not a running count: 1 is followed by 3 here, and 12 by 14
    // further down. Renumbering by position in this file would move the later entries away from
    // the interface's numbering.
    record(3, "SetExtraInitParam", {fmt(param)});
    // Assigns the pointed-to value instead of keeping the pointer, so a test can look at it after
    // the call. A null param leaves the value from an earlier call in place; only the recorded
    // call then shows that null was passed.
    if (param) lastExtraInitParam = *param;
}

// Takes no arguments, so the recorded list is empty. No earlier Init is checked for here; a test
// that cares about the order has to read it from the recorded calls.
bool FakeRoutine::Join() {
    record(4, "Join", {});
    return boolAnswer("Join");
}

bool FakeRoutine::Leave(bool bTerminate) {
    record(5, "Leave", {fmt(bTerminate)});
    return boolAnswer("Leave");
}

// Keeps the sink so that it can be reached through chatSink after the call. A second call replaces
// the first sink, and null clears it. The other Set...Event methods work the same way, each with a
// field of its own, so changing one kind of sink leaves the others alone. The sink has to stay
// alive for as long as events are sent through the field.
void FakeRoutine::SetChatEvent(IChatEvent* sink) {
    record(6, "SetChatEvent", {fmt(sink)});
    chatSink = sink;
}

void FakeRoutine::SetRoomEvent(IRoomEvent* sink) {
    record(7, "SetRoomEvent", {fmt(sink)});
    roomSink = sink;
}

void FakeRoutine::SetDocEvent(IDocEvent* sink) {
    record(8, "SetDocEvent", {fmt(sink)});
    docSink = sink;
}

void FakeRoutine::SetAudioEvent(IAudioEvent* sink) {
    record(9, "SetAudioEvent", {fmt(sink)});
    audioSink = sink;
}

void FakeRoutine::SetLodEvent(ILodEvent* sink) {
    record(10, "SetLodEvent", {fmt(sink)});
    lodSink = sink;
}

void FakeRoutine::SetVideoEvent(IVideoEvent* sink) {
    record(11, "SetVideoEvent", {fmt(sink)});
    videoSink = sink;
}

void FakeRoutine::SetVoteEvent(IVoteEvent* sink) {
    record(12, "SetVoteEvent", {fmt(sink)});
    voteSink = sink;
}

void FakeRoutine::SetAsEvent(IAsEvent* sink) {
    record(14, "SetAsEvent", {fmt(sink)});
    asSink = sink;
}

void FakeRoutine::SetQaEvent(IQaEvent* sink) {
    record(15, "SetQaEvent", {fmt(sink)});
    qaSink = sink;
}

bool FakeRoutine::RoomLock(bool bLock) {
    record(17, "RoomLock", {fmt(bLock)});
    return boolAnswer("RoomLock");
}

bool FakeRoutine::RoomPublish(STATE state) {
    record(18, "RoomPublish", {fmt(state)});
    return boolAnswer("RoomPublish");
}

// Numeric results come from numberAnswer and are narrowed to the return type. With an integer
// answer the conversion to uint32_t wraps, so -1 would reach the caller as 4294967295.
uint32_t FakeRoutine::RoomPublishTime() {
    record(19, "RoomPublishTime", {});
    return static_cast<uint32_t>(numberAnswer("RoomPublishTime"));
}

bool FakeRoutine::RoomRecord(STATE state) {
    record(20, "RoomRecord", {fmt(state)});
    return boolAnswer("RoomRecord");
}

bool FakeRoutine::RoomSetData(const std::string& key, int64_t value) {
    record(21, "RoomSetData", {fmt(key), fmt(value)});
    return boolAnswer("RoomSetData");
}

bool FakeRoutine::RoomOpenUserAudio(int64_t userId) {
    record(22, "RoomOpenUserAudio", {fmt(userId)});
    return boolAnswer("RoomOpenUserAudio");
}

// Closing does not look for an earlier open. Both calls just record and answer, so a close without
// an open takes the same path as a matched pair.
bool FakeRoutine::RoomCloseUserAudio(int64_t userId) {
    record(23, "RoomCloseUserAudio", {fmt(userId)});
    return boolAnswer("RoomCloseUserAudio");
}

bool FakeRoutine::RoomOpenUserVideo(int64_t userId) {
    record(24, "RoomOpenUserVideo", {fmt(userId)});
    return boolAnswer("RoomOpenUserVideo");
}

bool FakeRoutine::RoomCloseUserVideo(int64_t userId) {
    record(25, "RoomCloseUserVideo", {fmt(userId)});
    return boolAnswer("RoomCloseUserVideo");
}

bool FakeRoutine::RoomSetUserTopmost(int64_t userId, bool top) {
    record(26, "RoomSetUserTopmost", {fmt(userId), fmt(top)});
    return boolAnswer("RoomSetUserTopmost");
}

bool FakeRoutine::RoomEjectUser(int64_t userId, bool blockIP) {
    record(27, "RoomEjectUser", {fmt(userId), fmt(blockIP)});
    return boolAnswer("RoomEjectUser");
}

bool FakeRoutine::RoomUpgradeUserClient(int64_t userId) {
    record(28, "RoomUpgradeUserClient", {fmt(userId)});
    return boolAnswer("RoomUpgradeUserClient");
}

bool FakeRoutine::RoomInvateUserAudio(int64_t userId, bool bOn) {
    record(29, "RoomInvateUserAudio", {fmt(userId), fmt(bOn)});
    return boolAnswer("RoomInvateUserAudio");
}

bool FakeRoutine::RoomHandup(const std::string& extraData) {
    record(30, "RoomHandup", {fmt(extraData)});
    return boolAnswer("RoomHandup");
}

bool FakeRoutine::RoomHanddown(bool bAll) {
    record(31, "RoomHanddown", {fmt(bAll)});
    return boolAnswer("RoomHanddown");
}

bool FakeRoutine::RoomRollcall(int32_t countDown) {
    record(32, "RoomRollcall", {fmt(countDown)});
    return boolAnswer("RoomRollcall");
}

bool FakeRoutine::RoomRollcallAck() {
    record(33, "RoomRollcallAck", {});
    return boolAnswer("RoomRollcallAck");
}

bool FakeRoutine::RoomSaveRollcallResult() {
    record(34, "RoomSaveRollcallResult", {});
    return boolAnswer("RoomSaveRollcallResult");
}

// Both texts are optional pointers and go to fmt as they are. Dereferencing them here would crash
// on a rename that passes null for the name or the user data.
bool FakeRoutine::RoomRename(int64_t userId, const std::string* newName, const std::string* userData) {
    record(35, "RoomRename", {fmt(userId), fmt(newName), fmt(userData)});
    return boolAnswer("RoomRename");
}

bool FakeRoutine::RoomIDCGetList(std::vector<IDCInfo>* list) {
    record(36, "RoomIDCGetList", {fmt(list)});
    // Appends behind whatever the caller's vector already holds. With two entries in idcList, two
    // calls on the same vector leave four. The fill does not depend on the answer below, so a test
    // can have the list filled and still return false.
    if (list) list->insert(list->end(), idcList.begin(), idcList.end());
    return boolAnswer("RoomIDCGetList");
}

bool FakeRoutine::RoomIDCGetCurrent(std::string* idcID) {
    record(37, "RoomIDCGetCurrent", {fmt(idcID)});
    // Overwrites the caller's string, unlike the list getter above, which appends. A null pointer
    // skips the write, but the call is still recorded and answered.
    if (idcID) *idcID = currentIDC;
    return boolAnswer("RoomIDCGetCurrent");
}

// Records the requested id without storing it in currentIDC. A RoomIDCGetCurrent after this call
// therefore still reports what currentIDC held before, unless the test changes that field itself.
bool FakeRoutine::RoomIDCSetCurrent(const std::string& idcID) {
    record(38, "RoomIDCSetCurrent", {fmt(idcID)});
    return boolAnswer("RoomIDCSetCurrent");
}

// Signed, so a negative answer stays negative. RoomGetToken and RoomReleaseToken keep no token
// state in their bodies; what this returns is settled by the answer under its own name.
int32_t FakeRoutine::RoomDetectToken() {
    record(39, "RoomDetectToken", {});
    return static_cast<int32_t>(numberAnswer("RoomDetectToken"));
}

bool FakeRoutine::RoomGetToken(int32_t token) {
    record(40, "RoomGetToken", {fmt(token)});
    return boolAnswer("RoomGetToken");
}

bool FakeRoutine::RoomReleaseToken() {
    record(41, "RoomReleaseToken", {});
    return boolAnswer("RoomReleaseToken");
}

bool FakeRoutine::RoomGrantHost(int64_t userId) {
    record(42, "RoomGrantHost", {fmt(userId)});
    return boolAnswer("RoomGrantHost");
}

bool FakeRoutine::RoomGrantPresentor(int64_t userId) {
    record(43, "RoomGrantPresentor", {fmt(userId)});
    return boolAnswer("RoomGrantPresentor");
}

bool FakeRoutine::RoomSetWebLayout(int32_t layout) {
    record(44, "RoomSetWebLayout", {fmt(layout)});
    return boolAnswer("RoomSetWebLayout");
}

bool FakeRoutine::RoomSetFakeUserBaseQuantity(uint32_t quantity) {
    record(45, "RoomSetFakeUserBaseQuantity", {fmt(quantity)});
    return boolAnswer("RoomSetFakeUserBaseQuantity");
}

// Does not read back the quantity given to RoomSetFakeUserBaseQuantity, which is only recorded. A
// test that expects 50 here has to supply 50 as the number answer for this name.
uint32_t FakeRoutine::RoomGetFakeUserBaseQuantity() {
    record(46, "RoomGetFakeUserBaseQuantity", {});
    return static_cast<uint32_t>(numberAnswer("RoomGetFakeUserBaseQuantity"));
}

bool FakeRoutine::RoomPushUserQuantity2Web(bool bOn) {
    record(47, "RoomPushUserQuantity2Web", {fmt(bOn)});
    return boolAnswer("RoomPushUserQuantity2Web");
}

bool FakeRoutine::RoomPushUserList2Web(bool bOn) {
    record(48, "RoomPushUserList2Web", {fmt(bOn)});
    return boolAnswer("RoomPushUserList2Web");
}

bool FakeRoutine::RoomNotifyBroadcastMsg(const std::string& msg, bool bBuffer) {
    record(49, "RoomNotifyBroadcastMsg", {fmt(msg), fmt(bBuffer)});
    return boolAnswer("RoomNotifyBroadcastMsg");
}

bool FakeRoutine::RoomCallPhone(const std::string& number) {
    record(50, "RoomCallPhone", {fmt(number)});
    return boolAnswer("RoomCallPhone");
}

bool FakeRoutine::RoomCancelCalling(const std::string& number) {
    record(51, "RoomCancelCalling", {fmt(number)});
    return boolAnswer("RoomCancelCalling");
}

// Returns the same document pointer whatever the path is, and creates nothing. There is no bool
// answer to consult, so a failed open is played by leaving document null.
LqDocument* FakeRoutine::DocOpen(const std::string& path) {
    record(52, "DocOpen", {fmt(path)});
    return document;
}

bool FakeRoutine::DocRemoteOpen(const std::string& path) {
    record(53, "DocRemoteOpen", {fmt(path)});
    return boolAnswer("DocRemoteOpen");
}

bool FakeRoutine::DocNewWhiteboard(const std::string& name, bool bCreateOnce) {
    record(54, "DocNewWhiteboard", {fmt(name), fmt(bCreateOnce)});
    return boolAnswer("DocNewWhiteboard");
}

// docId and pageId have the same type, so swapping them would compile without complaint. They are
// recorded in declaration order: document 3, page 5 must appear with 3 first.
bool FakeRoutine::DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other) {
    record(55, "DocGotoPage", {fmt(docId), fmt(pageId), fmt(sync2other)});
    return boolAnswer("DocGotoPage");
}

bool FakeRoutine::DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step, bool sync2other) {
    record(56, "DocGotoAnimation", {fmt(docId), fmt(pageId), fmt(step), fmt(sync2other)});
    return boolAnswer("DocGotoAnimation");
}

bool FakeRoutine::DocSaveToServer(uint32_t docId) {
    record(57, "DocSaveToServer", {fmt(docId)});
    return boolAnswer("DocSaveToServer");
}

bool FakeRoutine::DocClose(uint32_t docId, bool bDelOnServer) {
    record(58, "DocClose", {fmt(docId), fmt(bDelOnServer)});
    return boolAnswer("DocClose");
}

bool FakeRoutine::DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    record(59, "DocAddAnnotation", {fmt(docId), fmt(pageId), fmt(pAnno)});
    // The hook runs after the call has been recorded, so anything it records itself comes later in
    // the order. It gets the raw pointer while the call is still in progress, and a null pAnno is
    // passed on unchecked. Without a hook the step is skipped and the answer is given as usual.
    if (onDocAddAnnotation) onDocAddAnnotation(docId, pageId, pAnno);
    return boolAnswer("DocAddAnnotation");
}

bool FakeRoutine::DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    record(60, "DocRemoveAnnotation", {fmt(docId), fmt(pageId), fmt(pAnno)});
    // Has a hook separate from the one for adding, so a test can watch removals alone. The hook's
    // outcome does not feed into the result, which still comes from boolAnswer.
    if (onDocRemoveAnnotation) onDocRemoveAnnotation(docId, pageId, pAnno);
    return boolAnswer("DocRemoveAnnotation");
}

bool FakeRoutine::DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId) {
    record(61, "DocRemoveAllAnnotation", {fmt(docId), fmt(pageId)});
    return boolAnswer("DocRemoveAllAnnotation");
}

bool FakeRoutine::DocTranslateBegin(uint32_t docId) {
    record(62, "DocTranslateBegin", {fmt(docId)});
    return boolAnswer("DocTranslateBegin");
}

// The five numbers are recorded first and then the five optional texts, in declaration order.
// Neighbouring arguments share a type, so a swapped pair would show up only in the recorded entry.
// The texts stay pointers up to fmt, because any of them may be null.
bool FakeRoutine::DocTranslataData(uint32_t docId, uint32_t pageHandle, uint32_t pageWidth, uint32_t pageHeight, int32_t bitCount, const std::string* titleText, const std::string* fullText, const std::string* aniCfg, const std::string* pageComment, const std::string* data) {
    record(63, "DocTranslataData", {fmt(docId), fmt(pageHandle), fmt(pageWidth), fmt(pageHeight), fmt(bitCount), fmt(titleText), fmt(fullText), fmt(aniCfg), fmt(pageComment), fmt(data)});
    return boolAnswer("DocTranslataData");
}

bool FakeRoutine::DocTranslateEnd(uint32_t docId, bool bSuccess) {
    record(64, "DocTranslateEnd", {fmt(docId), fmt(bSuccess)});
    return boolAnswer("DocTranslateEnd");
}

// Shares the document field with DocOpen, so both hand out the same pointer. It does not depend on
// DocOpen having been called, and DocClose does not reset it.
LqDocument* FakeRoutine::DocGetCurrentDoc() {
    record(65, "DocGetCurrentDoc", {});
    return document;
}

// The plain text comes before the rich text, and the user id last. Both texts are recorded, so a
// test can tell when the bridge mixes the two up.
bool FakeRoutine::ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId) {
    record(66, "ChatWithPersion", {fmt(text), fmt(richText), fmt(userId)});
    return boolAnswer("ChatWithPersion");
}

bool FakeRoutine::ChatWithPanelist(const std::string& text, const std::string& richText) {
    record(67, "ChatWithPanelist", {fmt(text), fmt(richText)});
    return boolAnswer("ChatWithPanelist");
}

bool FakeRoutine::ChatWithPublic(const std::string& text, const std::string& richText) {
    record(68, "ChatWithPublic", {fmt(text), fmt(richText)});
    return boolAnswer("ChatWithPublic");
}

bool FakeRoutine::ChatEnable(int64_t userId, bool bEnable) {
    record(69, "ChatEnable", {fmt(userId), fmt(bEnable)});
    return boolAnswer("ChatEnable");
}

bool FakeRoutine::AudioOpenMic() {
    record(70, "AudioOpenMic", {});
    return boolAnswer("AudioOpenMic");
}

bool FakeRoutine::AudioCloseMic() {
    record(71, "AudioCloseMic", {});
    return boolAnswer("AudioCloseMic");
}

bool FakeRoutine::AudioOpenSpeaker() {
    record(72, "AudioOpenSpeaker", {});
    return boolAnswer("AudioOpenSpeaker");
}

bool FakeRoutine::AudioCloseSpeaker() {
    record(73, "AudioCloseSpeaker", {});
    return boolAnswer("AudioCloseSpeaker");
}

bool FakeRoutine::AudioMuteMic(bool bMute) {
    record(74, "AudioMuteMic", {fmt(bMute)});
    return boolAnswer("AudioMuteMic");
}

// Answers under its own name and not from the last AudioMuteMic, which stores nothing. After
// muting, this still returns whatever the test has arranged for AudioIsMicMute.
bool FakeRoutine::AudioIsMicMute() {
    record(75, "AudioIsMicMute", {});
    return boolAnswer("AudioIsMicMute");
}

bool FakeRoutine::AudioMuteSpeaker(bool bMute) {
    record(76, "AudioMuteSpeaker", {fmt(bMute)});
    return boolAnswer("AudioMuteSpeaker");
}

bool FakeRoutine::AudioIsSpeakerMute() {
    record(77, "AudioIsSpeakerMute", {});
    return boolAnswer("AudioIsSpeakerMute");
}

// Narrows to 16 bits. An integer answer from 0 to 65535 arrives unchanged, while 65537 would come
// out as 1, so test values should stay within that range.
uint16_t FakeRoutine::AudioGetMicVolume() {
    record(78, "AudioGetMicVolume", {});
    return static_cast<uint16_t>(numberAnswer("AudioGetMicVolume"));
}

bool FakeRoutine::AudioSetMicVolume(uint16_t volume) {
    record(79, "AudioSetMicVolume", {fmt(volume)});
    return boolAnswer("AudioSetMicVolume");
}

uint16_t FakeRoutine::AudioGetSpeakerVolume() {
    record(80, "AudioGetSpeakerVolume", {});
    return static_cast<uint16_t>(numberAnswer("AudioGetSpeakerVolume"));
}

bool FakeRoutine::AudioSetSpeakerVolume(uint16_t volume) {
    record(81, "AudioSetSpeakerVolume", {fmt(volume)});
    return boolAnswer("AudioSetSpeakerVolume");
}

bool FakeRoutine::AudioStreamPlay(const std::string& stream, const std::string& streamType, bool notifyOther, const std::string& localCachingPath) {
    record(82, "AudioStreamPlay", {fmt(stream), fmt(streamType), fmt(notifyOther), fmt(localCachingPath)});
    return boolAnswer("AudioStreamPlay");
}

bool FakeRoutine::AudioStreamStop() {
    record(83, "AudioStreamStop", {});
    return boolAnswer("AudioStreamStop");
}

// The id, time and play count are recorded as given, with no range check and no playback state.
// LodSkip, LodPause and LodStop can thus be called for an id that was never started.
bool FakeRoutine::LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) {
    record(84, "LodStart", {fmt(strID), fmt(dwTime), fmt(nPlayTimes)});
    return boolAnswer("LodStart");
}

bool FakeRoutine::LodSkip(const std::string& strID, uint32_t dwTime) {
    record(85, "LodSkip", {fmt(strID), fmt(dwTime)});
    return boolAnswer("LodSkip");
}

bool FakeRoutine::LodStop(const std::string& strID) {
    record(86, "LodStop", {fmt(strID)});
    return boolAnswer("LodStop");
}

bool FakeRoutine::LodPause(const std::string& strID) {
    record(87, "LodPause", {fmt(strID)});
    return boolAnswer("LodPause");
}

bool FakeRoutine::LodAdd(const std::string& name, const std::string& url) {
    record(88, "LodAdd", {fmt(name), fmt(url)});
    return boolAnswer("LodAdd");
}

bool FakeRoutine::LodRemove(const std::string& strID) {
    record(89, "LodRemove", {fmt(strID)});
    return boolAnswer("LodRemove");
}

bool FakeRoutine::LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps, bool* bWideRate) {
    record(90, "LodGetPlayParam", {fmt(nWidth), fmt(nHeight), fmt(nFps), fmt(bWideRate)});
    // The hook is the only place here that writes the four out parameters. Without one, a caller's
    // width preset to -1 stays -1 even if the answer is true. The arguments were already formatted
    // above, so the recorded entry can't show what the hook writes.
    if (onLodGetPlayParam) onLodGetPlayParam(nWidth, nHeight, nFps, bWideRate);
    return boolAnswer("LodGetPlayParam");
}

bool FakeRoutine::LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps, bool bWideRate) {
    record(91, "LodSetPlayParam", {fmt(nWidth), fmt(nHeight), fmt(nFps), fmt(bWideRate)});
    return boolAnswer("LodSetPlayParam");
}

bool FakeRoutine::VoteAdd(const CVoteGroup* group) {
    record(92, "VoteAdd", {fmt(group)});
    // Lets a test inspect the group while the bridge's call is still running, which matters if the
    // group lives only that long. The pointer is not checked for null before it is passed on.
    if (onVoteAdd) onVoteAdd(group);
    return boolAnswer("VoteAdd");
}

bool FakeRoutine::VoteDel(const std::string& voteId) {
    record(93, "VoteDel", {fmt(voteId)});
    return boolAnswer("VoteDel");
}

bool FakeRoutine::VotePublish(const std::string& voteId, bool bForceAnswer) {
    record(94, "VotePublish", {fmt(voteId), fmt(bForceAnswer)});
    return boolAnswer("VotePublish");
}

bool FakeRoutine::VotePublishResult(const std::string& voteId) {
    record(95, "VotePublishResult", {fmt(voteId)});
    return boolAnswer("VotePublishResult");
}

bool FakeRoutine::VoteSubmit(const std::string& voteId, const std::list<CVoteResultItem>& answers) {
    record(96, "VoteSubmit", {fmt(voteId), fmt(answers)});
    // Hands over the caller's list by reference after it has been recorded. A hook that wants the
    // answers after the call returns has to copy them.
    if (onVoteSubmit) onVoteSubmit(voteId, answers);
    return boolAnswer("VoteSubmit");
}

bool FakeRoutine::VoteDeadline(const std::string& voteId) {
    record(97, "VoteDeadline", {fmt(voteId)});
    return boolAnswer("VoteDeadline");
}

bool FakeRoutine::VoteAddThirdUrl(const std::string& url) {
    record(98, "VoteAddThirdUrl", {fmt(url)});
    return boolAnswer("VoteAddThirdUrl");
}

bool FakeRoutine::VoteImport(const std::string& text) {
    record(99, "VoteImport", {fmt(text)});
    return boolAnswer("VoteImport");
}

bool FakeRoutine::VoteExport(std::string* text) {
    record(100, "VoteExport", {fmt(text)});
    // Gives the hook the caller's string to fill. With no hook the string stays as it was,
    // whatever boolAnswer returns.
    if (onVoteExport) onVoteExport(text);
    return boolAnswer("VoteExport");
}

bool FakeRoutine::CardPublish(int32_t type, CardItemList items, int32_t timeout) {
    record(101, "CardPublish", {fmt(type), fmt(items), fmt(timeout)});
    // Receives the items from this method's own by-value parameter, together with the type and the
    // timeout as the bridge passed them.
    if (onCardPublish) onCardPublish(type, items, timeout);
    return boolAnswer("CardPublish");
}

bool FakeRoutine::CardPublishResult(const CardIdList& correctItems) {
    record(102, "CardPublishResult", {fmt(correctItems)});
    if (onCardPublishResult) onCardPublishResult(correctItems);
    return boolAnswer("CardPublishResult");
}

bool FakeRoutine::CardSubmit(const CardIdList& chosenItems) {
    record(103, "CardSubmit", {fmt(chosenItems)});
    if (onCardSubmit) onCardSubmit(chosenItems);
    return boolAnswer("CardSubmit");
}

bool FakeRoutine::CardEnd() {
    record(104, "CardEnd", {});
    return boolAnswer("CardEnd");
}

bool FakeRoutine::VideoOpenCamera() {
    record(105, "VideoOpenCamera", {});
    return boolAnswer("VideoOpenCamera");
}

bool FakeRoutine::VideoCloseCamera() {
    record(106, "VideoCloseCamera", {});
    return boolAnswer("VideoCloseCamera");
}

bool FakeRoutine::VideoDisplayVideo(int64_t userId) {
    record(107, "VideoDisplayVideo", {fmt(userId)});
    return boolAnswer("VideoDisplayVideo");
}

// Doesn't check that the user's video was displayed before. Like VideoDisplayVideo, it keeps no
// set of shown users.
bool FakeRoutine::VideoUndisplayVideo(int64_t userId) {
    record(108, "VideoUndisplayVideo", {fmt(userId)});
    return boolAnswer("VideoUndisplayVideo");
}

bool FakeRoutine::VideoActive(int64_t userId, bool bActive) {
    record(109, "VideoActive", {fmt(userId), fmt(bActive)});
    return boolAnswer("VideoActive");
}

bool FakeRoutine::VideoSetSyncDisplay(bool bSync) {
    record(110, "VideoSetSyncDisplay", {fmt(bSync)});
    return boolAnswer("VideoSetSyncDisplay");
}

// Width, height, frame rate and nQpType are all int32_t, so only their position tells them apart.
// A bridge that swapped width and height would be caught by comparing the recorded order, such as
// 640 before 480.
bool FakeRoutine::VideoSetParam(int64_t userId, int32_t nWidth, int32_t nHeight, int32_t nFPS, int32_t nQpType) {
    record(112, "VideoSetParam", {fmt(userId), fmt(nWidth), fmt(nHeight), fmt(nFPS), fmt(nQpType)});
    return boolAnswer("VideoSetParam");
}

bool FakeRoutine::VideoGetParam(int64_t userId, int32_t* nWidth, int32_t* nHeight, int32_t* nFPS, int32_t* nQpType) {
    record(113, "VideoGetParam", {fmt(userId), fmt(nWidth), fmt(nHeight), fmt(nFPS), fmt(nQpType)});
    // Passes the user id along with the out parameters, so one hook can give different values for
    // different users. Without a hook nothing is written to them.
    if (onVideoGetParam) onVideoGetParam(userId, nWidth, nHeight, nFPS, nQpType);
    return boolAnswer("VideoGetParam");
}

bool FakeRoutine::FtDownloadFile(uint32_t fileId, const std::string& filePath) {
    record(115, "FtDownloadFile", {fmt(fileId), fmt(filePath)});
    return boolAnswer("FtDownloadFile");
}

bool FakeRoutine::FtUploadFile(const std::string& filePath) {
    record(116, "FtUploadFile", {fmt(filePath)});
    return boolAnswer("FtUploadFile");
}

bool FakeRoutine::FtCancelDownload(uint32_t fileId) {
    record(117, "FtCancelDownload", {fmt(fileId)});
    return boolAnswer("FtCancelDownload");
}

// Takes the same kind of argument as FtCancelDownload. Slot 118 against 117 and the name are what
// show which of the two the bridge chose.
bool FakeRoutine::FtCancelUpload(uint32_t fileId) {
    record(118, "FtCancelUpload", {fmt(fileId)});
    return boolAnswer("FtCancelUpload");
}

bool FakeRoutine::FtRemoveFile(uint32_t fileId) {
    record(119, "FtRemoveFile", {fmt(fileId)});
    return boolAnswer("FtRemoveFile");
}

bool FakeRoutine::AsBegin(bool flag) {
    record(120, "AsBegin", {fmt(flag)});
    return boolAnswer("AsBegin");
}

bool FakeRoutine::AsEnd() {
    record(121, "AsEnd", {});
    return boolAnswer("AsEnd");
}

bool FakeRoutine::AsForceKey() {
    record(122, "AsForceKey", {});
    return boolAnswer("AsForceKey");
}

bool FakeRoutine::QaAddQuestion(const std::string& content) {
    record(125, "QaAddQuestion", {fmt(content)});
    return boolAnswer("QaAddQuestion");
}

bool FakeRoutine::QaAddAnswer(const std::string& questionId, const std::string& answer) {
    record(126, "QaAddAnswer", {fmt(questionId), fmt(answer)});
    return boolAnswer("QaAddAnswer");
}

// The id arrives by value here, while the other Qa methods take a const reference. The signature
// has to match the interface, so it should not be aligned with its neighbours.
bool FakeRoutine::QaPublish(std::string questionId, bool bPublish) {
    record(127, "QaPublish", {fmt(questionId), fmt(bPublish)});
    if (onQaPublish) onQaPublish(questionId, bPublish);
    return boolAnswer("QaPublish");
}

bool FakeRoutine::QaPush2Panelist(const std::string& questionId) {
    record(128, "QaPush2Panelist", {fmt(questionId)});
    return boolAnswer("QaPush2Panelist");
}

bool FakeRoutine::QaAssign2Panelist(const std::string& questionId, int64_t userId) {
    record(129, "QaAssign2Panelist", {fmt(questionId), fmt(userId)});
    return boolAnswer("QaAssign2Panelist");
}

bool FakeRoutine::QaSetReplyByVoice(const std::string& questionId, bool bReplyByVoice) {
    record(130, "QaSetReplyByVoice", {fmt(questionId), fmt(bReplyByVoice)});
    return boolAnswer("QaSetReplyByVoice");
}

bool FakeRoutine::QaNowReplyingByVoice(const std::string& questionId, bool bNowReplying) {
    record(131, "QaNowReplyingByVoice", {fmt(questionId), fmt(bNowReplying)});
    return boolAnswer("QaNowReplyingByVoice");
}

bool FakeRoutine::QaNowReplyingByText(const std::string& questionId, uint32_t dwDuration) {
    record(132, "QaNowReplyingByText", {fmt(questionId), fmt(dwDuration)});
    return boolAnswer("QaNowReplyingByText");
}

// Three flags in a row are easy to mix up. A test that sets just one of them to true shows by its
// position in the entry which one the bridge passed on.
bool FakeRoutine::QaSetState(bool bAutoDispatch, bool bAutoPublishQuestion, bool bQAEnable) {
    record(133, "QaSetState", {fmt(bAutoDispatch), fmt(bAutoPublishQuestion), fmt(bQAEnable)});
    return boolAnswer("QaSetState");
}

const UserInfo* FakeRoutine::GetUserInfoByID(int64_t userId) {
    record(134, "GetUserInfoByID", {fmt(userId)});
    auto it = users.find(userId);
    // Uses find, so an unknown id gives null and adds no entry to users. If only user 7 is
    // present, asking for 7 returns the address of the stored record and asking for 8 returns
    // null. The pointer leads into users itself, so erasing that entry makes it invalid.
    return it == users.end() ? nullptr : &it->second;
}

// Returns me directly, with no lookup in users. Adding a user to that container therefore does not
// change what is returned here.
const UserInfo* FakeRoutine::GetMyUserInfo() {
    record(135, "GetMyUserInfo", {});
    return me;
}

bool FakeRoutine::LotteryBegin() {
    record(136, "LotteryBegin", {});
    return boolAnswer("LotteryBegin");
}

bool FakeRoutine::LotteryEnd(const std::string& text) {
    record(137, "LotteryEnd", {fmt(text)});
    return boolAnswer("LotteryEnd");
}

bool FakeRoutine::LotteryCancel() {
    record(138, "LotteryCancel", {});
    return boolAnswer("LotteryCancel");
}

// The XML is recorded as text and not parsed, so malformed input follows the same path as valid
// input.
bool FakeRoutine::InitPrvgFromXml(const std::string& xml) {
    record(139, "InitPrvgFromXml", {fmt(xml)});
    return boolAnswer("InitPrvgFromXml");
}
