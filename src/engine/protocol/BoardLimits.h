#pragma once
// What the question board, surveys and answer cards may take: the largest
// request of each kind the meeting service passes on, and how many questions,
// answers, surveys and submitters the service counts and every engine keeps,
// per sender and per meeting. The client writes none of these requests (the
// bot a few, on request); the sizes are the service's own. A question or
// survey is kept under its sender and an id of its sender's own form
// (BoardIds.h), so one sender's id never stands for another's record.
//
// The meeting's bounds count the attendees' records. What the host and the
// presenter add while they hold their role counts in a room of their own
// (the service marks it "reserved"), two senders' worth, so that attendees
// cannot fill the meeting against them; a record stays in the room it was
// counted in, and deleting it frees its place there.
//
// Worst case an engine holds 2,176 questions and 2,176 answers of 8 KiB
// (34 MiB) and 96 surveys of 64 KiB (6 MiB) with 4,096 submitters each
// (3 MiB): about 43 MiB.
//
// Pure constants; any thread.

namespace nk::proto {

// Request sizes, in bytes of the compact JSON body; a question's or an
// answer's text, in UTF-8 bytes, is at most kMaxBoardTextBytes.
inline constexpr int kMaxBoardTextBytes = 8 * 1024;     // qa.add, qa.answer
inline constexpr int kMaxSurveyBytes = 64 * 1024;       // vote.add
inline constexpr int kMaxCardBytes = 16 * 1024;         // card.publish
inline constexpr int kMaxBoardUrlBytes = 4 * 1024;      // vote.url
inline constexpr int kMaxBoardSmallBytes = 1024;        // every other board request
// A question's or survey's id, in UTF-16 units: not empty, at most this.
inline constexpr int kMaxBoardIdLength = 128;

inline constexpr int kMaxQuestionsPerSender = 64;
inline constexpr int kMaxQuestionsPerMeeting = 2048;
inline constexpr int kMaxAnswersPerSender = 64;
inline constexpr int kMaxAnswersPerMeeting = 2048;
inline constexpr int kMaxSurveysPerSender = 16;
inline constexpr int kMaxSurveysPerMeeting = 64;
inline constexpr int kMaxSubmittersPerSurvey = 4096;
// The host's and the presenter's room, beyond the meeting's bounds above.
inline constexpr int kMaxLeadQuestionsPerMeeting = 2 * kMaxQuestionsPerSender;
inline constexpr int kMaxLeadAnswersPerMeeting = 2 * kMaxAnswersPerSender;
inline constexpr int kMaxLeadSurveysPerMeeting = 2 * kMaxSurveysPerSender;

}  // namespace nk::proto
