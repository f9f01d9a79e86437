#pragma once
// My desktop share's encoder, on a thread of its own ("share encoding") so
// that coding a large screen never holds the heartbeat: the heartbeat offers
// each captured picture (3 bytes per pixel, blue first, bottom row first) and
// returns at once; the thread converts it into the encoder's I420 picture and
// sends it. A picture offered while the last one is still being coded
// replaces any that waits.

#include "engine/WorkerThread.h"
#include "VideoSender.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace nk::engine::video {

class ShareEncoder : private nk::engine::WorkerThread {
public:
    ShareEncoder(uint16_t channel, VideoSender::Send send, VideoSender::Backlog backlog);
    ~ShareEncoder();
    ShareEncoder(const ShareEncoder&) = delete;
    ShareEncoder& operator=(const ShareEncoder&) = delete;

    // Takes the bytes; false for a picture that cannot be coded (an odd
    // width loses its last column; a width below 2 or too few bytes refuse).
    bool offer(std::string bgr, int width, int height, int fps);
    // The next share starts its stream anew.
    void restart() { m_sender.restart(); }
    VideoSender& sender() { return m_sender; }
    // Waits until no offered picture waits or is being coded (tests).
    void drain();

private:
    void run() override;

    VideoSender m_sender;
    std::condition_variable m_idle;
    std::string m_waiting;
    int m_width = 0;
    int m_height = 0;
    int m_fps = 5;
    bool m_hasWaiting = false;
    bool m_busy = false;
};

}  // namespace nk::engine::video
