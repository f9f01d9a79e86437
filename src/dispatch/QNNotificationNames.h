/*
 * Defines the notification names as compile-time constants, then pairs the selector-based ones
 * with their C++ operation in a constexpr table. Poster and observer meet through the text alone,
 * so both should take it from the constant; changing one character makes another name. Five
 * constants are references to names that the center, document and media layers define, which keeps
 * a single definition of each of those texts. Table rows refer to the constants, so a constant has
 * to be declared before its row. The table covers nine interfaces and 101 operations.
 */
#pragma once
// Every notification name the event dispatch posts, in one place (the rule:
// platform/PlatformNotificationNames.h; the few that a lower layer observes or
// posts live in its header and are named here through it). A delegate
// operation posts under the text of its selector, which the bridge's
// delegate headers give in the comment above each operation
// ("broadcastManager:didReceiveOtherUser:" for didReceiveOtherUser); the
// table kDelegateSelectors pairs each operation with that text, and a test
// reads the bridge headers to keep the two in step. The few names that are
// not a selector text follow the table.

#include "center/CenterNotificationNames.h"
#include "document/DocumentNotificationNames.h"
#include "media/MediaNotificationNames.h"

#include <cstddef>

namespace QNNotificationName {

// The selector texts of the nine delegate interfaces, by operation name.
inline constexpr const char didReceiveBroadcastConnectResult[] = "broadcastManager:didReceiveBroadcastConnectResult:";
// A constant's name follows from its selector: drop "broadcastManager:", remove the colons and
// capitalise each later label. Here didReceiveBroadcastJoinResult, selfUserID and
// rootSeverRebooted join into the long name on this line. Each colon marks one argument, so this
// selector has four: the manager and three values. The spelling "Sever" belongs to the name and
// must match wherever the text is used.
inline constexpr const char didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted[] = "broadcastManager:didReceiveBroadcastJoinResult:selfUserID:rootSeverRebooted:";
// A reference, not a copy: const auto& binds to the constant in the document layer's header, so
// both names stand for one object. Edit the text there; the table row further down then follows
// without a change here.
inline constexpr const auto& didSelfLeaveBroadcastFor = DocumentNotificationName::didSelfLeaveBroadcastFor;
// The manager is the only argument here, so there is one colon and the prefix runs straight into
// the verb. The constant drops "broadcastManager" and lowers the next letter: WillStartReconnect
// becomes willStartReconnect. "broadcastManager:willStartReconnect:" would be a different name,
// with two arguments.
inline constexpr const char willStartReconnect[] = "broadcastManagerWillStartReconnect:";
// As an array the constant keeps its length: the text has 30 characters, and sizeof gives 31
// because it counts the terminating zero. Once it is stored in the table it is a plain pointer,
// and the length has to be measured again.
inline constexpr const char didSetLocked[] = "broadcastManager:didSetLocked:";
inline constexpr const char didSetStatus[] = "broadcastManager:didSetStatus:";
inline constexpr const char didSetRecordingStatus[] = "broadcastManager:didSetRecordingStatus:";
// Two values follow the manager, a key and its value. The label is "value" in the text and "Value"
// in the constant, since only the constant capitalises later labels.
inline constexpr const char didReceiveBroadcastInfoKeyValue[] = "broadcastManager:didReceiveBroadcastInfoKey:value:";
inline constexpr const char didReceiveOtherUser[] = "broadcastManager:didReceiveOtherUser:";
inline constexpr const char didUpdateUserInfoUpdateFlag[] = "broadcastManager:didUpdateUserInfo:updateFlag:";
// Bound to the center layer's constant, because that lower layer uses the name too and cannot
// depend on this header without a circular include. It still has a table row like the names
// spelled out here.
inline constexpr const auto& didLoseOtherUser = CenterNotificationName::didLoseOtherUser;
// Easy to misread: the prefix is broadcastManager and the label is broadcastMessage. Both words
// are needed, in this order.
inline constexpr const char broadcastMessage[] = "broadcastManager:broadcastMessage:";
inline constexpr const char checkinRequestCountingDownFrom[] = "broadcastManager:checkinRequestCountingDownFrom:";
inline constexpr const char checkinRequestResponsedUser[] = "broadcastManager:checkinRequestResponsedUser:";
// Raising a hand has an extra data argument and lowering one has not, so the two selectors differ
// in shape as well as in wording: three colons here, two in the next.
inline constexpr const char handUpUserExtraData[] = "broadcastManager:handUpUser:extraData:";
// Not the same name as handDownUserByCenter near the end of the constants, which the state center
// posts itself. An observer that needs both events has to register for both names.
inline constexpr const char handDownUser[] = "broadcastManager:handDownUser:";
// Differs from phoneServiceStatusChanged, further down, only in the case of one letter:
// "phoneServiceStatus" here, "PhoneServiceStatus" there. A comparison that ignores case would
// merge the two notifications.
inline constexpr const char phoneServiceStatus[] = "broadcastManager:phoneServiceStatus:";
// The text has a capital O in "OnRoomPhoneCallingStatus" while the constant and the operation
// start with a small one. Deriving the text from the operation name would therefore give the wrong
// notification, which is why the table stores both.
inline constexpr const char onRoomPhoneCallingStatusReasonStatus[] = "broadcastManager:OnRoomPhoneCallingStatus:reason:status:";
// First of four names that combine two actions, query and save, with two value types, number and
// string. The value type is part of the selector, so an observer of the number form hears nothing
// of the string form.
inline constexpr const char querySettingsInfoKeyNumberValue[] = "broadcastManager:querySettingsInfoKey:numberValue:";
inline constexpr const char querySettingsInfoKeyStrValue[] = "broadcastManager:querySettingsInfoKey:strValue:";
inline constexpr const char saveSettingsInfoKeyNumberValue[] = "broadcastManager:saveSettingsInfoKey:numberValue:";
inline constexpr const char saveSettingsInfoKeyStrValue[] = "broadcastManager:saveSettingsInfoKey:strValue:";
// "DownLoad" has a capital L in the text, the constant and the operation alike; keep it when
// adding an observer or a row.
inline constexpr const char upgradedAppDownLoadUrl[] = "broadcastManager:upgradedAppDownLoadUrl:";
inline constexpr const char networkStatus[] = "broadcastManager:networkStatus:";
// The sent amount comes before the received one, the same order as the parameters of
// QNMeetingViewController::bytesSend.
inline constexpr const char bytesSendBytesRecv[] = "broadcastManager:bytesSend:bytesRecv:";
inline constexpr const char lotteryTypeUserNames[] = "broadcastManager:lotteryType:userNames:";
// This name and the next differ only in "Quantity" and "List", so a slip between them still
// compiles and posts under the wrong event.
inline constexpr const char didPushUserQuantity2WebChange[] = "broadcastManager:didPushUserQuantity2WebChange:";
inline constexpr const char didPushUserList2WebChange[] = "broadcastManager:didPushUserList2WebChange:";
// Start of the chat interface's seven names. The constants stand in the same order as the table
// rows, interface by interface, which makes a forgotten row easy to spot when the two lists are
// read side by side.
inline constexpr const char didReceiveChatModuleInitResult[] = "broadcastManager:didReceiveChatModuleInitResult:";
inline constexpr const char didSetChattingEnabled[] = "broadcastManager:didSetChattingEnabled:";
inline constexpr const char didChatEmotionIconUpdate[] = "broadcastManager:didChatEmotionIconUpdate:";
// Public, panelist and private messages have a name each, so the kind of message is known from the
// notification before its content is read. The failure of a private message,
// didFailPrivateMessage, is a separate name without a fromUser label.
inline constexpr const char didReceivePublicMessageFromUser[] = "broadcastManager:didReceivePublicMessage:fromUser:";
inline constexpr const char didReceivePanelistMessageFromUser[] = "broadcastManager:didReceivePanelistMessage:fromUser:";
inline constexpr const char didReceivePrivateMessageFromUser[] = "broadcastManager:didReceivePrivateMessage:fromUser:";
inline constexpr const char didFailPrivateMessage[] = "broadcastManager:didFailPrivateMessage:";
inline constexpr const char didReceiveAudioModuleInitResult[] = "broadcastManager:didReceiveAudioModuleInitResult:";
// Reads like a question but is a notification name like the others: the second colon is the slot
// for the value that is reported.
inline constexpr const char isMicrophoneAvailable[] = "broadcastManager:isMicrophoneAvailable:";
// Manager-only form again: on and off are told apart by two names, not by a flag argument. The
// speaker and camera pairs below are built the same way.
inline constexpr const char didActivateMicrophone[] = "broadcastManagerDidActivateMicrophone:";
inline constexpr const char didInactivateMicrophone[] = "broadcastManagerDidInactivateMicrophone:";
inline constexpr const char microphoneAudioWaveValue[] = "broadcastManager:microphoneAudioWaveValue:";
inline constexpr const char didSetMicrophoneVolume[] = "broadcastManager:didSetMicrophoneVolume:";
inline constexpr const char isSpeakerAvailable[] = "broadcastManager:isSpeakerAvailable:";
inline constexpr const char didActivateSpeaker[] = "broadcastManagerDidActivateSpeaker:";
inline constexpr const char didInactivateSpeaker[] = "broadcastManagerDidInactivateSpeaker:";
// This text and the next share their beginning but are separate names: the one here has no user
// argument, the next adds "userID:". Compare whole texts; a prefix test for
// "broadcastManager:speakerAudioWaveValue:" would match both.
inline constexpr const char speakerAudioWaveValue[] = "broadcastManager:speakerAudioWaveValue:";
inline constexpr const char speakerAudioWaveValueUserID[] = "broadcastManager:speakerAudioWaveValue:userID:";
inline constexpr const char didSetSpeakerVolume[] = "broadcastManager:didSetSpeakerVolume:";
inline constexpr const char didSetAudioStreamPlayStatus[] = "broadcastManager:didSetAudioStreamPlayStatus:";
inline constexpr const char didReceiveVideoModuleInitResult[] = "broadcastManager:didReceiveVideoModuleInitResult:";
inline constexpr const char isCameraAvailable[] = "broadcastManager:isCameraAvailable:";
inline constexpr const char didActivateCamera[] = "broadcastManagerDidActivateCamera:";
inline constexpr const char didInactivateCamera[] = "broadcastManagerDidInactivateCamera:";
inline constexpr const char didUserJoinVideo[] = "broadcastManager:didUserJoinVideo:";
inline constexpr const char didUserQuitVideo[] = "broadcastManager:didUserQuitVideo:";
// The label "active" becomes part of the constant, giving didSetVideoActive, while the matching
// view controller operation is called plain didSetVideo. Search for both when following this
// event.
inline constexpr const char didSetVideoActive[] = "broadcastManager:didSetVideo:active:";
inline constexpr const char didDisplayVideo[] = "broadcastManager:didDisplayVideo:";
inline constexpr const char didUndisplayVideo[] = "broadcastManager:didUndisplayVideo:";
// Three arguments, with the users in a label of their own: didVideoSyncDisplay plus users gives
// didVideoSyncDisplayUsers.
inline constexpr const char didVideoSyncDisplayUsers[] = "broadcastManager:didVideoSyncDisplay:users:";
inline constexpr const char didStartCaptureVideo[] = "broadcastManagerDidStartCaptureVideo:";
// The selector opens with the userID label instead of a verb, so the constant does as well. The
// RGB form on the next line has its own text, because a selector says nothing about the type of
// its arguments.
inline constexpr const char userIDRenderVideoFrame[] = "broadcastManager:userID:renderVideoFrame:";
inline constexpr const char userIDRenderVideoFrameRGB[] = "broadcastManager:userID:renderVideoFrameRGB:";
// The text shortens the word to "Doc" although the interface is VLBroadcastDocumentDelegate, and
// didOpenDocument just below spells it out. Copy the form of each name; do not make them uniform.
inline constexpr const char didReceiveDocModuleInitResult[] = "broadcastManager:didReceiveDocModuleInitResult:";
inline constexpr const char didOpenDocument[] = "broadcastManager:didOpenDocument:";
inline constexpr const char didCloseDocument[] = "broadcastManager:didCloseDocument:";
// Page, document and step follow the manager in that order. The animation form on the next line
// has the same shape with the animation in place of the page.
inline constexpr const char didSlideToPageOfDocStep[] = "broadcastManager:didSlideToPage:ofDoc:step:";
inline constexpr const char didGotoAnimationOfDocStep[] = "broadcastManager:didGotoAnimation:ofDoc:step:";
// The first label after the manager is only "doc", so the event is described by the labels
// together: doc, savedOnServer, bySelf. That makes four colons and the constant
// docSavedOnServerBySelf.
inline constexpr const char docSavedOnServerBySelf[] = "broadcastManager:doc:savedOnServer:bySelf:";
inline constexpr const char didFinishLoadingPageOfDoc[] = "broadcastManager:didFinishLoadingPage:ofDoc:";
// The labels give the annotation first, then its page, then its document. The removal name on the
// next line keeps this order.
inline constexpr const char didReceiveAnnoOnPageOfDoc[] = "broadcastManager:didReceiveAnno:onPage:ofDoc:";
inline constexpr const char didRemoveAnnoOnPageOfDoc[] = "broadcastManager:didRemoveAnno:onPage:ofDoc:";
inline constexpr const char didReceiveLodModuleInitResult[] = "broadcastManager:didReceiveLodModuleInitResult:";
inline constexpr const char didLodFailed[] = "broadcastManager:didLodFailed:";
// Start, skip, pause, stop and playing are five separate names, so observing didLodStart does not
// bring in didLodPlaying, and the other way round.
inline constexpr const char didLodStart[] = "broadcastManager:didLodStart:";
inline constexpr const char didLodSkip[] = "broadcastManager:didLodSkip:";
inline constexpr const char didLodPause[] = "broadcastManager:didLodPause:";
inline constexpr const char didLodStop[] = "broadcastManager:didLodStop:";
inline constexpr const char didLodPlaying[] = "broadcastManager:didLodPlaying:";
inline constexpr const char didLodResourceAdd[] = "broadcastManager:didLodResourceAdd:";
inline constexpr const char didLodResourceRemove[] = "broadcastManager:didLodResourceRemove:";
inline constexpr const char didLodRefused[] = "broadcastManager:didLodRefused:";
// These six names say DesktopShare, but their table rows carry the interface
// VLBroadcastASStreamDelegate. Filter the table by that string, not by the word in the names.
inline constexpr const char didReceiveDesktopShareModuleInitResult[] = "broadcastManager:didReceiveDesktopShareModuleInitResult:";
inline constexpr const char didActivateDesktopShare[] = "broadcastManager:didActivateDesktopShare:";
// Unlike didActivateDesktopShare above, this selector has the manager as its only argument.
// QNMeetingViewController::didInactivateDesktopShare takes a userID, for which this text has no
// slot.
inline constexpr const char didInactivateDesktopShare[] = "broadcastManagerDidInactivateDesktopShare:";
// The view controller receives shared-screen pictures through three overloads of
// didRenderDesktopShare. Selectors cannot be overloaded by argument type, so three texts are
// needed here: the plain one and those ending in YUV and RGB.
inline constexpr const char renderDesktopShareFrame[] = "broadcastManager:renderDesktopShareFrame:";
inline constexpr const char renderDesktopShareFrameYUV[] = "broadcastManager:renderDesktopShareFrameYUV:";
inline constexpr const char renderDesktopShareFrameRGB[] = "broadcastManager:renderDesktopShareFrameRGB:";
inline constexpr const char didReceiveQaModuleInitResult[] = "broadcastManager:didReceiveQaModuleInitResult:";
// The later labels begin with a capital Q in the text itself, unlike labels such as selfUserID or
// updateFlag. Lowering them to fit the usual pattern would change the name.
inline constexpr const char didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish[] = "broadcastManager:didSetQaEnabled:QuestionAutoDispatch:QuestionAutoPublish:";
inline constexpr const char questionUpdatesOnStatus[] = "broadcastManager:question:updatesOnStatus:";
inline constexpr const char didReceiveInvestigationModuleInitResult[] = "broadcastManager:didReceiveInvestigationModuleInitResult:";
inline constexpr const char didAddNewInvestigation[] = "broadcastManager:didAddNewInvestigation:";
inline constexpr const char didRemoveInvestigation[] = "broadcastManager:didRemoveInvestigation:";
// The next text continues this one with "Result" before the last colon. Publishing an
// investigation and publishing its result are thus two names, and both need an observer where both
// matter.
inline constexpr const char didPublishInvestigation[] = "broadcastManager:didPublishInvestigation:";
inline constexpr const char didPublishInvestigationResult[] = "broadcastManager:didPublishInvestigationResult:";
inline constexpr const char didSubmitInvestigation[] = "broadcastManager:didSubmitInvestigation:";
inline constexpr const char didTerminateInvestigation[] = "broadcastManager:didTerminateInvestigation:";
inline constexpr const char didPostInvestigationURL[] = "broadcastManager:didPostInvestigationURL:";
// The card names belong to the investigation interface and have no interface of their own in the
// table.
inline constexpr const char didOnCardPublishType[] = "broadcastManager:didOnCardPublish:type:";
inline constexpr const char didOnCardResultPublishTypeTotalSubmitted[] = "broadcastManager:didOnCardResultPublish:type:totalSubmitted:";
// The label is "userId" with a small d, while the audio, video and join names write "userID". The
// text is case-sensitive, so the two spellings are not interchangeable.
inline constexpr const char didOnCardSubmitUserId[] = "broadcastManager:didOnCardSubmit:userId:";
inline constexpr const char didOnCardEnd[] = "broadcastManager:didOnCardEnd:";

// Names that are no delegate selector.
// a failed connection (the result notification carries success only)
inline constexpr const char didReceiveBroadcastConnectFailed[] = "broadcastManager:didReceiveBroadcastConnectFailed:";
// a successful join, for the login flows
inline constexpr const auto& joinSuccessBroadcastReceive = MediaNotificationName::joinSuccessBroadcastReceive;
// a successful join
inline constexpr const char didReceiveJoinResultSuccess[] = "broadcastManager:didReceiveJoinResultSuccess:selfUserID:";
// a failed join, for the login flows
inline constexpr const char joinFailedBroadcastReceive[] = "notification.joinfailed.broadcast.receive";
// a failed join
inline constexpr const char didReceiveJoinResultFailed[] = "broadcastManager:didReceiveJoinResultFailed:selfUserID:";
// the telephone service's availability (capital P, unlike the operation)
inline constexpr const char phoneServiceStatusChanged[] = "broadcastManager:PhoneServiceStatus:";
// my telephone line is being called
inline constexpr const char callMyPhoneCallingWait[] = "notification.callmyphone.calling.event.wait";
// the call to my telephone line ended or changed
inline constexpr const char callMyPhoneCallingStatus[] = "notification.callmyphone.calling.event.status";
// posted by the state center itself (no trailing colon)
inline constexpr const auto& handDownUserByCenter = CenterNotificationName::handDownUser;
// the short meeting link is known
inline constexpr const char upgradedMeetingShortUrl[] = "broadcastManager:upgradedMeetingShortUrl:";
// a launch link asks for a launch-code join
inline constexpr const char invokeAppleEventManagerURLSchemesByJoinCode[] = "invokeAppleEventManagerURLSchemesByJoinCode:";
// posted by the state center at the end of my leave
inline constexpr const auto& clearMyselfBroadcastLeave = CenterNotificationName::clearMyselfBroadcastLeave;

// One row of the table below. The struct owns nothing: its pointers refer to string literals and
// to the constants above, which live as long as the program, so rows can be copied freely.
struct DelegateSelector {
    // Compare by content, for example with strcmp. Equal literals in different rows or source
    // files need not share an address, so == on the pointers proves nothing.
    const char* interfaceName;  // the bridge's delegate class
    // Equal to the constant's own name, written as a string because C++ offers no way to get it
    // from the constant. Renaming a constant does not update this field.
    const char* operation;      // the C++ member
    // Taken from the constant, never typed out again in a row, so the table cannot hold a second
    // version of the text. All three fields have the same type, which means that swapped values in
    // a row would compile without an error.
    const char* selector;       // the notification name
};

// Grouped by interface in the order of the constants: 28 broadcast rows, then 7 chat, 13 audio, 13
// video, 9 document, 10 lod, 6 desktop share, 3 question and 12 investigation, 101 together. A new
// operation needs its constant above and its row here. Names that are no delegate selector stay
// out, because they have no interface or operation to pair with. Being inline, the table is one
// object shared by the source files that include it.
inline constexpr DelegateSelector kDelegateSelectors[] = {
    {"VLBroadcastDelegate", "didReceiveBroadcastConnectResult", didReceiveBroadcastConnectResult},
    {"VLBroadcastDelegate", "didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted", didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted},
    {"VLBroadcastDelegate", "didSelfLeaveBroadcastFor", didSelfLeaveBroadcastFor},
    {"VLBroadcastDelegate", "willStartReconnect", willStartReconnect},
    {"VLBroadcastDelegate", "didSetLocked", didSetLocked},
    {"VLBroadcastDelegate", "didSetStatus", didSetStatus},
    {"VLBroadcastDelegate", "didSetRecordingStatus", didSetRecordingStatus},
    {"VLBroadcastDelegate", "didReceiveBroadcastInfoKeyValue", didReceiveBroadcastInfoKeyValue},
    {"VLBroadcastDelegate", "didReceiveOtherUser", didReceiveOtherUser},
    {"VLBroadcastDelegate", "didUpdateUserInfoUpdateFlag", didUpdateUserInfoUpdateFlag},
    {"VLBroadcastDelegate", "didLoseOtherUser", didLoseOtherUser},
    {"VLBroadcastDelegate", "broadcastMessage", broadcastMessage},
    {"VLBroadcastDelegate", "checkinRequestCountingDownFrom", checkinRequestCountingDownFrom},
    {"VLBroadcastDelegate", "checkinRequestResponsedUser", checkinRequestResponsedUser},
    {"VLBroadcastDelegate", "handUpUserExtraData", handUpUserExtraData},
    {"VLBroadcastDelegate", "handDownUser", handDownUser},
    {"VLBroadcastDelegate", "phoneServiceStatus", phoneServiceStatus},
    {"VLBroadcastDelegate", "onRoomPhoneCallingStatusReasonStatus", onRoomPhoneCallingStatusReasonStatus},
    {"VLBroadcastDelegate", "querySettingsInfoKeyNumberValue", querySettingsInfoKeyNumberValue},
    {"VLBroadcastDelegate", "querySettingsInfoKeyStrValue", querySettingsInfoKeyStrValue},
    {"VLBroadcastDelegate", "saveSettingsInfoKeyNumberValue", saveSettingsInfoKeyNumberValue},
    {"VLBroadcastDelegate", "saveSettingsInfoKeyStrValue", saveSettingsInfoKeyStrValue},
    {"VLBroadcastDelegate", "upgradedAppDownLoadUrl", upgradedAppDownLoadUrl},
    {"VLBroadcastDelegate", "networkStatus", networkStatus},
    {"VLBroadcastDelegate", "bytesSendBytesRecv", bytesSendBytesRecv},
    {"VLBroadcastDelegate", "lotteryTypeUserNames", lotteryTypeUserNames},
    {"VLBroadcastDelegate", "didPushUserQuantity2WebChange", didPushUserQuantity2WebChange},
    {"VLBroadcastDelegate", "didPushUserList2WebChange", didPushUserList2WebChange},
    {"VLBroadcastChatDelegate", "didReceiveChatModuleInitResult", didReceiveChatModuleInitResult},
    {"VLBroadcastChatDelegate", "didSetChattingEnabled", didSetChattingEnabled},
    {"VLBroadcastChatDelegate", "didChatEmotionIconUpdate", didChatEmotionIconUpdate},
    {"VLBroadcastChatDelegate", "didReceivePublicMessageFromUser", didReceivePublicMessageFromUser},
    {"VLBroadcastChatDelegate", "didReceivePanelistMessageFromUser", didReceivePanelistMessageFromUser},
    {"VLBroadcastChatDelegate", "didReceivePrivateMessageFromUser", didReceivePrivateMessageFromUser},
    {"VLBroadcastChatDelegate", "didFailPrivateMessage", didFailPrivateMessage},
    {"VLBroadcastAudioDelegate", "didReceiveAudioModuleInitResult", didReceiveAudioModuleInitResult},
    {"VLBroadcastAudioDelegate", "isMicrophoneAvailable", isMicrophoneAvailable},
    {"VLBroadcastAudioDelegate", "didActivateMicrophone", didActivateMicrophone},
    {"VLBroadcastAudioDelegate", "didInactivateMicrophone", didInactivateMicrophone},
    {"VLBroadcastAudioDelegate", "microphoneAudioWaveValue", microphoneAudioWaveValue},
    {"VLBroadcastAudioDelegate", "didSetMicrophoneVolume", didSetMicrophoneVolume},
    {"VLBroadcastAudioDelegate", "isSpeakerAvailable", isSpeakerAvailable},
    {"VLBroadcastAudioDelegate", "didActivateSpeaker", didActivateSpeaker},
    {"VLBroadcastAudioDelegate", "didInactivateSpeaker", didInactivateSpeaker},
    {"VLBroadcastAudioDelegate", "speakerAudioWaveValue", speakerAudioWaveValue},
    {"VLBroadcastAudioDelegate", "speakerAudioWaveValueUserID", speakerAudioWaveValueUserID},
    {"VLBroadcastAudioDelegate", "didSetSpeakerVolume", didSetSpeakerVolume},
    {"VLBroadcastAudioDelegate", "didSetAudioStreamPlayStatus", didSetAudioStreamPlayStatus},
    {"VLBroadcastVideoDelegate", "didReceiveVideoModuleInitResult", didReceiveVideoModuleInitResult},
    {"VLBroadcastVideoDelegate", "isCameraAvailable", isCameraAvailable},
    {"VLBroadcastVideoDelegate", "didActivateCamera", didActivateCamera},
    {"VLBroadcastVideoDelegate", "didInactivateCamera", didInactivateCamera},
    {"VLBroadcastVideoDelegate", "didUserJoinVideo", didUserJoinVideo},
    {"VLBroadcastVideoDelegate", "didUserQuitVideo", didUserQuitVideo},
    {"VLBroadcastVideoDelegate", "didSetVideoActive", didSetVideoActive},
    {"VLBroadcastVideoDelegate", "didDisplayVideo", didDisplayVideo},
    {"VLBroadcastVideoDelegate", "didUndisplayVideo", didUndisplayVideo},
    {"VLBroadcastVideoDelegate", "didVideoSyncDisplayUsers", didVideoSyncDisplayUsers},
    {"VLBroadcastVideoDelegate", "didStartCaptureVideo", didStartCaptureVideo},
    {"VLBroadcastVideoDelegate", "userIDRenderVideoFrame", userIDRenderVideoFrame},
    {"VLBroadcastVideoDelegate", "userIDRenderVideoFrameRGB", userIDRenderVideoFrameRGB},
    {"VLBroadcastDocumentDelegate", "didReceiveDocModuleInitResult", didReceiveDocModuleInitResult},
    {"VLBroadcastDocumentDelegate", "didOpenDocument", didOpenDocument},
    {"VLBroadcastDocumentDelegate", "didCloseDocument", didCloseDocument},
    {"VLBroadcastDocumentDelegate", "didSlideToPageOfDocStep", didSlideToPageOfDocStep},
    {"VLBroadcastDocumentDelegate", "didGotoAnimationOfDocStep", didGotoAnimationOfDocStep},
    {"VLBroadcastDocumentDelegate", "docSavedOnServerBySelf", docSavedOnServerBySelf},
    {"VLBroadcastDocumentDelegate", "didFinishLoadingPageOfDoc", didFinishLoadingPageOfDoc},
    {"VLBroadcastDocumentDelegate", "didReceiveAnnoOnPageOfDoc", didReceiveAnnoOnPageOfDoc},
    {"VLBroadcastDocumentDelegate", "didRemoveAnnoOnPageOfDoc", didRemoveAnnoOnPageOfDoc},
    {"VLBroadcastLodDelegate", "didReceiveLodModuleInitResult", didReceiveLodModuleInitResult},
    {"VLBroadcastLodDelegate", "didLodFailed", didLodFailed},
    {"VLBroadcastLodDelegate", "didLodStart", didLodStart},
    {"VLBroadcastLodDelegate", "didLodSkip", didLodSkip},
    {"VLBroadcastLodDelegate", "didLodPause", didLodPause},
    {"VLBroadcastLodDelegate", "didLodStop", didLodStop},
    {"VLBroadcastLodDelegate", "didLodPlaying", didLodPlaying},
    {"VLBroadcastLodDelegate", "didLodResourceAdd", didLodResourceAdd},
    {"VLBroadcastLodDelegate", "didLodResourceRemove", didLodResourceRemove},
    {"VLBroadcastLodDelegate", "didLodRefused", didLodRefused},
    {"VLBroadcastASStreamDelegate", "didReceiveDesktopShareModuleInitResult", didReceiveDesktopShareModuleInitResult},
    {"VLBroadcastASStreamDelegate", "didActivateDesktopShare", didActivateDesktopShare},
    {"VLBroadcastASStreamDelegate", "didInactivateDesktopShare", didInactivateDesktopShare},
    {"VLBroadcastASStreamDelegate", "renderDesktopShareFrame", renderDesktopShareFrame},
    {"VLBroadcastASStreamDelegate", "renderDesktopShareFrameYUV", renderDesktopShareFrameYUV},
    {"VLBroadcastASStreamDelegate", "renderDesktopShareFrameRGB", renderDesktopShareFrameRGB},
    {"VLBroadcastQuestionDelegate", "didReceiveQaModuleInitResult", didReceiveQaModuleInitResult},
    {"VLBroadcastQuestionDelegate", "didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish", didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish},
    {"VLBroadcastQuestionDelegate", "questionUpdatesOnStatus", questionUpdatesOnStatus},
    {"VLBroadcastInvestigationDelegate", "didReceiveInvestigationModuleInitResult", didReceiveInvestigationModuleInitResult},
    {"VLBroadcastInvestigationDelegate", "didAddNewInvestigation", didAddNewInvestigation},
    {"VLBroadcastInvestigationDelegate", "didRemoveInvestigation", didRemoveInvestigation},
    {"VLBroadcastInvestigationDelegate", "didPublishInvestigation", didPublishInvestigation},
    {"VLBroadcastInvestigationDelegate", "didPublishInvestigationResult", didPublishInvestigationResult},
    {"VLBroadcastInvestigationDelegate", "didSubmitInvestigation", didSubmitInvestigation},
    {"VLBroadcastInvestigationDelegate", "didTerminateInvestigation", didTerminateInvestigation},
    {"VLBroadcastInvestigationDelegate", "didPostInvestigationURL", didPostInvestigationURL},
    {"VLBroadcastInvestigationDelegate", "didOnCardPublishType", didOnCardPublishType},
    {"VLBroadcastInvestigationDelegate", "didOnCardResultPublishTypeTotalSubmitted", didOnCardResultPublishTypeTotalSubmitted},
    {"VLBroadcastInvestigationDelegate", "didOnCardSubmitUserId", didOnCardSubmitUserId},
    {"VLBroadcastInvestigationDelegate", "didOnCardEnd", didOnCardEnd},
};
// Follows the table by itself: total bytes divided by the bytes of one row. With 8-byte pointers a
// row takes 24 bytes, so 2424 / 24 gives 101. This works because kDelegateSelectors is a true
// array here; through a pointer, sizeof would measure the pointer instead. Valid indexes run from
// 0 to the count minus one.
inline constexpr std::size_t kDelegateSelectorCount = sizeof(kDelegateSelectors) / sizeof(kDelegateSelectors[0]);

}  // namespace QNNotificationName
