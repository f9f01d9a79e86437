#pragma once
// The window registry's keys (QNMeetingDelegate::windowControllerKeys), one
// per window controller the registry makes or holds.

#include "center/CenterDefaultsKeys.h"

namespace nk::registrykeys {

inline constexpr char kChat[] = "MyChatWindowControllerKey";
inline constexpr char kAbout[] = "MyAboutWindowControllerKey";
inline constexpr char kLogin[] = "MyLoginWindowControllerKey";
inline constexpr char kMeeting[] = "MyMeetingWindowControllerKey";
inline constexpr char kCamera[] = "MyCameraWindowControllerKey";
inline constexpr char kAddress[] = "MyAddressWindowControllerKey";
inline constexpr char kNetwork[] = "MyNetworkWindowControllerKey";
inline constexpr char kMessage[] = "MyMessageWindowControllerKey";
inline constexpr char kSetName[] = "MySetNameWindowControllerKey";
inline constexpr char kRoomHost[] = "MyRoomHostWindowControllerKey";
inline constexpr char kCallPhone[] = "MyCallPhoneWindowControllerKey";
inline constexpr char kWhiteboard[] = "MyWhiteboardWindowControllerKey";
inline constexpr char kMicphone[] = "MyMicphoneWindowControllerKey";
inline constexpr char kInviteUser[] = "MyInviteUserWindowControllerKey";
inline constexpr char kLeave[] = "MyLeaveWindowControllerKey";
inline constexpr char kTerminate[] = "MyTerminateWindowControllerKey";
inline constexpr char kShareApp[] = "MyShareAppWindowControllerKey";
// The sharing strip's key is the state center's, which closes the strip at a leave.
inline constexpr const auto& kASStream = nk::centerkeys::kASStreamWindowKey;
inline constexpr char kShareData[] = "MyShareDataWindowControllerKey";

}  // namespace nk::registrykeys
