#include "payroll/ValidationSummary.h"

#include <string>

#include "text/GbkLiteral.h"

namespace tolvane {

void ResetResults(ValidationState& state)
{
    state.m_unlistedErrorLines = 0;
    state.m_unlistedWarnings = 0;
    state.m_messageText.clear();
    state.m_recordText.clear();
    state.m_valid = true;
    state.m_totalCents = 0;
    state.m_recordCount = 0;
    state.m_ownBankCount = 0;
    state.m_otherBankCount = 0;
    state.m_records.clear();
    state.m_sourceEncoding = SourceEncoding::Gbk;
    state.m_encodingUndecided = false;
    state.m_workbookSheets.clear();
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
    state.m_records.Finish();
    if (state.m_unlistedWarnings > 0) {
        state.m_warningText += GBK("\t……另有");
        state.m_warningText += std::to_string(state.m_unlistedWarnings);
        state.m_warningText += GBK("个重复账号未列出\r\n");
    }
    // The duplicate index holds a bounded number of accounts: the accounts
    // it turned away are not checked for repeats, which is said once.
    if (state.m_accountIndex.Refused() > 0)
        state.m_warningText += GBK("\t……账号过多，其后新出现的账号未检查是否重复\r\n");
    if (state.m_unlistedErrorLines > 0) {
        state.m_errorText += GBK("……另有");
        state.m_errorText += std::to_string(state.m_unlistedErrorLines);
        state.m_errorText += GBK("行的错误信息未列出\r\n");
    }
    if (state.m_recordCount > kMaxRecords) {
        state.m_errorText += GBK("总笔数超过3000笔");
        state.m_valid = false;
    }
    if (state.m_totalCents == 0) {
        state.m_errorText += GBK("总金额为0");
        state.m_valid = false;
    }
    if (state.m_valid) {
        state.m_totalText = FormatYuan(state.m_totalCents);
        state.m_messageText = GBK("验证通过！\r\n");
        state.m_passed = true;
    } else {
        state.m_messageText = GBK("验证失败！\r\n");
        state.m_recordCount = 0;
        state.m_totalText = "Error";
        state.m_passed = false;
    }
    if (!state.m_warningText.empty()) {
        state.m_messageText += GBK("警告信息：\r\n");
        state.m_messageText += state.m_warningText;
    }
    if (!state.m_errorText.empty()) {
        state.m_messageText += GBK("错误信息：\r\n");
        state.m_messageText += state.m_errorText;
    }
}

}  // namespace tolvane
