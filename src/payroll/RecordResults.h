#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "text/Text.h"

namespace tolvane {

// The three fields of a record that go into the encrypted file.
enum class RecordField : uint8_t {
    Account,
    Name,
    Amount
};
inline constexpr size_t kRecordFields = 3;

enum class RecordStatus : uint8_t {
    Ok,
    Warning,  // its account repeats another record's
    Error,
};

// What a record broke, one bit each. The record's messages are made from
// these, so a record costs no text of its own.
enum RecordProblem : uint16_t {
    kAccountLength = 1 << 0,
    kAccountNotNumeric = 1 << 1,
    kNameLength = 1 << 2,
    kAmountNotNumeric = 1 << 3,
    kAmountDecimals = 1 << 4,
    kAmountRange = 1 << 5,
    kRepeatedAccount = 1 << 6,  // a warning: an earlier record has the same account
    kCellFault = 1 << 7,        // a mark of kind OutsideGbk, LineBreak or Separator
    kLineTooLong = 1 << 8,      // a line too long to be read: no field of it is known
};

// Bytes inside one field, as the record text holds it, that a rule refused.
struct RecordMark {
    enum class Kind : uint8_t {
        NotNumeric,  // a byte of an account or amount that is neither digit nor "."
        OutsideGbk,  // a character GBK cannot hold, read as "?"
        LineBreak,   // CR or LF inside a workbook cell
        Separator,   // "~|" or "~#" inside a workbook cell, or "~|" inside a field split by "~#"
    };
    Kind kind = Kind::NotNumeric;
    RecordField field = RecordField::Account;
    bool inField = true;  // false when trimming removed the bytes from the field
    uint32_t offset = 0;
    uint32_t length = 0;
    char32_t codePoint = 0;  // OutsideGbk: the character; Separator: its second byte, '|' or '#'
};

// What the checks store for every record: 32 bytes, its texts staying in
// the record text. Everything rarer (marks, repeated accounts, lines that
// differ from the record number) lives in side tables.
struct RecordEntry {
    int64_t cents = 0;        // the amount as the rules read it
    uint64_t textOffset = 0;  // where its line starts in the record text
    std::array<uint32_t, kRecordFields> fieldBytes {};
    uint16_t problems = 0;  // RecordProblem bits
    RecordStatus status = RecordStatus::Ok;
    uint8_t faultyFields = 0;  // bit (1 << field) per field that broke a rule
};

// One record as the validation saw it, put together on request.
struct RecordResult {
    int64_t record = 0;  // the number the messages give it
    int64_t line = 0;    // the physical line of a text source, the sheet row of a workbook
    std::string_view account, name, amount;  // as read: the texts of the record text, GBK
    int64_t cents = 0;
    RecordStatus status = RecordStatus::Ok;
    uint16_t problems = 0;
    uint8_t faultyFields = 0;
    std::span<const RecordMark> marks;
    // Every record with this account, itself included, by record number in
    // order; empty when the account is unique.
    std::span<const int64_t> sameAccount;

    bool IsFaulty(RecordField field) const { return faultyFields & (1u << static_cast<unsigned>(field)); }
};

// The per-record results of one validation, in source order, gathered by the
// same checks that write the messages. Records are numbered from 1 as the
// messages number them; every record the checks keep has an entry, and a
// record they let go (see Add) leaves a gap in the numbers. Past 4 billion
// entries or marks the further ones are left out (the messages still list them).
class RecordResults {
public:
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // The number the messages give the record of entry `index`.
    int64_t RecordOf(size_t index) const;
    // The entry of record number `record`; nothing for a record not kept.
    std::optional<size_t> IndexOf(int64_t record) const;
    // The records whose repeated account the warning section lists, in order.
    std::vector<int64_t> ListedRepeats() const;
    // `recordText` is the record text of the same validation.
    RecordResult At(size_t index, const Text& recordText) const;
    // The record's warning and error lines, as the message area lists them
    // under the warning and the error section ("\t账号[...]重复!\r\n", ...).
    Text Messages(size_t index, const Text& recordText) const;
    // The first rule the record broke, as its first error line says it
    // without tab, "!" and line end: "账号长度错误"; empty for a record without errors.
    Text FirstReason(size_t index, const Text& recordText) const;
    // Every record checked, the ones not kept included.
    uint64_t CheckedCount() const { return m_checked; }
    // What the checks stored for a record, without putting its texts together.
    const RecordEntry& Entry(size_t index) const { return m_entries[index]; }

    // For workbooks: the sheet column (1-based, from A) of each field, which
    // the messages name cells by; 0 for text sources.
    void SetSheetColumns(const std::array<uint32_t, kRecordFields>& columns) { m_sheetColumns = columns; }

    // Building, by the record checks, one record after another, by rising
    // record number. A `provisional` record is held aside until KeepNewest
    // keeps it; the next Add lets it go.
    void clear();
    void reserve(size_t records);
    RecordEntry& Add(int64_t record, int64_t line, bool provisional = false);
    // Keeps the newest record when it was provisional; false when there is no room left.
    bool KeepNewest();
    void AddMark(const RecordMark& mark);  // to the newest record
    // The newest record repeats the account that record `first` brought in,
    // and the warning section lists it.
    void NoteRepeat(int64_t first);
    // After the last record: links the records that share an account and
    // settles every status.
    void Finish();

    // The error lines of the newest record appended to `out`: what the
    // record checks list under the record's header.
    void AppendNewestErrors(const Text& recordText, Text& out) const;

private:
    struct Span {
        uint32_t index;  // the record's entry
        uint32_t begin;
        uint32_t count;
    };
    struct Shift {
        uint32_t from;  // from this entry on: record = entry + 1 + shift, or line = record + shift
        int64_t shift;
    };
    uint64_t m_checked = 0;

    static const Span* Find(const std::vector<Span>& spans, size_t index);
    std::string_view Field(const RecordEntry& entry, const Text& recordText, RecordField field) const;
    std::span<const RecordMark> MarksOf(size_t index) const;
    int64_t LineOf(size_t index) const;

    std::vector<RecordEntry> m_entries;
    void AppendErrors(const RecordEntry& record, std::span<const RecordMark> marks, int64_t row,
        const Text& recordText, Text& out) const;

    static int64_t Shifted(const std::vector<Shift>& shifts, size_t index, int64_t base);
    void Append(const RecordEntry& entry, int64_t record, int64_t line);

    // A provisional record is checked here until it is kept or let go.
    bool m_held = false;
    RecordEntry m_heldEntry;
    int64_t m_heldRecord = 0;
    int64_t m_heldLine = 0;
    std::vector<RecordMark> m_heldMarks;
    std::vector<Shift> m_recordShifts;
    std::vector<Shift> m_lineShifts;
    std::vector<RecordMark> m_marks;
    std::vector<Span> m_markSpans;
    std::vector<std::pair<int64_t, int64_t>> m_repeats;  // (record, first record with its account)
    std::vector<int64_t> m_sameAccount;
    std::vector<Span> m_sameSpans;
    std::array<uint32_t, kRecordFields> m_sheetColumns {};
};

// "A", "Z", "AA", ... for a 1-based column number.
Text ColumnLetters(uint32_t column);

}  // namespace tolvane
