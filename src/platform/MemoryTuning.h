#pragma once
// How the process's allocator treats large blocks. By default glibc raises
// its mmap threshold each time a mapped block is freed, so that after the
// first few video frames every frame-sized buffer (hundreds of kilobytes,
// made and freed many times a second on several threads) comes from the
// heap arenas, whose freed space stays resident. Fixing the threshold keeps
// such blocks mapped: each goes back to the system when freed. Call once,
// first thing in main(). A no-op without glibc.

namespace nk::platform {

// Blocks of this size or more are mapped on their own.
inline constexpr int kLargeBlockBytes = 256 * 1024;
// Free space above this at the top of the heap goes back to the system
// (glibc's default).
inline constexpr int kTrimBytes = 128 * 1024;

void returnLargeBlocksToTheSystem();

}  // namespace nk::platform
