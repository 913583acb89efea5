#include "cli/Console.h"

namespace tolvane::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void PrepareConsole() { }

}  // namespace tolvane::cli
