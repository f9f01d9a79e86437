#pragma once
// One reset for tests: every singleton and every call slot of the program
// enters the reset that puts it back in its first state when it is first
// made, and resetAllForTests() runs them all (the shared services, then the
// singletons newest first, then the slots), so a test starts from the same
// state whatever ran before it. The shared test entry runs it before every
// test suite; a suite's own fixture makes its tests independent of one
// another. Main thread.

#include <functional>

namespace nk {

// Service: a shared service that singletons subscribe to (the notification
// centre), reset before every singleton so that their resets subscribe
// again. Singleton: reset newest first. Slot: uninstalled last.
enum class TestResetKind { Service, Singleton, Slot };

// `name` names what is reset (for the failure message of a reset that throws).
void addTestReset(const char* name, TestResetKind kind, std::function<void()> reset);

void resetAllForTests();

}  // namespace nk
