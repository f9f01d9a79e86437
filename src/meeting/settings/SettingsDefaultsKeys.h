#pragma once
// Keys the settings dialogs read and write. User defaults unless noted.

#include "bridge/BridgeDefaultsKeys.h"

namespace nk::settingskeys {

// Which events may raise a floating notice: "1" on, "0" off.
inline constexpr char kNotifChatPublic[] = "save.msg.notif.chat.public";
inline constexpr char kNotifChatPrivate[] = "save.msg.notif.chat.private";
inline constexpr char kNotifUserHandup[] = "save.msg.notif.user.handup";
inline constexpr char kNotifUserSystem[] = "save.msg.notif.user.system";

// The number the call-my-phone dialog called last, as typed (dashes kept).
inline constexpr char kCallMyPhoneNumber[] = "CallMyPhoneNumber";

// CredentialStore keys, never user-defaults keys: the host password that
// last passed the host role claim (removed at every start, so it lasts one
// run), and the meeting password of the last manual login.
inline constexpr char kCachedHostPassword[] = "cache.user.hostPassword";
inline constexpr char kLoginPassword[] = "loginPassword";

// The room key that publishes a host hand-over.
inline constexpr const auto& kRoomTransferHost = nk::bridgekeys::kRoomTransferHost;

}  // namespace nk::settingskeys
