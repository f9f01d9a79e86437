#pragma once
// The user-defaults keys the annotation tools read: each tool's width (page
// pixels) and colour (R + G x 256 + B x 65536), the text tool's size
// (points) and colour, all as decimal text. The pen options pop-over writes
// them; the login clean-up seeds them (pen, line and rectangle "3", the
// highlighter "6", text "12", every colour "0").

namespace nk::docview {

inline constexpr char kAnnoPenLineSize[] = "save.doc.annoPen.lineSize";
inline constexpr char kAnnoPenLineColor[] = "save.doc.annoPen.lineColor";
inline constexpr char kAnnoBrushLineSize[] = "save.doc.annoBrush.lineSize";
inline constexpr char kAnnoBrushLineColor[] = "save.doc.annoBrush.lineColor";
inline constexpr char kAnnoLineLineSize[] = "save.doc.annoLine.lineSize";
inline constexpr char kAnnoLineLineColor[] = "save.doc.annoLine.lineColor";
inline constexpr char kAnnoRectLineSize[] = "save.doc.annoRect.lineSize";
inline constexpr char kAnnoRectLineColor[] = "save.doc.annoRect.lineColor";
inline constexpr char kAnnoTextFontSize[] = "save.doc.annoText.fontSize";
inline constexpr char kAnnoTextColor[] = "save.doc.annoText.textColor";

}  // namespace nk::docview
