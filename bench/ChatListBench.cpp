// The chat list's costs against one QTextLayout of a body's text in the
// same font and width (the "x_layout" counter: the measured time divided by
// that layout's):
//   BM_BuildAndMeasureBody  building and measuring one body (40 mixed
//                           Chinese/ASCII texts with emoticons, in turn)
//   BM_AppendMessage/N      listing one more message in a panel of N and
//                           showing it (the reload and the newest row in view)
//   BM_PageScroll/N         scrolling one page up or down in a panel of N
//   BM_LongReceivedBody/N   reading a received body of N characters into
//                           its shown pieces (cut past what an input writes)
//                           and measuring them
// The list should cost the same at 10,000 messages as at 1,000.
// Run under Xvfb (or QT_QPA_PLATFORM=offscreen).

#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"

#include <QApplication>
#include <QFont>
#include <QTextLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kWidthLimit = 208;  // a 300-point row

struct Body {
    QStringList pieces;
    QString text;  // the text runs with U+FFFC for each emoticon
};

const std::vector<Body>& bodies() {
    static const std::vector<Body> list = [] {
        std::vector<Body> out;
        const auto emoji = VLRichParserEvent::sharedInstance()->emojiArray();
        const QStringList words{QStringLiteral("你好"), QStringLiteral("hello"), QStringLiteral("会议"),
                                QStringLiteral("slides on page 12"), QStringLiteral("请大家注意一下"),
                                QStringLiteral("ok"), QStringLiteral("谢谢 thanks"), QStringLiteral("下午三点")};
        for (int i = 0; i < 40; ++i) {
            Body b;
            for (int k = 0; k <= i % 6; ++k) {
                const QString w = words[(i + k) % words.size()] + QStringLiteral(" ");
                b.pieces << w;
                b.text += w;
                if ((i + k) % 3 == 0 && !emoji.isEmpty()) {
                    b.pieces << emoji[(i + k) % emoji.size()].first();
                    b.text += QChar(0xFFFC);
                }
            }
            out.push_back(b);
        }
        return out;
    }();
    return list;
}

// The median time of one QTextLayout of a body's text, font and width.
double layoutSeconds() {
    static const double seconds = [] {
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(13);
        std::vector<double> runs;
        for (int r = 0; r < 400; ++r) {
            const Body& b = bodies()[size_t(r) % bodies().size()];
            const auto start = Clock::now();
            QTextLayout layout(b.text, font);
            layout.beginLayout();
            double y = 0, w = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(kWidthLimit);
                line.setPosition(QPointF(0, y));
                y += line.height();
                w = std::max(w, line.naturalTextWidth());
            }
            layout.endLayout();
            benchmark::DoNotOptimize(w + y);
            runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        std::nth_element(runs.begin(), runs.begin() + long(runs.size() / 2), runs.end());
        return runs[runs.size() / 2];
    }();
    return seconds;
}

template <typename F>
void measure(benchmark::State& state, F step) {
    const double baseline = layoutSeconds();
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        step(n);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++n;
    }
    state.counters["x_layout"] = n ? (total / double(n)) / baseline : 0;
}

std::shared_ptr<VLChatMessageInfo> message(quint64 id, const QDateTime& date) {
    const Body& b = bodies()[id % bodies().size()];
    auto info = std::make_shared<VLChatMessageInfo>();
    info->setIdValue(id);
    info->setStrID(QString::number(id));
    info->setSendDate(date);
    info->setMessageType(2);
    info->setSenderUserID(42);
    info->setSenderUserName(QStringLiteral("bot"));
    info->setReceiveUserName(QStringLiteral("所有人"));
    info->setChatContent(b.pieces);
    info->setContentStyle({"normal", "#333333", "10pt", "normal"});
    return info;
}

// A shown panel 300 wide holding `count` messages, a time row every 20.
std::unique_ptr<QNMeetingChatView> panelOf(int count) {
    auto panel = std::make_unique<QNMeetingChatView>(QRectF(0, 0, 300, 700));
    panel->show();
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) panel->insertMessageToShowList(message(quint64(i + 1), start.addSecs(i * 4)), true);
    QCoreApplication::processEvents();
    return panel;
}

void BM_BuildAndMeasureBody(benchmark::State& state) {
    const QStringList style{"normal", "#333333", "10pt", "normal"};
    measure(state, [&](int64_t n) {
        const Body& b = bodies()[size_t(n) % bodies().size()];
        benchmark::DoNotOptimize(QNMeetingChatView::measureChatBody(b.pieces, style, kWidthLimit));
    });
}

void BM_AppendMessage(benchmark::State& state) {
    const int count = int(state.range(0));
    auto panel = panelOf(count);
    const QDateTime start = QDateTime::currentDateTime();
    quint64 id = quint64(count) + 1;
    measure(state, [&](int64_t) {
        panel->insertMessageToShowList(message(id, start.addSecs(qint64(id) * 4)), true);
        ++id;
        QCoreApplication::processEvents();  // the queued reload
    });
    state.counters["cells"] = panel->cachedCellCount();
}

void BM_PageScroll(benchmark::State& state) {
    auto panel = panelOf(int(state.range(0)));
    QNChatListView* table = panel->chatTableView();
    const double page = table->height();
    const double bottom = table->contentHeight() - page;
    measure(state, [&](int64_t n) {
        // Up and down by one page over the newest forty pages.
        const double step = double(n % 80);
        const double y = bottom - page * (step < 40 ? step : 80 - step);
        table->setScrollOffset(std::max(0.0, y));
    });
    state.counters["cells"] = panel->cachedCellCount();
}

void BM_LongReceivedBody(benchmark::State& state) {
    QString typed;
    for (int i = 0; typed.size() < state.range(0); ++i) typed += QStringLiteral("第%1段 words and more ").arg(i);
    typed.truncate(state.range(0));
    const QString rich = VLTransferString::getChatRichText({VLChatRun{typed, {}}}, {});
    VLChatMessageInfo message;
    message.setStrID(QStringLiteral("long"));
    message.setContentStyle({"normal", "#333333", "10pt", "normal"});
    for (auto _ : state) {
        message.setChatContent(VLRichParserEvent::sharedInstance()->getChatParserRichTextShown(rich));
        benchmark::DoNotOptimize(QNMeetingChatView::measureChatBody(message.chatContent(), message.contentStyle(), kWidthLimit));
    }
    state.counters["pieces"] = double(message.chatContent().size());
}

}  // namespace

BENCHMARK(BM_LongReceivedBody)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndMeasureBody);
BENCHMARK(BM_AppendMessage)->Arg(1000)->Arg(10000)->Iterations(300);
BENCHMARK(BM_PageScroll)->Arg(1000)->Arg(10000)->Iterations(400);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
