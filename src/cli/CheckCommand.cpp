#include <iostream>
#include <memory>

#include "app/UnitName.h"
#include "app/UnitNumber.h"
#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"
#include "output/ErrorList.h"
#include "output/LocalClock.h"
#include "output/OutputProblem.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane::cli {

std::function<int()> DefineCheck(CLI::App& sub)
{
    auto options = std::make_shared<SourceOptions>();
    auto errorsOut = std::make_shared<std::string>();
    auto unit = std::make_shared<std::pair<std::string, std::string>>();  // number, name
    AddSourceOptions(sub, *options);
    AddControlOptions(sub, *options);
    sub.add_option("--errors-out", *errorsOut,
        "Write the records with errors and warnings, with their messages, to FILE.xlsx or FILE.csv");
    sub.add_option("--unit", unit->first, "Unit number the error list names on its first line");
    sub.add_option("--name", unit->second, "Unit name the error list names on its first line");
    return [options, errorsOut, unit] {
        // Named on the list as the encryption would take them, or refused.
        const Text unitNumber = Utf8ToGbk(unit->first);
        if (!unitNumber.empty() &&
            (!IsTypableUnitNumber(unitNumber) || RouteUnitNumber(unitNumber) == UnitRoute::Refused)) {
            std::cerr << GbkToUtf8(UnitNumberErrorText()) << "\n";
            return kTrouble;
        }
        if (const Text problem = UnitNameProblem(unit->second); !problem.empty()) {
            std::cerr << GbkToUtf8(problem) << "\n";
            return kTrouble;
        }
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
            const ErrorListTitle title {
                options->source, Utf8ToGbk(unit->second), unitNumber, ReadLocalClock()};
            if (const Result<void> written = WriteErrorList(*errorsOut, title, ErrorListRows(run->state));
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
