#include "TestReset.h"

#include <mutex>
#include <string>
#include <vector>

namespace nk {

namespace {

struct Reset {
    std::string name;
    TestResetKind kind;
    std::function<void()> reset;
};

std::mutex& resetsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Reset>& resets() {
    static std::vector<Reset> all;
    return all;
}

}  // namespace

void addTestReset(const char* name, TestResetKind kind, std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(resetsMutex());
    for (const Reset& r : resets())
        if (r.name == name && r.kind == kind) return;
    resets().push_back({name, kind, std::move(reset)});
}

void resetAllForTests() {
    std::vector<Reset> snapshot;
    {
        std::lock_guard<std::mutex> lock(resetsMutex());
        snapshot = resets();
    }
    for (const Reset& r : snapshot)
        if (r.kind == TestResetKind::Service) r.reset();
    // A singleton's reset may still reach a slot, so the slots go last.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->kind == TestResetKind::Singleton) it->reset();
    for (const Reset& r : snapshot)
        if (r.kind == TestResetKind::Slot) r.reset();
}

}  // namespace nk
