#pragma once
// A local file or URL decoded (Qt Multimedia's QAudioDecoder) into 48 kHz
// mono blocks for my speaker's mix. Lives on the audio thread, whose event
// loop carries the decoder's signals. A stream plays at most kMaxSeconds;
// the rest of a longer one is cut off, so decoding never outgrows memory.

#include "AudioFormat.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QAudioDecoder;

namespace nk::engine::audio {

class StreamSource : public QObject {
public:
    enum class State { Idle, Starting, Playing };
    static constexpr int kMaxSeconds = 20;
    // Called with each change: true when playing starts, false when the
    // stream stopped (its end, a stop, or a source that cannot be read).
    using Report = std::function<void(bool playing)>;

    explicit StreamSource(Report report, QObject* parent = nullptr);
    ~StreamSource() override;

    void play(const QString& source);
    void stop();
    State state() const { return m_state; }
    // The next block of the stream; false when none is ready.
    bool nextBlock(std::int16_t* block);

private:
    void onBuffer();
    void finish();
    Report m_report;
    std::unique_ptr<QAudioDecoder> m_decoder;
    std::deque<std::int16_t> m_samples;
    State m_state = State::Idle;
    bool m_decoding = false;
};

}  // namespace nk::engine::audio
