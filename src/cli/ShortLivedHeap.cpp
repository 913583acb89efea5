#include "cli/ShortLivedHeap.h"

#include <cstdlib>  // says whether this is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tolvane::cli {

void KeepFreedMemoryForThisProcess()
{
#if defined(__GLIBC__)
    // Blocks up to the largest the heap serves (32 MiB) come from it rather
    // than from mappings of their own, and its top is not trimmed.
    constexpr int kLargestFromHeap = 32 << 20;
    constexpr int kNeverTrimmed = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
    mallopt(M_TRIM_THRESHOLD, kNeverTrimmed);
#endif
}

}  // namespace tolvane::cli
