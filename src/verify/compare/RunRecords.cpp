#include "verify/compare/RunRecords.h"

#include <algorithm>

#include "file/FileIo.h"
#include "file/PathText.h"
#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane {

bool IsEncryptedFileName(const std::string& path)
{
    const std::string_view name = FileNamePart(path);
    if (name.size() <= 4)
        return false;
    const std::string_view extension = name.substr(name.size() - 4);
    constexpr std::string_view dat = ".dat";
    return std::equal(extension.begin(), extension.end(), dat.begin(), dat.end(),
        [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

RunReading ReadRunRecords(const std::string& path, const Text& unitNumber, const Text& code,
    const ExcelSetting& excel, std::optional<SourceEncoding> readAs)
{
    RunReading reading;
    if (!CanOpenForReading(path)) {
        reading.failure = RunFailure::Unreadable;
        reading.message = GBK("文件无法读取：") + Utf8ToGbk(path);
        return reading;
    }
    if (IsEncryptedFileName(path)) {
        auto payroll = ReadEncryptedFile(path, unitNumber, code);
        if (!payroll) {
            reading.failure = RunFailure::NotVerified;
            reading.message = VerificationUnavailableText();
            if (reading.message.empty())
                reading.message =
                    GBK("加密文件验证失败，请核对代发业务单位编号及验证码。\r\n文件：") + Utf8ToGbk(path);
            return reading;
        }
        reading.records = std::move(payroll->records);
        reading.recordsRead = reading.records.size();
        reading.passed = true;
        return reading;
    }

    ValidationState state;
    state.m_srcPath = path;
    state.m_readAs = readAs;
    const Text message = RunValidation(state, excel, {});
    if (!message.empty()) {
        reading.failure = RunFailure::Workbook;
        reading.message = message;
        return reading;
    }
    return RunReadingOf(state);
}

bool MayRetryWithAnotherCode(const RunReading& reading)
{
    return reading.failure == RunFailure::NotVerified && VerificationUnavailableText().empty();
}

RunReading RunReadingOf(const ValidationState& state)
{
    RunReading reading;
    reading.records = SourceRecords(state);
    reading.recordsRead = std::max<uint64_t>(state.m_records.CheckedCount(), reading.records.size());
    reading.passed = state.m_passed;
    return reading;
}

Text CutRunsText(const RunReading& previous, const RunReading& current)
{
    Text lines;
    auto add = [&lines](const Text& run, const RunReading& reading) {
        if (!reading.Cut())
            return;
        lines += run;
        lines += GBK("文件共") + std::to_string(reading.recordsRead);
        lines += GBK("笔，只比较了前") + std::to_string(reading.records.size()) + GBK("笔。\r\n");
    };
    add(GBK("上期"), previous);
    add(GBK("本期"), current);
    return lines;
}

}  // namespace tolvane
