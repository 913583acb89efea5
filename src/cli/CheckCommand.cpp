#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"
#include "output/ErrorList.h"
#include "text/GbkConvert.h"

namespace tolvane::cli {

std::function<int()> DefineCheck(CLI::App& sub)
{
    auto options = std::make_shared<SourceOptions>();
    auto errorsOut = std::make_shared<std::string>();
    AddSourceOptions(sub, *options);
    AddControlOptions(sub, *options);
    sub.add_option("--errors-out", *errorsOut,
        "Write the records with errors and warnings, with their messages, to FILE.xlsx or FILE.csv");
    return [options, errorsOut] {
        const auto run = RunSourceCheck(*options, ValidationState {});
        if (!run)
            return kTrouble;
        if (options->json)
            PrintJson(CheckJson(*run));
        else
            PrintCheck(*run);
        if (!errorsOut->empty()) {
            if (const Result<void> written = WriteErrorList(*errorsOut, ErrorListRows(run->state)); !written) {
                std::cerr << "cannot write the error list " << *errorsOut << ": " << written.error().Describe() << "\n";
                return kTrouble;
            }
        }
        return CheckExitStatus(*run);
    };
}

}  // namespace tolvane::cli
