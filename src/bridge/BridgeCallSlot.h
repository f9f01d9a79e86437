#pragma once
// The registry behind every upward call of the bridge: a higher layer installs
// its implementation of one of the small interfaces below at start-up (tests
// install fakes), and the bridge reaches it through current(). Until one is
// installed, current() answers a stand-in whose operations do nothing and
// answer 0, false or null.
//
// install() and current() are safe from any thread; the installed object is
// not owned and must outlive its installation.

#include <atomic>

template <class Calls>
class BridgeCallSlot {
public:
    // nullptr uninstalls.
    static void install(Calls* calls) { slot().store(calls); }
    static Calls& current() {
        Calls* calls = slot().load();
        if (calls) return *calls;
        static Calls standIn;
        return standIn;
    }
    static bool isInstalled() { return slot().load() != nullptr; }

private:
    static std::atomic<Calls*>& slot() {
        static std::atomic<Calls*> installed{nullptr};
        return installed;
    }
};
