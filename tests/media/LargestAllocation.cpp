// Records the largest single allocation requested while armed, for tests that
// prove a hostile size allocates nothing. glibc lets the program's own malloc
// stand in for the library's; operator new and QByteArray both end here.
// AddressSanitizer already owns malloc and free, and a malloc of ours beside
// its free would hand it blocks it never made: there its allocation hook
// does the recording.

#include "LargestAllocation.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define NK_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NK_ASAN_ALLOCATOR 1
#endif
#endif

#ifdef NK_ASAN_ALLOCATOR
// From the sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
#endif

namespace {
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};

void note(size_t n) {
    if (!g_armed.load(std::memory_order_relaxed)) return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
    }
}
}  // namespace

#ifdef NK_ASAN_ALLOCATOR
extern "C" {
void nkNoteAllocation(const volatile void*, size_t n) { note(n); }
void nkNoteFree(const volatile void*) {}
}
[[maybe_unused]] const int g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(nkNoteAllocation, nkNoteFree);
#else
extern "C" {
void* malloc(size_t n) {
    note(n);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    note(count * n);
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    note(n);
    return __libc_realloc(p, n);
}
}
#endif

namespace nk::test {

LargestAllocation::LargestAllocation() {
    g_largest = 0;
    g_armed = true;
}

LargestAllocation::~LargestAllocation() { g_armed = false; }

size_t LargestAllocation::largest() const { return g_largest.load(); }

}  // namespace nk::test
