#include "cli/InputFile.h"

#include <iostream>

#include "file/FileIo.h"

namespace tolvane::cli {

bool CheckInputFile(const std::string& path, const char* what)
{
    const Result<ByteStream> opened = ByteStream::OpenFile(path);
    if (!opened)
        std::cerr << "cannot read " << what << ": " << path << " (" << opened.error().Describe() << ")\n";
    return opened.has_value();
}

}  // namespace tolvane::cli
