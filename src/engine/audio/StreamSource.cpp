/*
 * Decodes a source in the background and hands it out in fixed blocks. play() starts the decoder,
 * onBuffer() queues its samples, and nextBlock() drains them. The first queued samples turn
 * Starting into Playing; the end, a stop or an error goes through finish(), which returns to Idle
 * and reports it. The queue and state have no lock, so calls and decoder signals must share one
 * thread.
 */
#include "StreamSource.h"

#include "engine/EngineLog.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QFileInfo>
#include <QUrl>

namespace nk::engine::audio {

StreamSource::StreamSource(Report report, QObject* parent) : QObject(parent), m_report(std::move(report)) {}

StreamSource::~StreamSource() {
    // Bypasses finish(), so a stream still running is dropped without a report.
    if (m_decoder) m_decoder->stop();
}

void StreamSource::play(const QString& source) {
    stop();
    const QUrl url = QFileInfo::exists(source) ? QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()) : QUrl(source);
    if (!url.isValid() || url.isEmpty()) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("audio stream \"%1\" is not a file or URL").arg(source));
        // Reported directly, because finish() stays silent when the state is already Idle.
        m_report(false);
        return;
    }
    m_decoder = std::make_unique<QAudioDecoder>();
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_decoder->setAudioFormat(format);
    m_decoder->setSource(url);
    connect(m_decoder.get(), &QAudioDecoder::bufferReady, this, [this] { onBuffer(); });
    // Only decoding is over here; queued samples still have to drain through nextBlock().
    connect(m_decoder.get(), &QAudioDecoder::finished, this, [this] { m_decoding = false; });
    connect(m_decoder.get(), qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, source](QAudioDecoder::Error) {
        EngineLog::write(EngineLog::Warning,
                         QStringLiteral("audio stream \"%1\" cannot be read: %2").arg(source, m_decoder->errorString()));
        m_decoding = false;
        m_samples.clear();
        finish();
    });
    // Set before start(), so that a signal raised during that call already finds the stream
    // Starting.
    m_state = State::Starting;
    m_decoding = true;
    m_decoder->start();
}

void StreamSource::onBuffer() {
    while (m_decoder && m_decoder->bufferAvailable()) {
        const QAudioBuffer buffer = m_decoder->read();
        const QAudioFormat format = buffer.format();
        if (format.sampleFormat() != QAudioFormat::Int16 || format.channelCount() < 1) continue;
        const auto* data = buffer.constData<std::int16_t>();
        const int channels = format.channelCount();
        // Keeps the first channel of each frame and ignores an incomplete last one: 5 samples in 2
        // channels give samples 0 and 2.
        for (qsizetype i = 0; i + channels <= buffer.sampleCount(); i += channels) m_samples.push_back(data[i]);
    }
    // Hold at most kMaxSeconds; a longer stream's rest is cut off.
    if (m_samples.size() > std::size_t(kMaxSeconds) * kSampleRate) {
        m_samples.resize(std::size_t(kMaxSeconds) * kSampleRate);
        if (m_decoder) m_decoder->stop();
        m_decoding = false;
    }
    if (m_state == State::Starting && !m_samples.empty()) {
        m_state = State::Playing;
        m_report(true);
    }
}

bool StreamSource::nextBlock(std::int16_t* block) {
    if (m_state != State::Playing) return false;
    if (m_samples.size() < std::size_t(kBlockSamples)) {
        // The decoder is merely behind: the short rest stays queued until more arrives.
        if (m_decoding) return false;
        // The end: what is left, then silence, and the stream is over.
        std::fill(block, block + kBlockSamples, std::int16_t(0));
        // With 480-sample blocks, 1000 samples give two full blocks, then 40 samples and 440 of
        // silence. A length that divides evenly ends with one block of pure silence.
        std::copy(m_samples.begin(), m_samples.end(), block);
        m_samples.clear();
        finish();
        return true;
    }
    std::copy_n(m_samples.begin(), kBlockSamples, block);
    m_samples.erase(m_samples.begin(), m_samples.begin() + kBlockSamples);
    return true;
}

void StreamSource::stop() {
    if (m_state == State::Idle) return;
    m_samples.clear();
    finish();
}

void StreamSource::finish() {
    if (m_decoder) {
        m_decoder->disconnect(this);
        m_decoder->stop();
        // finish() can run inside the decoder's own error signal, where deleting it at once would
        // destroy the sender in mid-call. Disconnecting first keeps its later signals away from
        // this object.
        m_decoder.release()->deleteLater();
    }
    m_decoding = false;
    const bool was = m_state != State::Idle;
    m_state = State::Idle;
    // The state is already Idle when the callback runs, and a stream that was Idle before is not
    // reported.
    if (was) m_report(false);
}

}  // namespace nk::engine::audio
