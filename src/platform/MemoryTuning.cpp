#include "platform/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nk::platform {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Setting it also ends glibc's own raising of it.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace nk::platform
