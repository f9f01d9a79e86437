#pragma once
// The one mechanism behind every upward call: a lower layer declares a small
// interface and derives it from CallSlot<Interface>; the higher layer that
// implements it installs its object at start-up (tests install fakes), and
// the lower layer reaches it through Interface::current(). Until one is
// installed, current() answers a stand-in: a default-constructed Interface
// whose operations do nothing and answer 0, false or null, so every
// operation of such an interface has a body.
//
// install(), current() and isInstalled() are safe from any thread; the
// installed object is not owned and must outlive its installation.
//
// A slot holds one implementation: installing a different object while one
// is installed is refused and logged ("Upward calls: a second X was refused;
// the first stays"), so a later install can never silently hide operations
// the first one answers. Installing the same object again does nothing;
// whoever replaces an implementation uninstalls it first (nullptr).
//
// Every slot used by the program names itself in one registry (by its
// interface's class name), so the client can log at start-up which
// interfaces still answer through their stand-in, and one test reset
// (nk::resetAllForTests) uninstalls every slot.

#include "platform/TestReset.h"

#include <atomic>
#include <typeinfo>
#include <string>
#include <vector>

namespace nk {

namespace callslot {

struct Entry {
    std::string name;            // the interface's class name
    bool (*isInstalled)();
};

// Every slot of the program, once each; in no particular order.
std::vector<Entry> entries();
// The names of the slots on their stand-in, sorted.
std::vector<std::string> namesOnStandIn();
// Logs one line per slot on its stand-in, by name.
void logStandIns();

// Used by CallSlot<T>; answers true.
bool add(const char* mangledName, bool (*isInstalled)(), void (*uninstall)());
// Used by CallSlot<T>: logs a refused install and tells the refusal handler.
void refused(const char* mangledName);
// Called with the interface's name on every refused install, after the log
// line; the test entry fails the running test. Answers the previous handler.
using RefusalHandler = void (*)(const std::string& name);
RefusalHandler setRefusalHandler(RefusalHandler handler);

}  // namespace callslot

template <class Interface>
class CallSlot {
public:
    // nullptr uninstalls. A different object while one is installed is
    // refused (see above); false then.
    static bool install(Interface* calls) {
        (void)s_registered;
        if (!calls) {
            slot().store(nullptr);
            return true;
        }
        Interface* expected = nullptr;
        if (slot().compare_exchange_strong(expected, calls) || expected == calls) return true;
        callslot::refused(typeid(Interface).name());
        return false;
    }
    static Interface& current() {
        (void)s_registered;
        Interface* calls = slot().load();
        if (calls) return *calls;
        static Interface standIn;
        return standIn;
    }
    static bool isInstalled() {
        (void)s_registered;
        return slot().load() != nullptr;
    }

private:
    static std::atomic<Interface*>& slot() {
        static std::atomic<Interface*> installed{nullptr};
        return installed;
    }
    static void uninstall() { slot().store(nullptr); }

    // Entered into the registry when the program starts, for every interface
    // whose slot the program uses.
    inline static const bool s_registered =
        callslot::add(typeid(Interface).name(), &CallSlot::isInstalled, &CallSlot::uninstall);
};

}  // namespace nk
