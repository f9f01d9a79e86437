#pragma once
// User-defaults keys of the application shell.

#include "docview/DocViewDefaultsKeys.h"

namespace nk::appkeys {

// The four message-notice switches ("1" on, "0" off), seeded "1" at first start.
inline constexpr char kNotifUserSystem[] = "save.msg.notif.user.system";
inline constexpr char kNotifUserHandup[] = "save.msg.notif.user.handup";
inline constexpr char kNotifChatPublic[] = "save.msg.notif.chat.public";
inline constexpr char kNotifChatPrivate[] = "save.msg.notif.chat.private";

// The REST server address that earlier builds used as their default; a stored
// copy of it moves to the current default at start.
inline constexpr char kOldDefaultServerIP[] = "app.oldDefaultServerIP";
inline constexpr char kOldDefaultServerIPValue[] = "meeting.netkorvel.invalid";

// The document tools' settings that the login clean-up writes (the pen
// settings are the annotation tools' own keys).
inline constexpr char kDocPageScale[] = "save.doc.pageScale.value";
inline constexpr const auto& kAnnoPenLineSize = nk::docview::kAnnoPenLineSize;
inline constexpr const auto& kAnnoLineLineSize = nk::docview::kAnnoLineLineSize;
inline constexpr const auto& kAnnoRectLineSize = nk::docview::kAnnoRectLineSize;
inline constexpr const auto& kAnnoBrushLineSize = nk::docview::kAnnoBrushLineSize;
inline constexpr const auto& kAnnoPenLineColor = nk::docview::kAnnoPenLineColor;
inline constexpr const auto& kAnnoBrushLineColor = nk::docview::kAnnoBrushLineColor;
inline constexpr const auto& kAnnoLineLineColor = nk::docview::kAnnoLineLineColor;
inline constexpr const auto& kAnnoRectLineColor = nk::docview::kAnnoRectLineColor;
inline constexpr const auto& kAnnoTextColor = nk::docview::kAnnoTextColor;
inline constexpr const auto& kAnnoTextFontSize = nk::docview::kAnnoTextFontSize;

}  // namespace nk::appkeys
