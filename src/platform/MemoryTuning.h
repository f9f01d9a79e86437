#pragma once
// How the process's allocator treats large blocks. By default glibc raises
// its mmap threshold each time a mapped block is freed, so that after the
// first large blocks every block of some hundreds of kilobytes that comes
// and goes (the desktop share's pictures, the camera capture's conversions)
// is carved from the heap arenas, whose freed space stays resident. Fixing
// the threshold keeps such blocks mapped: each goes back to the system when
// freed. Received video needs none of it: its pictures live in pools of
// kept buffers. Call once, first thing in main(). A no-op without glibc.

namespace nk::platform {

// Blocks of this size or more are mapped on their own.
inline constexpr int kLargeBlockBytes = 256 * 1024;
// Free space above this at the top of the heap goes back to the system.
// The OpenGL driver frees and takes again a few hundred kilobytes at the
// heap's top for every frame; at glibc's default (128 KiB) each frame gave
// them back and took them anew, a system call and page faults each time,
// and every give-back flushed the address translations of every core the
// process runs on.
inline constexpr int kTrimBytes = 2 * 1024 * 1024;

void returnLargeBlocksToTheSystem();

}  // namespace nk::platform
