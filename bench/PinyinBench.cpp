// Pinyin spellings and initials of 10,000 generated Chinese names, as the
// participants list builds them for every participant. Reports the time per
// name ("per_name" counter) next to the time per run of all names.

#include "util/Pinyin.h"
#include "util/PinyinTransform.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 10000;

// Common surnames (a few with several readings) and given-name characters.
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
                                 "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯",
                                 "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜",
                                 "叶", "程", "苏", "魏", "吕", "丁", "任", "沈", "单", "仇", "解", "朴", "长孙", "欧阳"};

std::vector<std::string> generatedNames() {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> surname(0, static_cast<int>(std::size(kSurnames)) - 1);
    std::uniform_int_distribution<int> given(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> length(1, 2);
    std::vector<std::string> names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        QString name = QString::fromUtf8(kSurnames[surname(random)]);
        for (int k = length(random); k > 0; --k) name += QChar(static_cast<char16_t>(given(random)));
        names.push_back(name.toUtf8().toStdString());
    }
    return names;
}

void BM_PinyinSpellingsOfNames(benchmark::State& state) {
    const std::vector<std::string> names = generatedNames();
    std::size_t spellings = 0;
    for (auto _ : state) {
        for (const std::string& name : names) {
            const QVariantMap result = pinyinTransform(name);
            spellings += static_cast<std::size_t>(result.value(QStringLiteral("PinyinFull")).toStringList().size());
            // The participants list files each name under its first letter.
            const QString text = QString::fromStdString(name);
            benchmark::DoNotOptimize(pinyinHeaderLetter(text.isEmpty() ? u'#' : text.at(0).unicode()));
        }
        benchmark::DoNotOptimize(spellings);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
    state.counters["per_name"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kNames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PinyinSpellingsOfNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
