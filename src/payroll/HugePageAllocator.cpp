#include "payroll/HugePageAllocator.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace tolvane {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

}  // namespace

void* AllocateHugePages(size_t bytes)
{
    if (bytes < kHugePage)
        return ::operator new(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    // Only advice: without huge pages the buffer works the same.
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void FreeHugePages(void* p, size_t bytes)
{
    if (bytes < kHugePage)
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace tolvane
