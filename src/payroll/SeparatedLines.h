#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "payroll/LineSplitter.h"
#include "payroll/RecordChecker.h"
#include "payroll/ValidationState.h"
#include "text/GbkConvert.h"

namespace tolvane {

// Turns the lines of a separated source into records: skips empty lines,
// fixes the separator ("~|" or "~#") on the first non-empty line it can
// read, numbers the records and hands each one to the record checks. A line
// too long to read is a record that fails. Lines of a UTF-8
// source are converted to GBK first, and a character GBK cannot hold fails
// its record instead of passing as "?".
class SeparatedLines final : public LineSink {
public:
    // `utf8` for lines in UTF-8; `skipFirst` bytes of byte-order mark start the first line.
    SeparatedLines(
        ValidationState& state, const TextList& ownBankPrefixes, bool utf8 = false, size_t skipFirst = 0);

    bool OnLine(std::string_view line) override;
    bool OnLines(std::span<const std::string_view> lines) override;
    bool OnLongLine() override;
    void OnSourceSize(uint64_t bytes) override;

private:
    bool OnGbkLine(std::string_view line);
    // A line whose separator is known; `passing` what FindPassingRecord made
    // of it, null when it does not plainly pass.
    void OnRecord(std::string_view line, const PassingRecord* passing);
    bool DetectSeparator(std::string_view line);
    void CountRecord();
    void MarkUnconvertible();
    void MarkRecordSeparators();

    ValidationState& m_state;
    RecordChecker m_checker;
    bool m_utf8;
    size_t m_skipFirst;
    Text m_separator;
    int64_t m_recordNo = 0;
    int64_t m_physicalLine = 0;
    TextList m_fields;
    Text m_converted;
    std::vector<Unconvertible> m_unconvertible;
    std::vector<SourceMark> m_marks;
    // The passing records of the lines OnLines looks ahead over; a member,
    // so a batch does not clear them first.
    std::array<PassingRecord, kMostLinesAtOnce> m_ahead;
};

}  // namespace tolvane
