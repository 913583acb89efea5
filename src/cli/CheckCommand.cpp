#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"
#include "output/ErrorList.h"
#include "output/OutputProblem.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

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
        // Refused before the source is read, as a mistake in the command line.
        if (!errorsOut->empty()) {
            const Text refused =
                RefusedOutputText(GBK("错误清单"), *errorsOut, RunInputsOf(*options), GBK("文件名"));
            if (!refused.empty()) {
                std::cerr << GbkToUtf8(refused) << "\n";
                return kTrouble;
            }
        }
        const auto run = RunSourceCheck(*options, ValidationState {});
        if (!run)
            return kTrouble;
        if (options->json)
            PrintJson(CheckJson(*run));
        else
            PrintCheck(*run);
        if (!errorsOut->empty()) {
            if (const Result<void> written = WriteErrorList(*errorsOut, ErrorListRows(run->state));
                !written) {
                const Text problem = ErrorListProblemText(*errorsOut, written.error());
                if (!problem.empty())
                    std::cerr << GbkToUtf8(problem) << "\n";
                else
                    std::cerr << "cannot write the error list " << *errorsOut << ": "
                              << written.error().Describe() << "\n";
                return kTrouble;
            }
        }
        return CheckExitStatus(*run);
    };
}

}  // namespace tolvane::cli
