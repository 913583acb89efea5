#include "file/OutputTarget.h"

#include <filesystem>

#include "file/FolderLock.h"
#include "file/PathText.h"
#include "file/SameFile.h"
#include "file/StagedFile.h"

namespace tolvane {

bool IsReservedFileName(std::string_view name)
{
    return name == kFolderLockName || IsStagedFileName(name);
}

bool HasReservedFileName(const std::string& path)
{
    return IsReservedFileName(FileNamePart(path));
}

std::optional<size_t> ReplacedInput(const std::string& target, const std::vector<std::string>& inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].empty())
            continue;
        if (WouldReplace(target, inputs[i]))
            return i;
        // An input that is not there yet cannot be replaced, but two spellings
        // of one path still name one file.
        std::error_code error;
        const auto first = std::filesystem::weakly_canonical(PathFromUtf8(target), error);
        if (error)
            continue;
        const auto second = std::filesystem::weakly_canonical(PathFromUtf8(inputs[i]), error);
        if (!error && SamePathText(first, second))
            return i;
    }
    return std::nullopt;
}

}  // namespace tolvane
