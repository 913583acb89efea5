#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "payroll/PrefixTable.h"
#include "payroll/RecordResults.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// A fault its source found in a field before the rules ran (a character
// GBK cannot hold, a line break or separator inside a cell), at its byte
// position in the field as it was split off, before trimming.
using SourceMark = RecordMark;

// One record as a source hands it to the checks.
struct RecordInput {
    std::string_view rawLine;  // for the message header and the duplicate index
    int64_t recordNo = 0;
    int64_t line = 0;  // physical line or sheet row
    const TextList& fields;
    std::span<const SourceMark> sourceMarks = {};
};

// Checks one record after another against the bank's rules for account,
// name and amount, collecting warnings, errors, the record text, the bank
// counts, the total and the per-record results in the validation state. Its
// scratch texts live as long as the checker, so a long source costs no
// allocation per record.
class RecordChecker {
public:
    RecordChecker(ValidationState& state, const TextList& ownBankPrefixes);

    // `fields` holds what the line split into; fields a short line lacks are
    // read as empty texts.
    void Check(std::string_view rawLine, int64_t recordNo, const TextList& fields);
    void Check(const RecordInput& input);
    // A record whose line was too long to be read: it fails, unread.
    void RejectLongLine(int64_t recordNo);

    // The first line splits by neither separator: the reading stops there
    // with that one error.
    void RefuseSeparator();
    // One more record in the shown count, which is an int; the record
    // numbers in the messages keep counting past it.
    void CountRecord();

private:
    void ListLineErrors(std::string_view rawLine, int64_t recordNo);
    void CheckAccount(std::string_view rawLine, RecordEntry& record);
    void CheckName(RecordEntry& record);
    void CheckAmount(RecordEntry& record);
    void CountBank();
    void AddSourceMarks(const RecordInput& input, RecordEntry& record);
    void MarkNotNumeric(RecordField field, std::string_view text);

    ValidationState& m_state;
    const PrefixTable m_prefixes;
    size_t m_keptTextBytes = 0;  // the record text of the records within the limit
    Text m_account;
    Text m_name;
    Text m_amount;
    Text m_lineErrors;
};

// The amount in fen the rules read from an amount text that was already
// trimmed, and whether the text broke a rule on its way. Values beyond what
// 64 bits hold are clamped to +-INT64_MAX, far outside the allowed range.
struct AmountReading {
    int64_t cents = 0;
    bool notNumeric = false;
    bool tooManyDecimals = false;
};
AmountReading ReadAmount(std::string_view amount);

// Adds without wrapping: a sum beyond 64 bits stays at the nearest limit.
int64_t SaturatingAdd(int64_t a, int64_t b);

}  // namespace tolvane
