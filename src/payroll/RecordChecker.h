#pragma once

#include <cstdint>
#include <optional>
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

// A record that breaks no rule, as it can be found from its line alone,
// before its place in the source is known: its trimmed fields (views into
// the line) and what the checks then need of them.
struct PassingRecord {
    std::string_view account, name, amount;
    uint64_t hash = 0;  // the account's, as the duplicate index files it
    int64_t cents = 0;
    bool ownBank = false;
};

// The record of a line split by `separator` when it plainly passes every
// rule: an account of digits without spaces inside, a name of the allowed
// length, an amount in range. Nothing for any other line, which the whole
// checks then decide on. Needs no checker, so any thread can ask.
std::optional<PassingRecord> FindPassingRecord(
    std::string_view line, std::string_view separator, const PrefixTable& prefixes);
// The same for a record whose three fields come apart already, as a
// workbook row's cells do; the views point into them.
std::optional<PassingRecord> FindPassingFields(
    std::string_view account, std::string_view name, std::string_view amount, const PrefixTable& prefixes);
// The same into `record`: false, with `record` partly written, when the line
// or the fields do not plainly pass.
bool FindPassingRecord(
    std::string_view line, std::string_view separator, const PrefixTable& prefixes, PassingRecord& record);
bool FindPassingFields(std::string_view account, std::string_view name, std::string_view amount,
    const PrefixTable& prefixes, PassingRecord& record);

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
    // A record FindPassingRecord found, from line `line`: what Check does
    // for it, without reading it again.
    void CheckPassing(std::string_view rawLine, int64_t recordNo, int64_t line, const PassingRecord& record);
    // A record whose line was too long to be read: it fails, unread.
    void RejectLongLine(int64_t recordNo, int64_t line);

    // The first line splits by neither separator: the reading stops there
    // with that one error.
    void RefuseSeparator();
    // One more record in the shown count, which is an int; the record
    // numbers in the messages keep counting past it.
    void CountRecord();

    const PrefixTable& Prefixes() const { return m_prefixes; }

private:
    // Whether the error section lists the record's errors.
    bool ListLineErrors(std::string_view rawLine, int64_t recordNo);
    // Keeps the newest record's results and record text, or lets them go:
    // past the record limit only a record the messages list is kept.
    void Settle(int64_t recordNo, bool listed);
    void CheckAccount(std::string_view rawLine, int64_t recordNo, RecordEntry& record);
    void CheckName(RecordEntry& record);
    void CheckAmount(RecordEntry& record);
    void CountBank(bool own);
    // Keeps the account in the duplicate index; a repeat is marked on the
    // record and warned of. Whether the warning section lists it.
    bool NoteAccount(std::string_view account, uint64_t hash, std::string_view rawLine, int64_t recordNo,
        RecordEntry& record);
    bool WarnRepeat(std::string_view account, int64_t recordNo);
    void AddSourceMarks(const RecordInput& input, RecordEntry& record);
    void MarkNotNumeric(RecordField field, std::string_view text);

    ValidationState& m_state;
    const PrefixTable m_prefixes;
    size_t m_keptTextBytes = 0;   // the record text of the records kept
    size_t m_textKeptBeyond = 0;  // the part of it past the record limit
    bool m_listedRepeat = false;  // the newest record's repeated account is listed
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

// An account as the checks compare it: trimmed, with its spaces taken out.
// `room` holds the result when spaces had to go.
std::string_view AccountKey(std::string_view raw, std::string& room);

// Adds without wrapping: a sum beyond 64 bits stays at the nearest limit.
int64_t SaturatingAdd(int64_t a, int64_t b);

}  // namespace tolvane
