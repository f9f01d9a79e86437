#pragma once
// Reads the vtable slot the compiler gave a virtual operation. Under the
// Itanium C++ ABI a pointer to a virtual member function holds 1 + the slot's
// byte offset in the vtable. Interfaces called across a library boundary by
// slot number (the engine's, the page player's) check their tables with it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace nk::test {

template <class C, class F>
std::ptrdiff_t slotOf(F C::*member) {
    static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    if ((raw[0] & 1) == 0) return -1;  // not virtual
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct SlotCase {
    const char* name;
    std::ptrdiff_t actual;
    std::ptrdiff_t expected;
};

inline void expectSlots(std::initializer_list<SlotCase> cases) {
    for (const SlotCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace nk::test

#define NK_SLOT(cls, op, n) ::nk::test::SlotCase{#op, ::nk::test::slotOf(&cls::op), n}
#define NK_OVERLOAD(cls, op, sig, n) ::nk::test::SlotCase{#op, ::nk::test::slotOf(static_cast<sig>(&cls::op)), n}
