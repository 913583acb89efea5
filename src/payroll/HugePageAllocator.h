#pragma once

#include <cstddef>

namespace tolvane {

// Where a buffer of megabytes is filled at random or front to back once,
// asking for it in huge pages saves a page fault every 4 KiB and most
// misses of the address translation cache. Smaller buffers come from the
// ordinary heap.
void* AllocateHugePages(size_t bytes);
void FreeHugePages(void* p, size_t bytes);

template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(AllocateHugePages(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeHugePages(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const
    {
        return true;
    }
};

}  // namespace tolvane
