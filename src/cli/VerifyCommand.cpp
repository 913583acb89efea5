#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/InputFile.h"
#include "cli/SourceCheck.h"
#include "text/GbkConvert.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane::cli {

namespace {

struct VerifyOptions {
    std::string path;
    std::string unitNumber;
    std::string code;
    bool json = false;
};

int Verify(const VerifyOptions& options)
{
    // A file that is not there is a mistake in the command line, not a
    // verdict on a file.
    if (!CheckInputFile(options.path, "the encrypted file"))
        return kTrouble;
    const bool verified =
        VerifyEncryptedFile(options.path, Utf8ToGbk(options.unitNumber), Utf8ToGbk(options.code));
    // Without its cipher no file verifies: that is trouble here, not a verdict.
    if (const Text unavailable = verified ? Text() : VerificationUnavailableText(); !unavailable.empty()) {
        std::cerr << GbkToUtf8(unavailable) << "\n";
        return kTrouble;
    }
    if (options.json)
        PrintJson({{"verified", verified}});
    else
        std::cout << (verified ? "验证成功" : "验证失败") << "\n";
    return verified ? kDone : kRefused;
}

}  // namespace

std::function<int()> DefineVerify(CLI::App& sub)
{
    auto options = std::make_shared<VerifyOptions>();
    sub.add_option("FILE", options->path, "Encrypted payroll file (.DAT)")->required();
    sub.add_option("--unit", options->unitNumber, "Unit number, exactly as on the form")->required();
    sub.add_option("--code", options->code, "Five-digit verification code")->required();
    sub.add_flag("--json", options->json, "Print one JSON object instead of text");
    return [options] { return Verify(*options); };
}

}  // namespace tolvane::cli
