#include "payroll/SeparatedLines.h"

#include <algorithm>
#include <cstring>

#include "text/TextUtils.h"
#include "workbook/ReadProgress.h"

namespace tolvane {

namespace {

// The pieces SplitText gives, written over the field texts already there,
// so that a long source reuses their room instead of allocating per line.
void SplitIntoFields(std::string_view line, std::string_view separator, TextList& fields)
{
    size_t count = 0;
    auto piece = [&](std::string_view text) {
        if (count < fields.size())
            fields[count].assign(text);
        else
            fields.emplace_back(text);
        ++count;
    };
    size_t start = 0;
    for (size_t found = line.find(separator); found != std::string_view::npos;
         found = line.find(separator, start)) {
        piece(line.substr(start, found - start));
        start = found + separator.size();
    }
    if (start < line.size())
        piece(line.substr(start));
    fields.resize(count);
}

}  // namespace

SeparatedLines::SeparatedLines(
    ValidationState& state, const TextList& ownBankPrefixes, bool utf8, size_t skipFirst)
    : m_state(state), m_checker(state, ownBankPrefixes), m_utf8(utf8), m_skipFirst(skipFirst)
{
    m_state.m_accountIndex.clear();
}

void SeparatedLines::OnSourceSize(uint64_t bytes)
{
    // Room for the records a source of this size holds at typical line lengths,
    // so a long source neither rehashes its index nor copies its record text
    // over and over. Capped: a huge file of long lines needs no such guess.
    constexpr uint64_t kTypicalLineBytes = 32;
    constexpr uint64_t kMostReserved = 4'000'000;
    m_state.m_accountIndex.reserve(static_cast<size_t>(std::min(bytes / kTypicalLineBytes, kMostReserved)));
    // Record text and results past the record limit are not kept.
    constexpr uint64_t kMostKeptText = uint64_t(kMaxRecords) * 64;
    m_state.m_recordText.reserve(static_cast<size_t>(std::min(bytes + bytes / 16, kMostKeptText)));
    m_state.m_records.reserve(
        static_cast<size_t>(std::min<uint64_t>(bytes / kTypicalLineBytes, kMaxRecords)));
}

bool SeparatedLines::DetectSeparator(std::string_view line)
{
    for (const char* candidate : {"~|", "~#"}) {
        m_fields.clear();
        SplitText(line, candidate, m_fields);
        if (m_fields.size() == 3 || m_fields.size() == 4) {
            m_separator = candidate;
            return true;
        }
    }
    return false;
}

void SeparatedLines::CountRecord()
{
    ++m_recordNo;
    m_checker.CountRecord();
}

bool SeparatedLines::OnLongLine()
{
    ++m_physicalLine;
    CountRecord();
    m_checker.RejectLongLine(m_recordNo, m_physicalLine);
    return true;
}

bool SeparatedLines::OnLine(std::string_view line)
{
    ++m_physicalLine;
    if (!NoteRowRead(static_cast<uint64_t>(m_physicalLine)))
        return false;  // cancelled: the load is thrown away
    if (m_physicalLine == 1)
        line.remove_prefix(std::min(m_skipFirst, line.size()));
    if (line.empty())
        return true;
    if (!m_utf8)
        return OnGbkLine(line);
    m_unconvertible.clear();
    Utf8ToGbk(line, m_converted, m_unconvertible);
    return OnGbkLine(m_converted);
}

bool SeparatedLines::OnLines(std::span<const std::string_view> lines)
{
    if (m_utf8 || m_separator.empty())
        return LineSink::OnLines(lines);
    // The passing records of the lines ahead are found first and their
    // accounts' slots in the duplicate index fetched, so that on a long
    // source the look-ups overlap instead of each waiting on memory.
    PassingRecord* const passing = m_ahead.data();
    bool passes[kMostLinesAtOnce];
    const size_t count = std::min(lines.size(), kMostLinesAtOnce);
    for (size_t i = 0; i < count; ++i) {
        passes[i] = FindPassingRecord(lines[i], m_separator, m_checker.Prefixes(), passing[i]);
        if (passes[i])
            m_state.m_accountIndex.Prefetch(passing[i].hash);
    }
    for (size_t i = 0; i < count; ++i) {
        ++m_physicalLine;
        if (!NoteRowRead(static_cast<uint64_t>(m_physicalLine)))
            return false;
        if (!lines[i].empty())
            OnRecord(lines[i], passes[i] ? &passing[i] : nullptr);
    }
    return count == lines.size() || LineSink::OnLines(lines.subspan(count));
}

bool SeparatedLines::OnGbkLine(std::string_view line)
{
    if (m_separator.empty() && !DetectSeparator(line)) {
        m_checker.RefuseSeparator();
        return false;
    }
    // Nearly every line plainly passes: its fields are then views into the
    // line, read once. Any other line, or one with a character GBK cannot
    // hold, takes the whole checks.
    PassingRecord passing;
    const bool passes = (!m_utf8 || m_unconvertible.empty()) &&
        FindPassingRecord(line, m_separator, m_checker.Prefixes(), passing);
    OnRecord(line, passes ? &passing : nullptr);
    return true;
}

void SeparatedLines::OnRecord(std::string_view line, const PassingRecord* passing)
{
    CountRecord();
    if (passing) {
        m_checker.CheckPassing(line, m_recordNo, m_physicalLine, *passing);
        return;
    }
    SplitIntoFields(line, m_separator, m_fields);
    m_marks.clear();
    if (m_utf8 && !m_unconvertible.empty())
        MarkUnconvertible();
    if (m_separator != "~|")
        MarkRecordSeparators();
    m_checker.Check(RecordInput {line, m_recordNo, m_physicalLine, m_fields, m_marks});
}

// Finds the field of every character GBK could not hold: the pieces of the
// split follow one another, one separator apart. A fourth field is never
// written to the encrypted file, so what it holds does not matter.
void SeparatedLines::MarkUnconvertible()
{
    size_t begin = 0;
    for (size_t field = 0; field < m_fields.size() && field < kRecordFields; ++field) {
        const size_t end = begin + m_fields[field].size();
        for (const Unconvertible& character : m_unconvertible) {
            if (character.offset < begin || character.offset >= end)
                continue;
            SourceMark mark;
            mark.kind = RecordMark::Kind::OutsideGbk;
            mark.field = static_cast<RecordField>(field);
            mark.offset = static_cast<uint32_t>(std::min<size_t>(character.offset - begin, UINT32_MAX));
            mark.length = 1;
            mark.codePoint = character.codePoint;
            m_marks.push_back(mark);
        }
        begin = end + m_separator.size();
    }
}

// The record text separates its fields by "~|", so a field of a line split
// by "~#" must not hold one: it is refused as a workbook cell holding one is.
void SeparatedLines::MarkRecordSeparators()
{
    for (size_t field = 0; field < m_fields.size() && field < kRecordFields; ++field) {
        const std::string_view text = m_fields[field];
        for (size_t found = text.find("~|"); found != std::string_view::npos;
             found = text.find("~|", found + 2)) {
            SourceMark mark;
            mark.kind = RecordMark::Kind::Separator;
            mark.field = static_cast<RecordField>(field);
            mark.offset = static_cast<uint32_t>(std::min<size_t>(found, UINT32_MAX));
            mark.length = 2;
            mark.codePoint = '|';
            m_marks.push_back(mark);
        }
    }
}

}  // namespace tolvane
