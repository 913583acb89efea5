#include <cstdio>

#include <fcntl.h>
#include <io.h>

// <shellapi.h> needs the types <windows.h> declares.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "cli/Console.h"
#include "file/PathText.h"

namespace tolvane::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i)
        words.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    return words;
}

void PrepareConsole()
{
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace tolvane::cli
