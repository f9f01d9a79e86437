#pragma once
// The notification names the state center posts (the rule:
// platform/PlatformNotificationNames.h).

namespace CenterNotificationName {

// the leave cleared the meeting's views, then my own state
inline constexpr char clearUIViewBroadcastLeave[] = "notification.clearuiview.broadcast.leave";
inline constexpr char clearMyselfBroadcastLeave[] = "notification.clearmyself.broadcast.leave";
// a rejoin's check of the meeting failed ("bTerminated")
inline constexpr char checkMeetingCanJoinSuccessOperationError[] = "checkMeetingCanJoinSuccessOperationError:";
// a participant left ("loseUserID"); the delegate selector of didLoseOtherUser
inline constexpr char didLoseOtherUser[] = "broadcastManager:didLoseOtherUser:";
// a listed hand was lowered ("userID"; no trailing colon)
inline constexpr char handDownUser[] = "broadcastManager:handDownUser";
// the presenter and host roles moved
inline constexpr char setRoleLecturer[] = "broadcastManager:SetRoleLecturer";
inline constexpr char cancelRoleLecturer[] = "broadcastManager:CancelRoleLecturer";
inline constexpr char setRoleOrganizer[] = "broadcastManager:SetRoleOrganizer";
inline constexpr char cancelRoleOrganizer[] = "broadcastManager:CancelRoleOrganizer";
// a participant was pinned or unpinned
inline constexpr char setUserInfoOrder[] = "broadcastManager:SetUserInfoOrder";
inline constexpr char cancelUserInfoOrder[] = "broadcastManager:CancelUserInfoOrder";
// my telephone line, or another participant's, joined or left (a join
// carries the line's record, a leave "userID")
inline constexpr char didReceiveMyTelphoneNumberUser[] = "didReceiveMyTelphoneNumberUser:";
inline constexpr char didLoseMyTelphoneNumberUser[] = "didLoseMyTelphoneNumberUser:";
inline constexpr char didReceiveOtherTelphoneNumberUser[] = "didReceiveOtherTelphoneNumberUser:";
inline constexpr char didLoseOtherTelphoneNumberUser[] = "didLoseOtherTelphoneNumberUser:";
// my telephone line joined or left the audio choice
inline constexpr char audioOptionSelectReceive[] = "notification.audiooption.select.event.receive";
inline constexpr char audioOptionSelectLose[] = "notification.audiooption.select.event.lose";
// my role or a participant's name changed ("userID")
inline constexpr char ownerRoleChanged[] = "notification.userinfo.ownerRole.changed";
inline constexpr char updateUserNameReceive[] = "notification.userinfo.updateusername.receive";

}  // namespace CenterNotificationName
