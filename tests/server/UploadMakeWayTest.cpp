// The feedback ports' make-way rule, on the slots as it sees them at a
// moment of the test's choosing: which upload, if any, gives its slot to a
// newcomer while all 16 are held.

#include "HttpService.h"

#include <gtest/gtest.h>
#include <vector>

using nk::relay::HttpService;

namespace {

constexpr qint64 kNowMs = 600000;

// `count` uploads from `group`, each `ranMs` under way at `kibPerSecond`.
void add(std::vector<HttpService::Slot>* held, const char* group, int count, double kibPerSecond, qint64 ranMs = 60000) {
    for (int i = 0; i < count; ++i)
        held->push_back({QString::fromLatin1(group), qint64(kibPerSecond * 1024 * double(ranMs) / 1000), kNowMs - ranMs});
}

}  // namespace

TEST(UploadMakeWay, TheSlowestUploadBelowTheRateOfAnAddressHoldingTwoMoreMakesWay) {
    struct Case {
        const char* label;
        std::vector<HttpService::Slot> held;
        const char* newcomer;
        int expected;  // index in held, -1 for none
    };
    std::vector<Case> cases;
    auto make = [&](const char* label, const char* newcomer, int expected, auto fill) {
        Case c{label, {}, newcomer, expected};
        fill(&c.held);
        cases.push_back(std::move(c));
    };
    // Slots 4/4/4/3/1, all slow: the address holding three is one fewer than
    // the most, not two; the one holding one takes the slowest of the others.
    make("4/4/4/3/1, from the three", "d", -1, [](auto* h) {
        add(h, "a", 4, 10), add(h, "b", 4, 10), add(h, "c", 4, 10), add(h, "d", 3, 10), add(h, "e", 1, 10);
    });
    make("4/4/4/3/1, from the one: the slowest among those holding three or more", "e", 14, [](auto* h) {
        add(h, "a", 4, 10), add(h, "b", 4, 10), add(h, "c", 4, 10), add(h, "d", 2, 10), add(h, "d", 1, 9), add(h, "e", 1, 1);
    });
    make("4/4/4/2/2, from a two: two fewer than the most", "d", 9, [](auto* h) {
        add(h, "a", 4, 10), add(h, "b", 4, 10), add(h, "c", 1, 10), add(h, "c", 1, 9), add(h, "c", 2, 10), add(h, "d", 2, 1),
            add(h, "e", 2, 1);
    });
    // An honest address holding the most with four fast uploads, and three
    // slow ones from each of four others: a slow one makes way, wherever it is.
    make("fast uploads holding the most stay", "f", 6, [](auto* h) {
        add(h, "honest", 4, 2048), add(h, "a", 2, 10), add(h, "a", 1, 8), add(h, "b", 3, 10), add(h, "c", 3, 10), add(h, "d", 3, 10);
    });
    make("none below the rate: the newcomer is refused", "f", -1, [](auto* h) {
        add(h, "a", 4, 2048), add(h, "b", 4, 300), add(h, "c", 4, 256.5), add(h, "d", 4, 257);
    });
    make("just below the rate", "f", 15, [](auto* h) {
        add(h, "a", 4, 2048), add(h, "b", 4, 300), add(h, "c", 4, 256.5), add(h, "d", 3, 257), add(h, "d", 1, 255.5);
    });
    // An upload just begun has brought little yet: it is not judged.
    make("an upload under way too briefly is not judged", "f", 3, [](auto* h) {
        add(h, "a", 1, 0, 100), add(h, "a", 1, 0.5, 1000), add(h, "a", 1, 1, 1999), add(h, "a", 1, 5, 2000), add(h, "b", 4, 10),
            add(h, "c", 4, 10), add(h, "d", 4, 10);
    });
    make("only brief ones below the rate", "f", -1, [](auto* h) {
        add(h, "a", 4, 1, 1500), add(h, "b", 4, 2048), add(h, "c", 4, 2048), add(h, "d", 4, 2048);
    });
    for (const Case& c : cases) {
        ASSERT_EQ(c.held.size(), size_t(HttpService::kUploadsInAll)) << c.label;
        EXPECT_EQ(HttpService::slotToMakeWay(c.held, QString::fromLatin1(c.newcomer), kNowMs), c.expected) << c.label;
    }
}
