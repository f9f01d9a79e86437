// The engine's sound, measured. Reported as fractions of real time on one
// core (CPU seconds per second of sound): capture, echo cancellation and
// encoding of one speaker (goal below 0.02); decoding and mixing sixteen
// speakers (goal below 0.05); the relay's CPU per forwarded audio stream.
// And mouth to ear: a tone from one engine's synthetic microphone through a
// relay started for the run into another engine's speaker, against the
// relay's ping round trip measured on the same connections.

#include "RelayBenchSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioLevel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPacket.h"
#include "engine/audio/EchoCanceller.h"
#include "engine/audio/OpusCodec.h"
#include "engine/audio/SyntheticAudioDevice.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace {

namespace audio = nk::engine::audio;
using nk::proto::FrameWriter;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU seconds per second of sound over the benchmark's frames of 20 ms.
void reportRealTimeFraction(benchmark::State& state, double cpu) {
    state.counters["cpu_per_audio_second"] = cpu / (double(state.iterations()) * audio::kFrameMs / 1000.0);
}

void BM_CaptureEchoCancelEncodeOneSpeaker(benchmark::State& state) {
    audio::EchoCanceller canceller;
    audio::OpusFrameEncoder encoder;
    audio::LevelMeter meter;
    double nearPhase = 0, farPhase = 0;
    std::int16_t frame[audio::kFrameSamples];
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        for (int b = 0; b < 2; ++b) {
            std::int16_t far[audio::kBlockSamples];
            audio::SyntheticAudioDevice::tone(far, audio::kBlockSamples, 300, -20, &farPhase);
            canceller.farEnd(far);
            std::int16_t* block = frame + b * audio::kBlockSamples;
            audio::SyntheticAudioDevice::tone(block, audio::kBlockSamples, 440, -12, &nearPhase);
            audio::applyVolume(block, audio::kBlockSamples, 40000);
            meter.add(block, audio::kBlockSamples);
            canceller.nearEnd(block, 40);
        }
        benchmark::DoNotOptimize(encoder.encode(frame));
    }
    reportRealTimeFraction(state, threadCpuSeconds() - start);
}
BENCHMARK(BM_CaptureEchoCancelEncodeOneSpeaker);

void BM_DecodeAndMixSpeakers(benchmark::State& state) {
    const int speakers = int(state.range(0));
    audio::OpusFrameEncoder encoder;
    std::vector<QByteArray> packets;
    double phase = 0;
    for (int i = 0; i < 50; ++i) {
        std::int16_t frame[audio::kFrameSamples];
        audio::SyntheticAudioDevice::tone(frame, audio::kFrameSamples, 200 + 37 * i, -20, &phase);
        packets.push_back(encoder.encode(frame));
    }
    audio::AudioMixer mixer;
    std::uint32_t sequence = 0;
    std::int64_t now = 0;
    std::int16_t out[audio::kBlockSamples];
    // The buffers at their delay first.
    for (; sequence < 3; ++sequence)
        for (int s = 0; s < speakers; ++s) mixer.push(s, sequence, packets[sequence % packets.size()], now);
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        for (int s = 0; s < speakers; ++s) mixer.push(s, sequence, packets[sequence % packets.size()], now);
        ++sequence;
        for (int b = 0; b < 2; ++b, now += audio::kBlockMs) mixer.mix(out, 32768, false, nullptr, now);
        benchmark::DoNotOptimize(out);
    }
    reportRealTimeFraction(state, threadCpuSeconds() - start);
}
BENCHMARK(BM_DecodeAndMixSpeakers)->Arg(1)->Arg(16);

QByteArray audioFrame(std::uint32_t sequence, const QByteArray& packet) {
    return FrameWriter::media(nk::proto::op::kChannelAudio,
                              audio::AudioPacket::encode(sequence, sequence * audio::kFrameSamples, packet));
}

void openMicrophone(bench::Peer& peer) {
    bench::writeAll(peer.fd, FrameWriter::control({{"op", "user.audio"}, {"id", peer.id}, {"open", true}}));
}

// S speakers and S listeners, everyone hearing every speaker but itself, for
// two seconds of sound at the real pace; the relay's CPU over that time per
// forwarded stream.
void BM_RelayCpuPerForwardedAudioStream(benchmark::State& state) {
    const int speakers = int(state.range(0));
    bench::Relay& relay = bench::relay();
    std::vector<std::unique_ptr<bench::Peer>> peers;
    for (int i = 0; i < 2 * speakers; ++i) peers.push_back(bench::joinAs(relay, QStringLiteral("p%1x%2").arg(i).arg(speakers)));
    for (int i = 0; i < speakers; ++i) openMicrophone(*peers[i]);
    const std::vector<QByteArray> frames = [] {
        audio::OpusFrameEncoder encoder;
        std::vector<QByteArray> out;
        double phase = 0;
        for (int i = 0; i < 50; ++i) {
            std::int16_t frame[audio::kFrameSamples];
            audio::SyntheticAudioDevice::tone(frame, audio::kFrameSamples, 440, -12, &phase);
            out.push_back(audioFrame(std::uint32_t(i), encoder.encode(frame)));
        }
        return out;
    }();
    bench::KeepAlive keepAlive;
    const auto ignore = [](bench::Peer& peer, const nk::proto::Frame& frame) {
        if (frame.kind == nk::proto::FrameKind::Media) ++peer.frames;
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto& p : peers) bench::drain(*p, ignore);
    for (auto& p : peers) p->frames = 0;
    double relayCpu = 0, seconds = 0;
    for (auto _ : state) {
        const double cpuBefore = relay.cpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        for (int tick = 0; tick < 100; ++tick) {
            for (int i = 0; i < speakers; ++i) bench::writeAll(peers[i]->fd, frames[std::size_t(tick) % frames.size()]);
            std::this_thread::sleep_until(begin + std::chrono::milliseconds(20 * (tick + 1)));
            for (auto& p : peers) bench::drain(*p, ignore);
            keepAlive.maybePing(peers);
        }
        relayCpu += relay.cpuSeconds() - cpuBefore;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    long received = 0;
    for (auto& p : peers) received += p->frames;
    const int streams = speakers * (2 * speakers - 1);
    state.counters["forwarded_streams"] = streams;
    state.counters["frames_received_per_s"] = double(received) / seconds;
    state.counters["relay_cpu_per_stream"] = relayCpu / seconds / streams;
    for (auto& p : peers) ::close(p->fd);
}
BENCHMARK(BM_RelayCpuPerForwardedAudioStream)->Arg(4)->Arg(16)->Iterations(1)->UseRealTime();

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The whole sound path of two engines in this process, for three seconds of
// sound at the real pace: one captures a tone, cancels its echo, encodes and
// sends; the other receives (the relay's sender prefix added as the relay
// adds it), buffers, decodes, mixes and plays. The process's CPU seconds per
// second of sound (this thread only sleeps meanwhile).
void BM_TwoEnginesSpeakingAndListening(benchmark::State& state) {
    double cpu = 0, seconds = 0;
    for (auto _ : state) {
        audio::AudioDeviceOptions hearing;
        hearing.backend = QStringLiteral("synthetic");
        audio::AudioEngine ear(hearing, [](const QByteArray&) {});
        audio::AudioDeviceOptions speaking = hearing;
        speaking.toneHz = 440;
        audio::AudioEngine mouth(speaking, [&ear](const QByteArray& body) {
            QByteArray relayed(8, '\0');
            qToBigEndian<qint64>(7, relayed.data());
            ear.receive(relayed + body);
        });
        ear.setSpeaker(true);
        mouth.setMicrophone(true, true);
        // Both threads running (and their scheduling asked for) before the measure.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double before = processCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        cpu += processCpuSeconds() - before;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        mouth.setMicrophone(false, false);
        ear.setSpeaker(false);
    }
    state.counters["cpu_per_audio_second"] = cpu / seconds;
}
BENCHMARK(BM_TwoEnginesSpeakingAndListening)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Mouth to ear, in ms, against the ping round trip of the same connections.
void BM_MouthToEarAgainstPing(benchmark::State& state) {
    bench::Relay& relay = bench::relay();
    auto mouth = bench::joinAs(relay, QStringLiteral("mouth"));
    auto ear = bench::joinAs(relay, QStringLiteral("ear"));
    openMicrophone(*mouth);
    double latencySum = 0, pingSum = 0;
    int runs = 0;
    for (auto _ : state) {
        // The ping round trip, ten times.
        double ping = 0;
        for (int i = 0; i < 10; ++i) {
            const auto sent = std::chrono::steady_clock::now();
            bench::writeAll(ear->fd, FrameWriter::control({{"op", "ping"}, {"seq", i}}));
            bool answered = false;
            while (!answered)
                bench::drain(*ear, [&](bench::Peer&, const nk::proto::Frame& f) { answered |= f.control.value("op") == "pong"; });
            ping += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        }
        pingSum += ping / 10;

        QTemporaryDir dir;
        audio::AudioDeviceOptions speaking;
        speaking.backend = QStringLiteral("synthetic");
        speaking.toneHz = 1000;
        speaking.toneDbfs = -6;
        const int fd = mouth->fd;
        audio::AudioEngine mouthEngine(speaking, [fd](const QByteArray& body) {
            bench::writeAll(fd, FrameWriter::media(nk::proto::op::kChannelAudio, body));
        });
        audio::AudioDeviceOptions hearing;
        hearing.backend = QStringLiteral("synthetic");
        hearing.recordPath = dir.filePath(QStringLiteral("ear.wav"));
        audio::AudioEngine earEngine(hearing, [](const QByteArray&) {});
        earEngine.setSpeaker(true);
        const auto earStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mouthEngine.setMicrophone(true, true);
        const auto mouthStart = std::chrono::steady_clock::now();
        const auto until = mouthStart + std::chrono::milliseconds(700);
        while (std::chrono::steady_clock::now() < until) {
            bench::drain(*ear, [&](bench::Peer&, const nk::proto::Frame& f) {
                if (f.kind == nk::proto::FrameKind::Media && f.channel == nk::proto::op::kChannelAudio) earEngine.receive(f.media);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mouthEngine.setMicrophone(false, false);
        earEngine.setSpeaker(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The first loud sample of the ear's recording; each block plays one block after its start.
        QFile wav(hearing.recordPath);
        wav.open(QIODevice::ReadOnly);
        const QByteArray bytes = wav.readAll().mid(44);
        qsizetype onset = -1;
        for (qsizetype i = 0; i + 1 < bytes.size() && onset < 0; i += 2)
            if (std::abs(qFromLittleEndian<qint16>(bytes.constData() + i)) > 4000) onset = i / 2;
        if (onset < 0) {
            state.SkipWithError("the tone never reached the ear");
            break;
        }
        const double earMs = std::chrono::duration<double, std::milli>(earStart.time_since_epoch()).count() + audio::kBlockMs +
                             double(onset) * 1000.0 / audio::kSampleRate;
        const double mouthMs = std::chrono::duration<double, std::milli>(mouthStart.time_since_epoch()).count();
        latencySum += earMs - mouthMs;
        ++runs;
    }
    if (runs == 0) return;
    state.counters["mouth_to_ear_ms"] = latencySum / runs;
    state.counters["ping_rtt_ms"] = pingSum / runs;
    state.counters["latency_over_ping"] = (latencySum / runs) / (pingSum / runs);
}
BENCHMARK(BM_MouthToEarAgainstPing)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
