#pragma once

#include <cstddef>

namespace tolvane {

// Overwrites memory with zeros in a way the compiler may not drop as a dead
// store, for buffers that held message or key bytes.
inline void Wipe(void* memory, size_t size)
{
    auto* bytes = static_cast<volatile unsigned char*>(memory);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

}  // namespace tolvane
