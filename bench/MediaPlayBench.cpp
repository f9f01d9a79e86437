// The presenter's engine playing a media file, on one core: the work the
// media thread does for every picture and every 20 ms of sound (decoding
// with FFmpeg, scaling to the play size, coding in VP8 and Opus), without its
// pacing. Reported as fractions measured in one run:
//   BM_PlayWork/640x480@30   the work for a 640 x 480 30 fps file with its
//                            tone, played at 640 x 480, as a share of the
//                            file's real time ("realtime"; 1.0 is one
//                            core's whole time)
//   BM_MemoryOverLength      the resident memory of the same work on a
//                            600 s file after its first minute and at its
//                            end ("end/minute"; 1.0 is flat)

#include "ResidentMemory.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/OpusCodec.h"
#include "engine/media/MediaFile.h"
#include "engine/media/TestMedia.h"
#include "engine/video/VideoSender.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <deque>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

using namespace nk::engine;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Plays the whole file as the media thread does, as fast as it goes; the peak
// resident megabytes seen on the way, and at `minute` those after its first minute.
double playAll(const QString& path, int width, int height, int fps, double* minute = nullptr) {
    QString error;
    auto file = media::MediaFile::open(path.toStdString(), &error);
    if (!file) return -1;
    video::VideoSender sender(video::StreamKind::Camera, 4, [](QByteArray) {});
    audio::OpusFrameEncoder opus;
    SwsContext* sws = nullptr;
    std::deque<int16_t> sound;
    double peak = 0;
    int n = 0;
    for (;;) {
        const media::MediaFile::Read r = file->read(&error);
        if (r == media::MediaFile::Read::End || r == media::MediaFile::Read::Error) break;
        if (r == media::MediaFile::Read::Sound) {
            sound.insert(sound.end(), file->sound().begin(), file->sound().end());
            int16_t frame[audio::kFrameSamples];
            while (sound.size() >= size_t(audio::kFrameSamples)) {
                std::copy_n(sound.begin(), audio::kFrameSamples, frame);
                sound.erase(sound.begin(), sound.begin() + audio::kFrameSamples);
                opus.encode(frame);
            }
            continue;
        }
        const AVFrame* f = file->picture();
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
        const video::I420View in = sender.prepare(width, height, fps);
        uint8_t* planes[] = {in.y, in.u, in.v};
        const int strides[] = {in.strideY, in.strideU, in.strideV};
        sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
        sender.send();
        if (++n % 100 == 0) peak = std::max(peak, nk::bench::residentMegabytes());
        if (minute && *minute == 0 && file->pictureMs() >= 60000) *minute = nk::bench::residentMegabytes();
    }
    sws_freeContext(sws);
    return std::max(peak, nk::bench::residentMegabytes());
}

void BM_PlayWork(benchmark::State& state) {
    QTemporaryDir dir;
    media::TestMedia spec;
    spec.width = 640;
    spec.height = 480;
    spec.fps = 30;
    spec.seconds = 10;
    QString error;
    if (!spec.write(dir.filePath("media.mkv"), &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    double cpu = 0, played = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        playAll(dir.filePath("media.mkv"), 640, 480, 30);
        cpu += cpuSeconds() - start;
        played += spec.seconds;
    }
    state.counters["realtime"] = cpu / played;
}
BENCHMARK(BM_PlayWork)->Name("BM_PlayWork/640x480@30")->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MemoryOverLength(benchmark::State& state) {
    QTemporaryDir dir;
    // Small, coarse pictures and no sound, so that ten minutes stay a few megabytes on disk.
    media::TestMedia spec;
    spec.width = 160;
    spec.height = 120;
    spec.seconds = 600;
    spec.sound = false;
    spec.quality = 31;
    const QString path = dir.filePath(QStringLiteral("media.mkv"));
    QString error;
    if (!spec.write(path, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    double minute = 0, end = 0;
    for (auto _ : state) end = playAll(path, 320, 240, 25, &minute);
    state.counters["minute_MB"] = minute;
    state.counters["end_MB"] = end;
    state.counters["end/minute"] = minute > 0 ? end / minute : 0;
}
BENCHMARK(BM_MemoryOverLength)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
