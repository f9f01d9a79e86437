#pragma once
// The one way a test puts the program back in its first state: the reset of
// every singleton and call slot (nk::resetAllForTests). A fixture runs it
// when it is made, before its members, which may install call slots or fill
// singletons, and again when it goes, after them, so what its members set up
// stays for the test and nothing of it outlives the test. Main thread.

#include "platform/TestReset.h"

#include <gtest/gtest.h>

namespace nk::test {

// For a plain fixture class: its first base (or first member).
struct FirstState {
    FirstState() { nk::resetAllForTests(); }
    ~FirstState() { nk::resetAllForTests(); }
    FirstState(const FirstState&) = delete;
    FirstState& operator=(const FirstState&) = delete;
};

// For a gtest fixture: derive from it in place of ::testing::Test.
class FirstStateTest : public ::testing::Test, private FirstState {};

}  // namespace nk::test
