#pragma once
// A trace of each sound frame on its way, for finding where a frame is held
// up: with NETKORVEL_AUDIO_TRACE naming a file, every process of the path
// (the speaking engine, the relay, the listening engine) appends one line
// per frame and stage to it:
//   STAGE SEQUENCE MICROSECONDS PID
// MICROSECONDS on the steady clock (CLOCK_MONOTONIC, shared by every process
// of the machine). "open" (SEQUENCE 0): the speaker started, which is where
// its recording starts. The stages, in order: "capture" (the frame's last block
// read from the microphone), "send" (taken for the relay's socket), "service"
// (the relay forwards it), "receipt" (the listener's link hands it to the
// audio engine), "play" (it leaves the jitter buffer for the speaker), and
// "gap" (the speaker got silence while the buffer waited for SEQUENCE).
// Without the variable stamp() costs one test of a flag.
//
// Any thread; each line is one append.

#include <QByteArray>
#include <cstdint>

namespace nk::proto {

class AudioTrace {
public:
    static bool enabled();
    static void stamp(const char* stage, std::uint32_t sequence);
    // The sequence of an audio body as the engine writes it (the relay's
    // sender prefix skipped when `relayed`); false when it is too short.
    static bool sequenceOf(const QByteArray& body, bool relayed, std::uint32_t* sequence);
};

}  // namespace nk::proto
