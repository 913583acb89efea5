#include "payroll/RecordChecker.h"

#include <algorithm>
#include <limits>
#include <string>

#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

constexpr int64_t kMaxCents = std::numeric_limits<int64_t>::max();
constexpr int64_t kMaxRecordCents = 5'000'000;
constexpr size_t kMinAccountBytes = 10;
constexpr size_t kMaxAccountBytes = 26;
constexpr size_t kMinNameBytes = 2;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDigitOrPoint(char c)
{
    return IsDigit(c) || c == '.';
}

// The whole-yuan value at the start of `part`: an optional sign and digits,
// 0 when it does not start that way. Returned in fen, clamped when the
// digits overflow 64 bits.
int64_t LeadingYuanInCents(std::string_view part)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < part.size() && (part[pos] == '+' || part[pos] == '-'))
        negative = part[pos++] == '-';
    int64_t cents = 0;
    bool clamped = false;
    for (; pos < part.size() && IsDigit(part[pos]); ++pos) {
        if (clamped)
            continue;
        const int digit = part[pos] - '0';
        // cents * 10 + digit * 100 must stay within the limit.
        if (cents > (kMaxCents - digit * 100) / 10) {
            clamped = true;
            cents = kMaxCents;
        } else {
            cents = cents * 10 + digit * 100;
        }
    }
    return negative ? -cents : cents;
}

}  // namespace

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

AmountReading ReadAmount(std::string_view amount, TextList& parts)
{
    parts.clear();
    SplitText(amount, ".", parts);

    AmountReading reading;
    if (!parts.empty())
        reading.cents = LeadingYuanInCents(parts[0]);
    // An empty amount has no whole-yuan part and reads as 0 fen, which the range rule rejects.

    if (!std::all_of(amount.begin(), amount.end(), IsDigitOrPoint) || parts.size() > 2) {
        reading.notNumeric = true;
    } else if (parts.size() == 2) {
        const Text& decimals = parts[1];
        if (decimals.size() > 2) {
            reading.tooManyDecimals = true;
        } else {
            int64_t fen = 0;
            for (char c : decimals)
                fen = fen * 10 + (c - '0');
            if (decimals.size() == 1)
                fen *= 10;
            reading.cents = SaturatingAdd(reading.cents, fen);
        }
    }
    return reading;
}

RecordChecker::RecordChecker(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_prefixes(ownBankPrefixes)
{
}

void RecordChecker::Check(std::string_view rawLine, int64_t recordNo, const TextList& fields)
{
    auto field = [&](size_t index) -> std::string_view {
        return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
    };
    m_lineErrors.clear();

    m_account.assign(field(0));
    CheckAccount(rawLine);
    m_name.assign(field(1));
    CheckName();
    m_amount.assign(field(2));
    const int64_t cents = CheckAmount();

    if (!m_lineErrors.empty()) {
        m_state.m_valid = 0;
        ListLineErrors(rawLine, recordNo);
    }
    m_state.m_totalCents = SaturatingAdd(m_state.m_totalCents, cents);
}

void RecordChecker::RejectLongLine(int64_t recordNo)
{
    m_state.m_valid = 0;
    if (m_state.m_errorText.size() >= kMaxListedMessageBytes) {
        ++m_state.m_unlistedErrorLines;
        return;
    }
    Text& errors = m_state.m_errorText;
    errors += '[';
    errors += std::to_string(recordNo);
    errors += GBK("行]:\r\n\t该行长度超过65536字节!\r\n");
}

void RecordChecker::KeepRecordText(std::string_view text)
{
    // Past the record limit the file cannot be written, so its text is of no more use.
    if (m_state.m_recordCount > kMaxRecords) {
        if (m_state.m_recordText.capacity() > 0)
            Text().swap(m_state.m_recordText);
        return;
    }
    m_state.m_recordText += text;
}

void RecordChecker::ListLineErrors(std::string_view rawLine, int64_t recordNo)
{
    if (m_state.m_errorText.size() >= kMaxListedMessageBytes) {
        ++m_state.m_unlistedErrorLines;
        return;
    }
    // Appended piece by piece: the raw line may hold zero bytes.
    Text& errors = m_state.m_errorText;
    errors += '[';
    errors += std::to_string(recordNo);
    errors += GBK("行][");
    errors += rawLine;
    errors += "]:\r\n";
    errors += m_lineErrors;
}

void RecordChecker::CheckAccount(std::string_view rawLine)
{
    TrimText(m_account);
    std::erase(m_account, ' ');

    if (m_state.m_accountIndex.Remember(m_account, rawLine)) {
        if (m_state.m_warningText.size() >= kMaxListedMessageBytes)
            ++m_state.m_unlistedWarnings;
        else {
            m_state.m_warningText += GBK("\t账号[");
            m_state.m_warningText += m_account;
            m_state.m_warningText += GBK("]重复!\r\n");
        }
    }

    if (m_account.size() < kMinAccountBytes || m_account.size() > kMaxAccountBytes)
        m_lineErrors += GBK("\t账号长度错误!\r\n");
    if (!std::all_of(m_account.begin(), m_account.end(), IsDigitOrPoint))
        m_lineErrors += GBK("\t账号非数字\r\n");

    CountBank();
    KeepRecordText(m_account);
    KeepRecordText("~|");
}

void RecordChecker::CountBank()
{
    const bool own = m_prefixes.MatchesStartOf(m_account);
    int& count = own ? m_state.m_ownBankCount : m_state.m_otherBankCount;
    if (count < std::numeric_limits<int>::max())
        ++count;
}

void RecordChecker::CheckName()
{
    TrimText(m_name);
    if (m_name.size() < kMinNameBytes)
        m_lineErrors += GBK("\t姓名长度错误\r\n");
    KeepRecordText(m_name);
    KeepRecordText("~|");
}

int64_t RecordChecker::CheckAmount()
{
    TrimText(m_amount);
    KeepRecordText(m_amount);
    KeepRecordText("\r\n");

    const AmountReading reading = ReadAmount(m_amount, m_amountParts);
    if (reading.notNumeric) {
        m_lineErrors += GBK("\t金额非数字[");
        m_lineErrors += m_amount;
        m_lineErrors += "]\r\n";
    } else if (reading.tooManyDecimals) {
        m_lineErrors += GBK("\t金额[");
        m_lineErrors += m_amount;
        m_lineErrors += GBK("]小数超长!\r\n");
    }
    if (reading.cents <= 0 || reading.cents > kMaxRecordCents)
        m_lineErrors += GBK("\t工资金额错误!\r\n");
    return reading.cents;
}

}  // namespace tolvane
