#pragma once
// User-defaults keys of the application shell.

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

// The document tools' settings that the login clean-up writes.
inline constexpr char kDocPageScale[] = "save.doc.pageScale.value";
inline constexpr char kAnnoPenLineSize[] = "save.doc.annoPen.lineSize";
inline constexpr char kAnnoLineLineSize[] = "save.doc.annoLine.lineSize";
inline constexpr char kAnnoRectLineSize[] = "save.doc.annoRect.lineSize";
inline constexpr char kAnnoBrushLineSize[] = "save.doc.annoBrush.lineSize";
inline constexpr char kAnnoPenLineColor[] = "save.doc.annoPen.lineColor";
inline constexpr char kAnnoBrushLineColor[] = "save.doc.annoBrush.lineColor";
inline constexpr char kAnnoLineLineColor[] = "save.doc.annoLine.lineColor";
inline constexpr char kAnnoRectLineColor[] = "save.doc.annoRect.lineColor";
inline constexpr char kAnnoTextColor[] = "save.doc.annoText.textColor";
inline constexpr char kAnnoTextFontSize[] = "save.doc.annoText.fontSize";

}  // namespace nk::appkeys
