#include "platform/MemoryTuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace nk::platform {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Setting it also ends glibc's own raising of it. Raising it had also
    // raised the trim threshold (to twice a freed block), which a block
    // freed before main() may already have done: the trim threshold is set
    // as well, so the free top of the heap beyond it goes back to the system.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimBytes);
#endif
}

}  // namespace nk::platform
