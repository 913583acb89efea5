#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/FormPdf.h"
#include "file/FileIo.h"
#include "file/SameFile.h"
#include "output/OutputProblem.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane::cli {

namespace {

struct FormPdfOptions {
    std::string form;
    std::string pdf;
};

}  // namespace

std::function<int()> DefineFormPdf(CLI::App& sub)
{
    auto options = std::make_shared<FormPdfOptions>();
    sub.add_option("FORM", options->form, "Counter application form written with an encrypted file (.txt)")
        ->required();
    sub.add_option("PDF", options->pdf, "PDF file to write")->required();
    return [options] {
        if (!CanOpenForReading(options->form)) {
            std::cerr << "cannot read the form: " << options->form << "\n";
            return kTrouble;
        }
        // The form may be the only copy; its PDF never replaces it.
        if (WouldReplace(options->pdf, options->form)) {
            std::cerr << "the PDF must be another file than the form: " << options->pdf << "\n";
            return kTrouble;
        }
        if (const Text refused =
                RefusedOutputText(GBK("柜台代发业务申请单PDF"), options->pdf, {}, GBK("文件名"));
            !refused.empty()) {
            std::cerr << GbkToUtf8(refused) << "\n";
            return kTrouble;
        }
        const std::string problem = RenderFormPdf(options->form, options->pdf);
        if (!problem.empty()) {
            std::cerr << problem << "\n";
            return kTrouble;
        }
        return kDone;
    };
}

}  // namespace tolvane::cli
