// The allocator setting of the client's main(): frame-sized blocks are
// mapped on their own and go back to the system when freed, however large
// a block was freed before.

#include "platform/MemoryTuning.h"

#include <malloc.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

size_t mappedBytes() { return mallinfo2().hblkhd; }

}  // namespace

TEST(MemoryTuning, FrameSizedBlocksAreMappedAndUnmappedEvenAfterALargerOneWasFreed) {
    // Without the setting glibc raises its threshold past this block's size.
    void* large = std::malloc(8 * 1024 * 1024);
    ASSERT_NE(large, nullptr);
    std::free(large);
    nk::platform::returnLargeBlocksToTheSystem();
    const size_t before = mappedBytes();
    const size_t frame = 640 * 480 * 2;
    void* block = std::malloc(frame);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, frame);
    EXPECT_GE(mappedBytes(), before + frame);
    std::free(block);
    EXPECT_EQ(mappedBytes(), before);
    // Smaller blocks stay in the heap.
    void* small = std::malloc(nk::platform::kLargeBlockBytes / 4);
    EXPECT_EQ(mappedBytes(), before);
    std::free(small);
}
