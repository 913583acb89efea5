#include "cli/FormPdf.h"

#include "cli/HelperProgram.h"

namespace tolvane::cli {

namespace {

constexpr const char* kHelperName = "tolvane-form-pdf";

}  // namespace

std::string RenderFormPdf(const std::string& formPath, const std::string& pdfPath)
{
    const std::string helper = FindHelperProgram(kHelperName);
    if (helper.empty())
        return std::string("the form printer ") + kHelperName + " is not installed beside tolvane-cli";
    const HelperOutcome outcome = RunHelperProgram(helper, {formPath, pdfPath});
    if (!outcome.ran)
        return outcome.failure;
    if (outcome.status == 0)
        return {};
    return "the form could not be rendered as PDF: " + pdfPath;
}

}  // namespace tolvane::cli
