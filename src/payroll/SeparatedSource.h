#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "payroll/LineSplitter.h"
#include "payroll/RecordChecker.h"
#include "payroll/ValidationState.h"
#include "text/GbkConvert.h"

namespace tolvane {

// A line of a piece FindPassingRecord found passing, packed: where it and
// its trimmed fields are, and what the checks need of it.
struct PrecheckedLine {
    uint64_t hash = 0;
    uint32_t offset = 0;  // in the piece
    uint32_t length = 0;  // without its CR
    uint32_t cents = 0;
    uint16_t accountAt = 0, nameAt = 0, amountAt = 0;  // in the line
    uint8_t accountBytes = 0, nameBytes = 0, amountBytes = 0;
    bool ownBank = false;
};

// The passing lines of the complete lines of `piece` (those that end at an
// LF) appended to `passed`, in order, checked by `separator` and `prefixes`.
void PrecheckLines(std::string_view piece, std::string_view separator, const PrefixTable& prefixes,
    std::vector<PrecheckedLine>& passed);

// Turns the lines of a separated source into records: skips empty lines,
// fixes the separator ("~|" or "~#") on the first non-empty line it can
// read, numbers the records and hands each one to the record checks. A line
// too long to read is a record that fails. Lines of a UTF-8
// source are converted to GBK first, and a character GBK cannot hold fails
// its record instead of passing as "?".
class SeparatedSource final : public LineSink {
public:
    // `utf8` for lines in UTF-8; `skipFirst` bytes of byte-order mark start the first line.
    SeparatedSource(ValidationState& state, const TextList& ownBankPrefixes, bool utf8 = false,
        size_t skipFirst = 0);

    // The rules another thread can check lines of this source by, once the
    // first line has fixed the separator; nothing before, or for a source
    // whose lines are converted first. A copy, so that the threads reading
    // it share no memory with the checks, which write beside the originals.
    struct PrecheckRules {
        Text separator;
        PrefixTable prefixes;
    };
    std::optional<PrecheckRules> Prechecks() const;
    // Feeds `piece` through `splitter` into this source, as Feed would,
    // except that the lines `passed` (what PrecheckLines found in it) are
    // checked as found, not cut out and read again.
    bool FeedPrechecked(LineSplitter& splitter, std::string_view piece, std::span<const PrecheckedLine> passed);

    bool OnLine(std::string_view line) override;
    bool OnLongLine() override;
    void OnSourceSize(uint64_t bytes) override;
    void OnPiece(std::string_view bytes) override;

private:
    bool OnGbkLine(std::string_view line);
    bool DetectSeparator(std::string_view line);
    void CountRecord();
    void MarkUnconvertible();
    void MarkRecordSeparators();
    void LookAhead();
    bool OnPassingLine(std::string_view line, const PrecheckedLine& passed);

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
    // The lines of the current piece not yet looked ahead at, and room for
    // an account with spaces inside.
    std::string_view m_ahead;
    Text m_aheadAccount;
    // Lines come between prechecked ones: the accounts ahead are known, no
    // line is looked ahead at.
    bool m_prechecking = false;
    // Off for a source whose index stays in the cache: there the look-ahead
    // only reads every line twice.
    bool m_lookingAhead = true;
};

}  // namespace tolvane
