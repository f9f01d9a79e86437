/*
 * Plays one media file at a time on its own thread, sending coded pictures and Opus sound when a
 * play clock says they are due. Public calls queue commands under m_mutex; run() carries them out
 * in order and, while a file plays, lets step() read ahead, send what is due and say how long to
 * sleep. The clock is a pair of anchors, media time and wall time, which startAt() sets afresh for
 * a start, a jump or a new pass. A failure shows as m_file being null, so it must be checked after
 * calls that can reach fail() or finish().
 */
#include "MediaPlayer.h"

#include "MediaFile.h"
#include "engine/EngineLog.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioPacket.h"
#include "engine/audio/OpusCodec.h"
#include "engine/protocol/ProtocolOps.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>

namespace nk::engine::media {

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Without a clock from the caller the player runs on steadyMs(). The thread starts in the body,
// after the initialisers, because run() uses these members.
MediaPlayer::MediaPlayer(video::VideoSender::Send sendVideo, video::VideoSender::Backlog backlog, SendAudio sendAudio, ClockMs clock)
    : m_sender(video::StreamKind::Camera, uint16_t(nk::proto::op::kChannelLodVideo), std::move(sendVideo), std::move(backlog)),
      m_sendAudio(std::move(sendAudio)),
      m_clock(clock ? std::move(clock) : ClockMs(steadyMs)) {
    startThread("media decoding");
}

MediaPlayer::~MediaPlayer() {
    // The thread stops first: fill() uses m_sws on it, so the context must not be freed under it.
    stopThread();
    sws_freeContext(m_sws);
}

void MediaPlayer::push(Command command) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    m_wake.notify_all();
}

void MediaPlayer::probe(const std::string& token, const std::string& path) {
    push(Command{Command::Kind::Probe, token, path});
}

// m_current and the play number change here, in the caller's thread, so current() names the new
// item before the file is opened, and events of the item it replaces are already out of date.
void MediaPlayer::play(const std::string& id, const std::string& path, uint32_t fromMs, int times) {
    Command c{Command::Kind::Play, id, path};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current = id;
        c.play = ++m_play;
    }
    c.ms = fromMs;
    // Zero or negative counts become one pass.
    c.times = std::max(1, times);
    push(std::move(c));
}

void MediaPlayer::skip(uint32_t ms) {
    Command c{Command::Kind::Skip};
    c.ms = ms;
    push(std::move(c));
}

void MediaPlayer::pause() { push(Command{Command::Kind::Pause}); }

void MediaPlayer::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current.clear();
        // A stop takes a number of its own, so that events still queued from the stopped item no
        // longer match m_play in takeEvents().
        ++m_play;
    }
    push(Command{Command::Kind::Stop});
}

void MediaPlayer::setPlayParam(int width, int height, int fps) {
    Command c{Command::Kind::Params};
    c.width = width;
    c.height = height;
    c.fps = fps;
    push(std::move(c));
}

std::vector<MediaPlayer::Event> MediaPlayer::takeEvents() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Event> out;
    out.swap(m_events);
    // Probes carry play 0 and stay. Otherwise only the latest number passes: if play 4 queued
    // Ended and a new play() then made m_play 5, that Ended is dropped here.
    out.erase(std::remove_if(out.begin(), out.end(), [this](const Event& e) { return e.play != 0 && e.play != m_play; }), out.end());
    return out;
}

std::string MediaPlayer::current() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

void MediaPlayer::sync() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, as run() takes a command out before applying it; m_busy covers
    // that gap.
    m_idle.wait(lock, [this] { return m_commands.empty() && !m_busy; });
}

void MediaPlayer::event(Event e) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(e));
}

// The media time now: with anchors 5000 (media) and 100 (wall), a wall clock of 2100 gives 7000.
// While paused it stays at m_anchorMedia.
int64_t MediaPlayer::clockMs() const { return m_anchorMedia + (m_paused ? 0 : m_clock() - m_anchorWall); }

// Commands come before playing: the queue is looked at again after each command and each step. The
// mutex is held except during apply() and step().
void MediaPlayer::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopping) return;
        if (!m_commands.empty()) {
            const Command c = std::move(m_commands.front());
            m_commands.pop_front();
            m_busy = true;
            // apply() can reach event() and fail(), which lock m_mutex themselves, so holding it
            // here would deadlock.
            lock.unlock();
            apply(c);
            lock.lock();
            m_busy = false;
            if (m_commands.empty()) m_idle.notify_all();
            continue;
        }
        // With nothing to play there is no deadline, so the thread sleeps until a command or the
        // stop arrives.
        if (!m_file || m_paused) {
            m_wake.wait(lock, [this] { return m_stopping || !m_commands.empty(); });
            continue;
        }
        lock.unlock();
        const int64_t wait = step();
        lock.lock();
        // A new command ends the sleep early. A wait of 0 goes straight round the loop, which
        // still looks for commands first.
        if (wait > 0) m_wake.wait_for(lock, std::chrono::milliseconds(wait), [this] { return m_stopping || !m_commands.empty(); });
    }
}

void MediaPlayer::apply(const Command& c) {
    switch (c.kind) {
    case Command::Kind::Probe: {
        QString error;
        const std::unique_ptr<MediaFile> file = MediaFile::open(c.path, &error);
        if (!file) {
            event({Event::Kind::Failed, c.key, 0, error});
            return;
        }
        EngineLog::write(EngineLog::Info, QStringLiteral("media: %1 ms of %2").arg(file->durationMs()).arg(file->describe()));
        event({Event::Kind::Probed, c.key, file->durationMs(), {}});
        return;
    }
    case Command::Kind::Play: {
        m_file.reset();
        // The item's id and play number are set before the file is opened, so that fail() reports
        // a bad file under the new item.
        m_id = c.key;
        m_playing = c.play;
        m_path = c.path;
        m_timesLeft = c.times;
        QString error;
        m_file = MediaFile::open(c.path, &error);
        if (!m_file) {
            fail(error);
            return;
        }
        m_sender.restart();
        startAt(c.ms);
        return;
    }
    case Command::Kind::Skip:
        if (m_file) {
            // startAt() clears m_paused, so the old state is put back: a paused item jumps to the
            // new time and its clock stays there.
            const bool paused = m_paused;
            startAt(c.ms);
            m_paused = paused;
        }
        return;
    case Command::Kind::Pause:
        if (m_file && !m_paused) {
            // The clock must be read before m_paused is set; afterwards clockMs() would return the
            // old anchor and lose the time played since.
            m_anchorMedia = clockMs();
            m_paused = true;
        }
        return;
    case Command::Kind::Stop:
        m_file.reset();
        m_pictures.clear();
        m_sound.clear();
        m_paused = false;
        return;
    case Command::Kind::Params:
        // Refused parameters leave the previous size and rate in force.
        if (c.width < 2 || c.height < 2 || c.width > kMaxSide || c.height > kMaxSide || c.fps <= 0 || c.fps > kMaxFps) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("media: play parameters %1 x %2 at %3 fps refused")
                                                     .arg(c.width).arg(c.height).arg(c.fps));
        } else {
            // The width is made even (641 becomes 640), the height may stay odd; hence the
            // rounded-up chroma sizes in fill() and sendPicture().
            m_width = c.width & ~1;
            m_height = c.height;
            m_fps = c.fps;
            m_pictures.clear();  // they were scaled to the old size
            m_spare.clear();
        }
        return;
    }
}

// Puts the file, the queues and the clock at one media time. It returns nothing: when the seek
// fails, fail() has reset m_file, and that is how a caller can tell. A length of 0 sets no upper
// limit on `ms`.
void MediaPlayer::startAt(uint32_t ms) {
    if (m_file->durationMs() > 0) ms = std::min(ms, m_file->durationMs());
    QString error;
    if (!m_file->seek(ms, &error)) {
        fail(error);
        return;
    }
    for (Picture& p : m_pictures) m_spare.push_back(std::move(p.i420));
    m_pictures.clear();
    m_sound.clear();
    m_soundMs = ms;
    m_fileEnded = false;
    m_paused = false;
    m_anchorMedia = ms;
    // Read after the seek, so that the time the seek took does not count as played.
    m_anchorWall = m_clock();
    // Otherwise the first step after an idle spell would measure from a step long past and take
    // the gap for a stall.
    m_lastStepWall = m_anchorWall;
    m_position = ms;
    m_sender.requestKey();
}

// Needs a length above 0, which step() checks, because it divides by it.
void MediaPlayer::catchUp(int64_t ms) {
    const int64_t total = m_file->durationMs();
    EngineLog::write(EngineLog::Info, QStringLiteral("media item %1: the play clock ran on for %2 ms without the media thread; on from %3 ms")
                                          .arg(QString::fromStdString(m_id)).arg(m_clock() - m_lastStepWall).arg(ms));
    if (ms < total) {
        startAt(uint32_t(ms));
        return;
    }
    // With a 10000 ms file, a clock at 25000 and 3 passes left, 2 passes are over: 1 is left and
    // starts at 5000. With only 2 left the item ends.
    const int64_t passes = ms / total;
    if (passes >= m_timesLeft) {
        // finish() counts this down to 0 and so ends the item instead of starting another pass.
        m_timesLeft = 1;
        finish();
        return;
    }
    m_timesLeft -= int(passes);
    const auto at = uint32_t(ms - passes * total);
    startAt(at);
    looped(at);
}

void MediaPlayer::looped(uint32_t ms) {
    Event e{Event::Kind::Looped, m_id, 0, {}};
    e.atMs = ms;
    e.timesLeft = m_timesLeft;
    e.play = m_playing;
    event(std::move(e));
}

void MediaPlayer::fail(const QString& error) {
    // The error completes the sentence "the file ...", so its text must read on from there, as
    // "has pictures that cannot be scaled" does.
    EngineLog::write(EngineLog::Warning, QStringLiteral("media item %1 failed: the file %2").arg(QString::fromStdString(m_id), error));
    m_file.reset();
    m_pictures.clear();
    m_sound.clear();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A later play() may already have put another item's id here, which must stay.
        if (m_current == m_id) m_current.clear();
    }
    Event e{Event::Kind::Failed, m_id, 0, error};
    e.play = m_playing;
    event(std::move(e));
}

void MediaPlayer::finish() {
    // The pass just played is counted off first, so the Looped event gives the passes left with
    // the new one included.
    if (--m_timesLeft > 0) {
        startAt(0);
        // The seek back to the start can fail; fail() has then reported the item already.
        if (m_file) looped(0);
        return;
    }
    m_file.reset();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_current == m_id) m_current.clear();
    }
    Event e{Event::Kind::Ended, m_id, 0, {}};
    e.play = m_playing;
    event(std::move(e));
}

// Reads at most one picture or block of sound and returns true if step() should call again; false
// means enough is waiting, the file ended or it failed.
bool MediaPlayer::fill(int64_t now) {
    const bool wantPicture = m_file->hasPicture() && m_pictures.empty();
    const bool wantSound = m_file->hasSound() && m_soundMs + int64_t(m_sound.size()) * 1000 / audio::kSampleRate < now + kSoundLeadMs;
    // A read made for sound may bring a picture instead, so pictures can pile up. At kMaxPictures
    // reading stops even if sound is still wanted, which bounds the memory.
    if (m_fileEnded || !(wantPicture || wantSound) || m_pictures.size() >= kMaxPictures) return false;
    QString error;
    switch (m_file->read(&error)) {
    case MediaFile::Read::Picture: {
        const AVFrame* f = m_file->picture();
        Picture p;
        p.ms = m_file->pictureMs();
        if (!m_spare.empty()) {
            p.i420 = std::move(m_spare.back());
            m_spare.pop_back();
        }
        const size_t ySize = size_t(m_width) * size_t(m_height);
        const int cw = (m_width + 1) / 2, ch = (m_height + 1) / 2;
        // One buffer holds the Y, U and V planes in turn, without row padding: 640 x 361 takes
        // 231040 + 2 x 57920 = 346880 bytes.
        p.i420.resize(ySize + 2 * size_t(cw) * size_t(ch));
        // The old context is reused while sizes and format stay the same and is freed when they
        // change, so m_sws must take the returned pointer.
        m_sws = sws_getCachedContext(m_sws, f->width, f->height, AVPixelFormat(f->format), m_width, m_height, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws) {
            fail(QStringLiteral("has pictures that cannot be scaled"));
            return false;
        }
        uint8_t* planes[] = {p.i420.data(), p.i420.data() + ySize, p.i420.data() + ySize + size_t(cw) * ch};
        const int strides[] = {m_width, cw, cw};
        sws_scale(m_sws, f->data, f->linesize, 0, f->height, planes, strides);
        m_pictures.push_back(std::move(p));
        return true;
    }
    case MediaFile::Read::Sound: {
        const std::vector<int16_t>& s = m_file->sound();
        // The queue's time is its first sample's; what follows continues it.
        if (m_sound.empty()) m_soundMs = m_file->soundMs();
        m_sound.insert(m_sound.end(), s.begin(), s.end());
        return true;
    }
    case MediaFile::Read::End:
        // Only reading is over; step() still sends what is queued before it calls finish().
        m_fileEnded = true;
        return false;
    case MediaFile::Read::Error:
        fail(error);
        return false;
    }
    return false;
}

void MediaPlayer::sendPicture(const Picture& p) {
    const video::I420View in = m_sender.prepare(m_width, m_height, m_fps);
    if (!in.y) return;
    const int cw = (m_width + 1) / 2, ch = (m_height + 1) / 2;
    const uint8_t* y = p.i420.data();
    const uint8_t* u = y + size_t(m_width) * m_height;
    const uint8_t* v = u + size_t(cw) * ch;
    // Copied row by row, because the sender's buffer has its own strides while the queued picture
    // has none.
    for (int row = 0; row < m_height; ++row) std::memcpy(in.y + size_t(row) * in.strideY, y + size_t(row) * m_width, size_t(m_width));
    for (int row = 0; row < ch; ++row) {
        std::memcpy(in.u + size_t(row) * in.strideU, u + size_t(row) * cw, size_t(cw));
        std::memcpy(in.v + size_t(row) * in.strideV, v + size_t(row) * cw, size_t(cw));
    }
    if (m_sender.send()) m_picturesSent.fetch_add(1);
    m_position = uint32_t(std::max<int64_t>(p.ms, 0));
}

void MediaPlayer::sendSound() {
    if (!m_opus) m_opus = std::make_unique<audio::OpusFrameEncoder>();
    int16_t frame[audio::kFrameSamples];
    std::copy_n(m_sound.begin(), audio::kFrameSamples, frame);
    // The samples leave the queue and the time moves on before the encoder is checked, so a frame
    // that cannot be coded is skipped and the loop in step() still ends.
    m_sound.erase(m_sound.begin(), m_sound.begin() + audio::kFrameSamples);
    const int64_t at = m_soundMs;
    m_soundMs += audio::kFrameMs;
    if (!m_opus->valid()) return;
    const QByteArray packet = m_opus->encode(frame);
    if (packet.isEmpty()) return;
    const uint32_t sequence = m_audioSequence++;
    // The timestamp counts samples, one frame's worth for each packet sent, and runs on across
    // items and jumps.
    m_sendAudio(audio::AudioPacket::encode(sequence, sequence * uint32_t(audio::kFrameSamples), packet));
    m_soundSent.fetch_add(1);
    // When there are pictures, sendPicture() sets the position instead.
    if (!m_file->hasPicture()) m_position = uint32_t(std::max<int64_t>(at, 0));
}

int64_t MediaPlayer::step() {
    const int64_t wall = m_clock();
    if (wall - m_lastStepWall > kStallMs && m_file->durationMs() > 0) catchUp(clockMs());
    m_lastStepWall = wall;
    if (!m_file) return 0;
    // Taken after catchUp(), which may have moved the anchors.
    const int64_t now = clockMs();
    while (m_file && fill(now)) {
    }
    if (!m_file) return 0;
    // Sound first: it is due a little ahead, so that the listeners' buffers never run dry.
    while (m_sound.size() >= size_t(audio::kFrameSamples) && m_soundMs <= now + kSoundLeadMs) sendSound();
    // The last samples rarely fill a frame. Padded with silence they go out in a later step; left
    // short they would never be sent, and the item would never end.
    if (m_fileEnded && !m_sound.empty() && m_sound.size() < size_t(audio::kFrameSamples)) m_sound.resize(audio::kFrameSamples, 0);
    while (!m_pictures.empty() && m_pictures.front().ms <= now) {
        // A picture whose successor is due as well is late: only the newest is coded.
        if (m_pictures.size() > 1 && m_pictures[1].ms <= now) {
            m_spare.push_back(std::move(m_pictures.front().i420));
            m_pictures.pop_front();
            continue;
        }
        sendPicture(m_pictures.front());
        m_spare.push_back(std::move(m_pictures.front().i420));
        m_pictures.pop_front();
    }
    while (m_spare.size() > kMaxPictures) m_spare.pop_back();
    if (m_fileEnded && m_pictures.empty() && m_sound.empty()) {
        finish();
        return 0;
    }
    // Sleeps until the next picture or sound frame is due, within 1 to 20 ms: a picture 7 ms ahead
    // gives 7, one already due gives 1.
    int64_t next = now + 20;
    if (!m_pictures.empty()) next = std::min(next, m_pictures.front().ms);
    if (m_sound.size() >= size_t(audio::kFrameSamples)) next = std::min(next, m_soundMs - kSoundLeadMs);
    return std::clamp<int64_t>(next - now, 1, 20);
}

}  // namespace nk::engine::media
