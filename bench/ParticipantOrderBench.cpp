// The participants list's order at 10,000 participants with Chinese names
// (two or three ideographs, seeded), whose keys were computed once at their
// joins:
//   BM_PlainStringSort  std::sort of the same 10,000 names as QStrings (the
//                       baseline, measured first)
//   BM_OrderKeys        std::stable_sort of the 10,000 row models by their
//                       keys, as a rebuild orders them
//   BM_InsertOneJoin    one join: its key made from its session, its place
//                       found by binary search and the row model inserted
//   BM_KeysOfNames      the keys of the 10,000 names as a join or a rename
//                       makes them: each session brought up to date with
//                       its record (the name's pinyin) and the list's key
//                       made from it
// Each reports "x_plain_sort": its time divided by the baseline's.

#include "meeting/participants/QNContactViewItem.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kParticipants = 10000;
double g_baselineSeconds = 0;

using Item = std::shared_ptr<QNContactViewItem>;

bool itemLess(const Item& a, const Item& b) { return QNContactSortKey::less(a->sortKey, b->sortKey); }

QString chineseName(std::mt19937& random) {
    QString name;
    const int length = 2 + int(random() % 2);
    for (int i = 0; i < length; ++i) name += QChar(char16_t(0x4E00 + random() % (0x9FA5 - 0x4E00 + 1)));
    return name;
}

std::shared_ptr<QNUserSession> session(qint64 id, const QString& name) {
    auto s = std::make_shared<QNUserSession>();
    s->setUserID(id);
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(id);
    info->setUserName(name);
    s->updateSessionUserInfo(info);
    return s;
}

struct Meeting {
    QStringList names;
    std::vector<Item> items;  // in joining order
    std::vector<std::shared_ptr<QNUserSession>> sessions;
    Meeting() {
        std::mt19937 random(44);
        for (int i = 0; i < kParticipants; ++i) {
            const QString name = chineseName(random);
            names << name;
            sessions.push_back(session(i + 1, name));
            auto item = std::make_shared<QNContactViewItem>();
            item->itemUserID = i + 1;
            item->sortKey = QNContactSortKey::make(sessions.back().get(), i + 1, 0);
            items.push_back(item);
        }
    }
};

const Meeting& meeting() {
    static const Meeting m;
    return m;
}

void report(benchmark::State& state, double seconds, qint64 runs) {
    if (g_baselineSeconds > 0 && runs > 0) state.counters["x_plain_sort"] = (seconds / double(runs)) / g_baselineSeconds;
}

void BM_PlainStringSort(benchmark::State& state) {
    const QStringList& names = meeting().names;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<QString> copy(names.begin(), names.end());
        const auto start = std::chrono::steady_clock::now();
        std::sort(copy.begin(), copy.end());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(copy.data());
    }
    g_baselineSeconds = seconds / double(state.iterations());
}

void BM_OrderKeys(benchmark::State& state) {
    const auto& items = meeting().items;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<Item> copy = items;
        const auto start = std::chrono::steady_clock::now();
        std::stable_sort(copy.begin(), copy.end(), itemLess);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(copy.data());
    }
    report(state, seconds, state.iterations());
}

void BM_InsertOneJoin(benchmark::State& state) {
    std::vector<Item> sorted = meeting().items;
    std::stable_sort(sorted.begin(), sorted.end(), itemLess);
    std::mt19937 random(45);
    const auto joining = session(kParticipants + 1, chineseName(random));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto item = std::make_shared<QNContactViewItem>();
        item->itemUserID = kParticipants + 1;
        item->sortKey = QNContactSortKey::make(joining.get(), kParticipants + 1, 0);
        const auto at = sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), item, itemLess), item);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sorted.erase(at);
    }
    report(state, seconds, state.iterations());
}

void BM_KeysOfNames(benchmark::State& state) {
    const Meeting& m = meeting();
    std::vector<std::shared_ptr<VLUserInfo>> records;
    for (int i = 0; i < kParticipants; ++i) {
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(i + 1);
        info->setUserName(m.names.at(i));
        records.push_back(info);
    }
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<QNUserSession>> sessions;
        std::vector<QNContactSortKey> keys(static_cast<size_t>(kParticipants));
        sessions.reserve(size_t(kParticipants));
        for (int i = 0; i < kParticipants; ++i) {
            auto s = std::make_shared<QNUserSession>();
            s->setUserID(i + 1);
            sessions.push_back(s);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kParticipants; ++i) {
            sessions[size_t(i)]->updateSessionUserInfo(records[size_t(i)]);
            keys[size_t(i)] = QNContactSortKey::make(sessions[size_t(i)].get(), i + 1, 0);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(keys.data());
    }
    report(state, seconds, state.iterations());
    state.counters["per_name_us"] = seconds * 1e6 / double(state.iterations()) / kParticipants;
}

}  // namespace

BENCHMARK(BM_PlainStringSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertOneJoin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeysOfNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
