// The allocator setting of the client's main(): frame-sized blocks are
// mapped on their own and go back to the system when freed, however large
// a block was freed before.

#include "platform/MemoryTuning.h"

#include <malloc.h>
#include <cstdlib>
#include <cstring>
#include <vector>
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

// The heap's free top stays with the process up to the trim threshold, so
// blocks freed and taken again each frame cost no system call; beyond it
// the top goes back to the system.
TEST(MemoryTuning, TheHeapKeepsAFreedTopUpToTheTrimThresholdAndGivesBackMore) {
    nk::platform::returnLargeBlocksToTheSystem();
    const size_t block = nk::platform::kLargeBlockBytes / 2;  // from the heap
    auto takeAndFree = [&](size_t total) {
        std::vector<void*> blocks;
        for (size_t taken = 0; taken < total; taken += block) {
            void* p = std::malloc(block);
            ASSERT_NE(p, nullptr);
            std::memset(p, 1, block);
            blocks.push_back(p);
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    };
    const size_t below = size_t(nk::platform::kTrimBytes) * 3 / 4;
    takeAndFree(below);
    EXPECT_GE(mallinfo2().keepcost, below);
    takeAndFree(size_t(nk::platform::kTrimBytes) * 3);
    EXPECT_LT(mallinfo2().keepcost, size_t(nk::platform::kTrimBytes));
}
