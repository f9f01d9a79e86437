#pragma once
// One reset for tests: every singleton and every call slot of the program
// enters the reset that puts it back in its first state, and
// resetAllForTests() runs them all (singletons first, newest first, then the
// slots), so a test starts from the same state whatever ran before it. The
// shared test entry runs it before every test. Main thread.

#include <functional>

namespace nk {

enum class TestResetKind { Singleton, Slot };

// `name` names what is reset (for the failure message of a reset that throws).
void addTestReset(const char* name, TestResetKind kind, std::function<void()> reset);

void resetAllForTests();

}  // namespace nk
