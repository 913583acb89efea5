#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/RecordsOutput.h"
#include "cli/ShownPayroll.h"
#include "cli/SourceCheck.h"
#include "file/FileIo.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane::cli {

namespace {

struct ShowOptions {
    std::string path;
    std::string unitNumber;
    std::string code;
    bool json = false;
};

// Tells why no file can be shown here, when that is why this one was not.
bool NoCipher()
{
    const Text unavailable = VerificationUnavailableText();
    if (!unavailable.empty())
        std::cerr << GbkToUtf8(unavailable) << "\n";
    return !unavailable.empty();
}

int Show(const ShowOptions& options)
{
    if (!CanOpenForReading(options.path)) {
        std::cerr << "cannot read the encrypted file: " << options.path << "\n";
        return kTrouble;
    }
    const Text unitNumber = Utf8ToGbk(options.unitNumber);
    const Text code = Utf8ToGbk(options.code);
    if (options.json) {
        // Written while the file is read, printed only once it has verified.
        const auto json = ReadShownPayrollJson(options.path, unitNumber, code);
        if (!json) {
            if (NoCipher())
                return kTrouble;
            PrintJson({{"verified", false}});
            return kRefused;
        }
        std::cout << *json << "\n";
        return kDone;
    }
    const auto payroll = ReadEncryptedFile(options.path, unitNumber, code);
    if (!payroll) {
        if (NoCipher())
            return kTrouble;
        std::cout << "验证失败\n";
        return kRefused;
    }
    const PayrollHeader& header = payroll->header;
    std::cout << "代发业务单位编号：" << TerminalField(header.unitNumber) << "\n"
              << "总笔数：" << header.recordCount << "\n"
              << "总金额：" << FormatYuan(header.totalCents) << "\n"
              << "加密日期：" << TerminalField(header.date) << "\n"
              << "验证码：" << TerminalField(header.code) << "\n";
    PrintRecords(payroll->records);
    return kDone;
}

}  // namespace

std::function<int()> DefineShow(CLI::App& sub)
{
    auto options = std::make_shared<ShowOptions>();
    sub.add_option("FILE", options->path, "Encrypted payroll file (.DAT)")->required();
    sub.add_option("--unit", options->unitNumber, "Unit number, exactly as on the form")->required();
    sub.add_option("--code", options->code, "Five-digit verification code")->required();
    sub.add_flag("--json", options->json, "Print one JSON object instead of text");
    return [options] { return Show(*options); };
}

}  // namespace tolvane::cli
