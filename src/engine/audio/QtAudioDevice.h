#pragma once
// The platform's sound server through Qt Multimedia: the default input
// (QAudioSource) and output (QAudioSink) of QMediaDevices, 48 kHz mono
// 16-bit. On Linux Qt speaks to PulseAudio, or to PipeWire's Pulse server.
// The output is written as the clock runs, about kOutputAheadMs ahead of it,
// and never faster than the sound server takes it.

#include "AudioDevice.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

class QAudioSource;
class QAudioSink;
class QIODevice;

namespace nk::engine::audio {

class QtAudioDevice final : public AudioDevice {
public:
    static constexpr int kOutputAheadMs = 60;

    QtAudioDevice();
    ~QtAudioDevice() override;

    QString name() const override { return QStringLiteral("qt"); }
    bool hasInput() const override { return !m_inputDevice.isNull(); }
    bool hasOutput() const override { return !m_outputDevice.isNull(); }
    bool startInput() override;
    void stopInput() override;
    bool startOutput() override;
    void stopOutput() override;
    bool readBlock(std::int16_t* block) override;
    int blocksWanted() override;
    void writeBlock(const std::int16_t* block) override;
    int echoDelayMs() const override;

private:
    QAudioDevice m_inputDevice;
    QAudioDevice m_outputDevice;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_in = nullptr;
    QIODevice* m_out = nullptr;
    QByteArray m_captured;
    QElapsedTimer m_outputClock;
    qint64 m_blocksWritten = 0;
};

}  // namespace nk::engine::audio
