#pragma once

#include <optional>
#include <string>

namespace tolvane {

// `size` bytes from the system's random source through the library; empty when it refused.
std::optional<std::string> RandomBytes(int size);

}  // namespace tolvane
