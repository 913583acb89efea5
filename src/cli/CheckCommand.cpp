#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"

namespace tolvane::cli {

std::function<int()> DefineCheck(CLI::App& sub)
{
    auto options = std::make_shared<SourceOptions>();
    AddSourceOptions(sub, *options);
    return [options] {
        const auto run = RunSourceCheck(*options, ValidationState {});
        if (!run)
            return kTrouble;
        if (options->json)
            PrintJson(CheckJson(run->state));
        else
            PrintCheck(run->state);
        return CheckExitStatus(*run);
    };
}

}  // namespace tolvane::cli
