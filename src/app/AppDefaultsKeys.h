#pragma once
// User-defaults keys of the application shell.

#include "docview/DocViewDefaultsKeys.h"
#include "document/DocumentDefaultsKeys.h"
#include "meeting/settings/SettingsDefaultsKeys.h"

namespace nk::appkeys {

// The four message-notice switches ("1" on, "0" off), seeded "1" at first start.
inline constexpr const auto& kNotifUserSystem = nk::settingskeys::kNotifUserSystem;
inline constexpr const auto& kNotifUserHandup = nk::settingskeys::kNotifUserHandup;
inline constexpr const auto& kNotifChatPublic = nk::settingskeys::kNotifChatPublic;
inline constexpr const auto& kNotifChatPrivate = nk::settingskeys::kNotifChatPrivate;

// The address of the user's guide that the help menu opens (empty: none).
inline constexpr char kHelpGuideURL[] = "help.guideURL";

// The REST server address that earlier builds used as their default; a stored
// copy of it moves to the current default at start.
inline constexpr char kOldDefaultServerIP[] = "app.oldDefaultServerIP";
inline constexpr char kOldDefaultServerIPValue[] = "meeting.netkorvel.invalid";

// The document tools' settings that the login clean-up writes (the pen
// settings are the annotation tools' own keys).
inline constexpr const auto& kDocPageScale = nk::document::kPageScaleKey;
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
