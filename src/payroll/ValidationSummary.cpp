#include "payroll/ValidationSummary.h"

#include <string>

#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

constexpr int kMaxRecords = 3000;

}  // namespace

void ResetResults(ValidationState& state)
{
    state.unlistedErrorLines = 0;
    state.unlistedWarnings = 0;
    state.messageText.clear();
    state.recordText.clear();
    state.valid = true;
    state.totalCents = 0;
    state.recordCount = 0;
    state.ownBankCount = 0;
    state.otherBankCount = 0;
    state.records.clear();
    state.sourceEncoding = SourceEncoding::Gbk;
}

Text FormatYuan(int64_t cents)
{
    // Through the unsigned magnitude so that even the lowest int64 has one.
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    Text digits = std::to_string(magnitude);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, '.');
    if (cents < 0)
        digits.insert(0, 1, '-');
    return digits;
}

void SummarizeValidation(ValidationState& state)
{
    state.records.Finish();
    if (state.unlistedWarnings > 0) {
        state.warningText += GBK("\t……另有");
        state.warningText += std::to_string(state.unlistedWarnings);
        state.warningText += GBK("个重复账号未列出\r\n");
    }
    if (state.unlistedErrorLines > 0) {
        state.errorText += GBK("……另有");
        state.errorText += std::to_string(state.unlistedErrorLines);
        state.errorText += GBK("行的错误信息未列出\r\n");
    }
    if (state.recordCount > kMaxRecords) {
        state.errorText += GBK("总笔数超过3000笔");
        state.valid = false;
    }
    if (state.totalCents == 0) {
        state.errorText += GBK("总金额为0");
        state.valid = false;
    }
    if (state.valid) {
        state.totalText = FormatYuan(state.totalCents);
        state.messageText = GBK("验证通过！\r\n");
        state.passed = true;
    } else {
        state.messageText = GBK("验证失败！\r\n");
        state.recordCount = 0;
        state.totalText = "Error";
        state.passed = false;
    }
    if (!state.warningText.empty()) {
        state.messageText += GBK("警告信息：\r\n");
        state.messageText += state.warningText;
    }
    if (!state.errorText.empty()) {
        state.messageText += GBK("错误信息：\r\n");
        state.messageText += state.errorText;
    }
}

}  // namespace tolvane
