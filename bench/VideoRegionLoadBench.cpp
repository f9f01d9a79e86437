// The video region under load: the client joins a local meeting under Xvfb
// (the tests' meeting fixture: the service, the client's own start-up and
// login window, bots), stays joined without video for a while, then 16
// camera bots (640x480, 15 fps) join and the client shows them for a minute.
// It prints, per tile, the frames drawn per second against the frames that
// reached the tile and the bots' 15 per second, and the client's peak and
// median resident memory with video against the same without video. Where
// frames fall short it also counts the signs of the loss logged during the
// minute: the relay holding a stream of the client's until a key frame (its
// queue bound, --video-queue-bytes, exceeded) and the client's engine
// dropping pictures (lost on the way, or not decoded).
//
//   bench_video_region_load [--bots N] [--seconds S] [--idle-seconds S] [--memory-map]
//                           [--client-cores LIST]
//
// Joined without video it prints the client's CPU (every thread, as a share
// of one core), the paints counted by widget class and the seconds that had
// any (NK_BENCH_PAINT_DETAIL=1 adds each widget's ancestry and rectangle),
// and the resident memory before joining; --bots 0 ends there. With video it
// prints the client's CPU as well. --memory-map also prints the largest
// resident mappings without and with video. --client-cores pins every
// thread of the client to those cores once the bots run (the service and
// the bots stay unpinned) and prints how busy each core was the second
// before. With video it also splits the client's CPU by thread (the video
// decoding thread, the main thread, the software rasterizer's threads, the
// rest), and before joining it decodes 16 cameras alone (SixteenDecoders.h,
// on the first client core when pinned), the baseline the client's CPU is
// compared with.
//
// bench/video_region_load.sh runs it bounded to 90 s. Not a test.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/MemoryTuning.h"

#include "ResidentMemory.h"
#include "SixteenDecoders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QThread>
#include <ctime>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Spins the main loop for `seconds`, sampling the resident memory every 250 ms.
std::vector<double> sampleFor(double seconds) {
    std::vector<double> samples;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds * 1000)) {
        nk::test::waitFor([] { return false; }, 250);
        samples.push_back(nk::bench::residentMegabytes());
    }
    return samples;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double peak(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The process's CPU time, every thread, in seconds.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts the paint events of every widget by its class, and the whole
// seconds (of a run's clock) in which any widget painted.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    void restart() {
        m_byClass.clear();
        m_seconds.clear();
        m_total = 0;
        m_clock.start();
    }
    quint64 total() const { return m_total; }
    int secondsWithPaint() const { return int(m_seconds.size()); }
    void print(double seconds) const {
        QList<QPair<quint64, QString>> sorted;
        for (auto it = m_byClass.cbegin(); it != m_byClass.cend(); ++it) sorted << qMakePair(it.value(), it.key());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& entry : sorted)
            std::printf("    %8.2f paints/s  %s\n", double(entry.first) / seconds, qPrintable(entry.second));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++m_total;
            auto* widget = static_cast<QWidget*>(watched);
            QString key = QString::fromLatin1(watched->metaObject()->className());
            if (qEnvironmentVariableIsSet("NK_BENCH_PAINT_DETAIL")) {
                // The widget's ancestry and the painted rectangle.
                for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
                    key += QStringLiteral(" < ") + QString::fromLatin1(w->metaObject()->className());
                const QRect r = static_cast<QPaintEvent*>(event)->rect();
                key += QStringLiteral(" [%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
            ++m_byClass[key];
            if (m_clock.isValid()) m_seconds.insert(m_clock.elapsed() / 1000, true);
        }
        return false;
    }

private:
    QMap<QString, quint64> m_byClass;
    QMap<qint64, bool> m_seconds;
    quint64 m_total = 0;
    QElapsedTimer m_clock;
};

// The cores of a list such as "4-7" or "0,2".
std::vector<int> parseCores(const QString& list) {
    std::vector<int> cores;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const int first = range.first().toInt();
        const int last = range.size() > 1 ? range.last().toInt() : first;
        for (int c = first; c <= last; ++c) cores.push_back(c);
    }
    return cores;
}

// The busy share of each core over `ms` (from /proc/stat).
std::vector<double> coreBusy(const std::vector<int>& cores, int ms) {
    auto read = [&] {
        std::vector<std::pair<double, double>> out(cores.size());
        QFile stat(QStringLiteral("/proc/stat"));
        if (!stat.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : stat.readAll().split('\n')) {
            if (!line.startsWith("cpu") || line.startsWith("cpu ")) continue;
            const QList<QByteArray> f = line.simplified().split(' ');
            const int core = f[0].mid(3).toInt();
            for (size_t i = 0; i < cores.size(); ++i)
                if (cores[i] == core && f.size() > 5) {
                    double total = 0;
                    for (int k = 1; k < f.size(); ++k) total += f[k].toDouble();
                    out[i] = {total, f[4].toDouble() + f[5].toDouble()};  // idle + iowait
                }
        }
        return out;
    };
    const auto a = read();
    QThread::msleep(ms);
    const auto b = read();
    std::vector<double> busy;
    for (size_t i = 0; i < cores.size(); ++i) {
        const double total = b[i].first - a[i].first, idle = b[i].second - a[i].second;
        busy.push_back(total > 0 ? 1.0 - idle / total : 0);
    }
    return busy;
}

// Every thread of this process (and those they start) on `cores`; the
// service and the bots, started before, stay where they are.
void pinProcess(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(task.toInt(), sizeof set, &set);
}

// CPU seconds of this process's threads, by group: the video decoding
// thread, the main thread, the software rasterizer's threads, the rest.
struct ThreadCpu {
    double decoding = 0, main = 0, rasterizer = 0, other = 0;
};

ThreadCpu threadCpu() {
    ThreadCpu cpu;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QString self = QString::number(getpid());
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open) continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13) continue;
        const double seconds = (fields[11].toDouble() + fields[12].toDouble()) / tick;
        if (name == "video decoding") cpu.decoding += seconds;
        else if (task == self) cpu.main += seconds;
        else if (name.startsWith("llvmpipe")) cpu.rasterizer += seconds;
        else cpu.other += seconds;
    }
    return cpu;
}

// Decodes 16 cameras alone on a thread of its own (on `core` when not
// negative).
nk::bench::DecodingAlone decodingAlone(int core) {
    const auto coded = nk::bench::codedCamera();
    nk::bench::DecodingAlone alone;
    std::thread worker([&] {
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        alone = nk::bench::decodeSixteen(coded);
    });
    worker.join();
    return alone;
}

}  // namespace

int main(int argc, char** argv) {
    // As the client's main() does.
    nk::platform::returnLargeBlocksToTheSystem();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption botsOption(QStringLiteral("bots"), QStringLiteral("Camera bots."), QStringLiteral("n"), QStringLiteral("16"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds with video."), QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption idleOption(QStringLiteral("idle-seconds"), QStringLiteral("Seconds without video."), QStringLiteral("s"), QStringLiteral("8"));
    const QCommandLineOption mapOption(QStringLiteral("memory-map"), QStringLiteral("Print the largest resident mappings."));
    const QCommandLineOption coresOption(QStringLiteral("client-cores"),
                                         QStringLiteral("Cores the client is pinned to once the bots run (e.g. 4-7)."),
                                         QStringLiteral("list"));
    parser.addOptions({botsOption, secondsOption, idleOption, mapOption, coresOption});
    parser.process(app);
    const int bots = parser.value(botsOption).toInt();
    const double seconds = parser.value(secondsOption).toDouble();
    const double idleSeconds = parser.value(idleOption).toDouble();
    const std::vector<int> clientCores =
        parser.isSet(coresOption) ? parseCores(parser.value(coresOption)) : std::vector<int>();

    const double beforeDecoding = nk::bench::residentMegabytes();
    const nk::bench::DecodingAlone alone = decodingAlone(clientCores.empty() ? -1 : clientCores.front());
    std::printf("decoding 16 cameras alone%s: %.1f %% of one core; the 16 decoders held %.1f MB allocated\n",
                clientCores.empty() ? "" : qPrintable(QStringLiteral(" (on core %1)").arg(clientCores.front())),
                alone.realtime * 100, alone.decodersMb);
    const double beforeJoining = nk::bench::residentMegabytes();
    std::printf("resident memory before decoding %.1f MB, after %.1f MB\n", beforeDecoding, beforeJoining);
    nk::test::MeetingFixture meeting;
    if (!meeting.join(QStringLiteral("测量"), nk::test::MeetingFixture::attendeePassword())) {
        std::fprintf(stderr, "join failed: %s\n", qPrintable(meeting.failure()));
        return 1;
    }
    QNVideoRegionView* region = meeting.meetingView()->videoView();
    // Settle: the window's first layout and paints, and the join's transient
    // message fading out, are not the idle state.
    sampleFor(10);
    PaintCounter paints;
    paints.restart();
    const double idleCpu0 = cpuSeconds();
    QElapsedTimer idleClock;
    idleClock.start();
    const std::vector<double> idle = sampleFor(idleSeconds);
    const double idleElapsed = idleClock.elapsed() / 1000.0;
    const double idleCore = (cpuSeconds() - idleCpu0) / idleElapsed;
    std::printf("joined without video, %.1f s: CPU %.2f %% of one core (goal below 3 %%); %llu paints, %d of %d "
                "seconds with a paint (goal 0)\n",
                idleElapsed, idleCore * 100, (unsigned long long)paints.total(), paints.secondsWithPaint(),
                int(idleElapsed));
    paints.print(idleElapsed);
    const bool printMap = parser.isSet(mapOption);
    auto printMappings = [](const char* when) {
        std::printf("largest resident mappings %s:\n", when);
        const auto mappings = nk::bench::residentByMapping();
        for (int i = 0; i < std::min<int>(10, int(mappings.size())); ++i)
            std::printf("  %8.1f MB  %s\n", mappings[i].second, qPrintable(mappings[i].first));
    };
    if (printMap) printMappings("without video");
    std::printf("resident memory before joining %.1f MB; joined without video median %.1f MB (goal below 150 MB)\n",
                beforeJoining, median(idle));
    if (bots == 0) return 0;

    QList<qint64> ids;
    for (int i = 0; i < bots; ++i)
        ids << meeting.addBot(QStringLiteral("cam%1").arg(i + 1), {QStringLiteral("--camera")}).joinedUserId();
    if (!clientCores.empty()) {
        const std::vector<double> busy = coreBusy(clientCores, 1000);
        std::printf("client pinned to cores");
        for (size_t i = 0; i < clientCores.size(); ++i)
            std::printf(" %d (%.0f %% busy before)", clientCores[i], busy[i] * 100);
        std::printf("\n");
        pinProcess(clientCores);
    }
    auto glViewOf = [&](qint64 id) -> VLShowVideoView* {
        QNVideoItemView* tile = region->getVideoItemViewByItemID(id);
        return tile ? tile->videoView()->openGLView() : nullptr;
    };
    const bool allShown = nk::test::waitFor(
        [&] {
            for (qint64 id : ids) {
                VLShowVideoView* view = glViewOf(id);
                if (!view || view->framesDrawn() == 0) return false;
            }
            return true;
        },
        20000);
    if (!allShown) std::fprintf(stderr, "not every bot's video reached a tile\n");

    std::vector<quint64> drawn0, received0;
    for (qint64 id : ids) {
        VLShowVideoView* view = glViewOf(id);
        drawn0.push_back(view ? view->framesDrawn() : 0);
        received0.push_back(view ? view->framesReceived() : 0);
    }
    // What the relay and the client's engine logged before the minute.
    const int relayLogAtStart = meeting.service().log().count(QStringLiteral("falls behind"));
    const int clientLogAtStart = int(meeting.client().log.lines().size());
    QElapsedTimer clock;
    clock.start();
    const double loadedCpu0 = cpuSeconds();
    const ThreadCpu threads0 = threadCpu();
    const std::vector<double> loaded = sampleFor(seconds);
    const double elapsed = clock.elapsed() / 1000.0;
    const double loadedCore = (cpuSeconds() - loadedCpu0) / elapsed;
    const ThreadCpu threads1 = threadCpu();
    std::printf("with video: CPU %.1f %% of one core, %.2fx decoding 16 cameras alone (goal at most 1.5x)\n",
                loadedCore * 100, alone.realtime > 0 ? loadedCore / alone.realtime : 0.0);
    std::printf("  by thread: video decoding %.1f %%, main %.1f %%, software rasterizer %.1f %%, other %.1f %%\n",
                (threads1.decoding - threads0.decoding) / elapsed * 100, (threads1.main - threads0.main) / elapsed * 100,
                (threads1.rasterizer - threads0.rasterizer) / elapsed * 100,
                (threads1.other - threads0.other) / elapsed * 100);

    std::printf("tiles %d, grid %lldx%lld, %.1f s with video\n", int(ids.size()), region->lineSubviews(),
                region->lineSubviews(), elapsed);
    std::vector<double> perTile;
    for (int i = 0; i < ids.size(); ++i) {
        VLShowVideoView* view = glViewOf(ids[i]);
        const double drawn = view ? double(view->framesDrawn() - drawn0[size_t(i)]) / elapsed : 0;
        const double received = view ? double(view->framesReceived() - received0[size_t(i)]) / elapsed : 0;
        perTile.push_back(drawn);
        std::printf("  tile %2d: %.2f frames drawn/s, %.2f received/s, %.2f of the 15 sent\n", i + 1, drawn, received,
                    drawn / 15.0);
    }
    std::printf("frames drawn per tile per second: median %.2f, lowest %.2f (goal 15)\n", median(perTile),
                perTile.empty() ? 0.0 : *std::min_element(perTile.begin(), perTile.end()));
    const int relayHeld = meeting.service().log().count(QStringLiteral("falls behind")) - relayLogAtStart;
    int lostOnTheWay = 0, notDecoded = 0;
    const QStringList clientLines = meeting.client().log.lines();
    for (int i = clientLogAtStart; i < clientLines.size(); ++i) {
        if (clientLines[i].contains(QStringLiteral("lost pictures"))) ++lostOnTheWay;
        else if (clientLines[i].contains(QStringLiteral("video")) && clientLines[i].contains(QStringLiteral("dropped"))) ++notDecoded;
    }
    std::printf("loss signs in the minute: relay held a stream until a key frame %d times; the client's engine saw "
                "pictures lost on the way %d times and dropped %d packets or pictures\n",
                relayHeld, lostOnTheWay, notDecoded);
    std::printf("resident memory: without video median %.1f MB peak %.1f MB; with video median %.1f MB peak %.1f MB "
                "(%.2fx the median without; goal under 250 MB)\n",
                median(idle), peak(idle), median(loaded), peak(loaded), median(idle) > 0 ? median(loaded) / median(idle) : 0);
    if (printMap) printMappings("with video");
    return 0;
}
