#pragma once
// The longest chat message a client can write, which the meeting service
// holds every chat request to. A client's input takes at most
// kMaxChatInputUnits UTF-16 units (an emoticon is one); the message's rich
// text is one SPAN start tag in the client's style, each unit at its longest
// element (an emoticon's IMG element; an escape such as "&nbsp;" is shorter),
// and the end tag; its plain text writes each emoticon as its name between
// "【" and "】". The client's writer is held to these numbers by its tests.
//
// Pure constants; any thread.

namespace nk::proto {

inline constexpr int kMaxChatInputUnits = 512;
// <SPAN style ="FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 10pt; FONT-WEIGHT: normal">
inline constexpr int kChatSpanStartLength = 88;
inline constexpr int kChatSpanEndLength = 7;  // </SPAN>
// <IMG src="emotion\nk_emotion_36.png" width=auto height=auto thePath custom="false">
inline constexpr int kMaxChatRichUnitLength = 83;
// 【值得思考】: the longest emoticon name and its brackets.
inline constexpr int kMaxChatPlainUnitLength = 6;

inline constexpr int kMaxChatRichLength =
    kChatSpanStartLength + kMaxChatInputUnits * kMaxChatRichUnitLength + kChatSpanEndLength;  // 42,591
inline constexpr int kMaxChatPlainLength = kMaxChatInputUnits * kMaxChatPlainUnitLength;  // 3,072

}  // namespace nk::proto
