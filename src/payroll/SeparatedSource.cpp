#include "payroll/SeparatedSource.h"

#include <algorithm>
#include <cstring>

#include "workbook/ReadProgress.h"
#include "text/TextUtils.h"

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

SeparatedSource::SeparatedSource(
    ValidationState& state, const TextList& ownBankPrefixes, bool utf8, size_t skipFirst)
    : m_state(state), m_checker(state, ownBankPrefixes), m_utf8(utf8), m_skipFirst(skipFirst)
{
    m_state.m_accountIndex.clear();
}

void SeparatedSource::OnSourceSize(uint64_t bytes)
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
    m_state.m_records.reserve(static_cast<size_t>(std::min<uint64_t>(bytes / kTypicalLineBytes, kMaxRecords)));
    constexpr uint64_t kLookAheadFromBytes = uint64_t {1} << 20;
    m_lookingAhead = bytes >= kLookAheadFromBytes;
}

// The duplicate index waits on memory for each new account, one random
// slot per record: looking this many lines ahead lets those loads overlap.
constexpr size_t kLinesLookedAhead = 16;

void SeparatedSource::OnPiece(std::string_view bytes)
{
    if (m_prechecking || !m_lookingAhead)
        return;
    m_ahead = bytes;
    for (size_t i = 0; i < kLinesLookedAhead && !m_ahead.empty(); ++i)
        LookAhead();
}

// Starts loading the index slot of the account a line ahead holds, found
// the way the checks find it. The lines may not line up with the records
// (the piece may begin inside a line, a line may be empty): it is a hint.
void SeparatedSource::LookAhead()
{
    const size_t end = std::min(m_ahead.find('\n'), m_ahead.size());
    const std::string_view line = m_ahead.substr(0, end);
    m_ahead.remove_prefix(std::min(end + 1, m_ahead.size()));
    if (m_separator.empty())
        return;
    m_state.m_accountIndex.Prefetch(AccountKey(line.substr(0, line.find(m_separator)), m_aheadAccount));
}

bool SeparatedSource::DetectSeparator(std::string_view line)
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

void SeparatedSource::CountRecord()
{
    ++m_recordNo;
    m_checker.CountRecord();
}

bool SeparatedSource::OnLongLine()
{
    if (!m_prechecking && m_lookingAhead)
        LookAhead();
    ++m_physicalLine;
    CountRecord();
    m_checker.RejectLongLine(m_recordNo, m_physicalLine);
    return true;
}

bool SeparatedSource::OnLine(std::string_view line)
{
    if (!m_prechecking && m_lookingAhead)
        LookAhead();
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
    m_converted = Utf8ToGbk(line, m_unconvertible);
    return OnGbkLine(m_converted);
}

bool SeparatedSource::OnGbkLine(std::string_view line)
{
    if (m_separator.empty() && !DetectSeparator(line)) {
        m_checker.RefuseSeparator();
        return false;
    }
    CountRecord();
    SplitIntoFields(line, m_separator, m_fields);
    m_marks.clear();
    if (m_utf8 && !m_unconvertible.empty())
        MarkUnconvertible();
    if (m_separator != "~|")
        MarkRecordSeparators();
    m_checker.Check(RecordInput {line, m_recordNo, m_physicalLine, m_fields, m_marks});
    return true;
}

// Finds the field of every character GBK could not hold: the pieces of the
// split follow one another, one separator apart. A fourth field is never
// written to the encrypted file, so what it holds does not matter.
void SeparatedSource::MarkUnconvertible()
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
void SeparatedSource::MarkRecordSeparators()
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

std::optional<SeparatedSource::PrecheckRules> SeparatedSource::Prechecks() const
{
    if (m_utf8 || m_separator.empty())
        return std::nullopt;
    return PrecheckRules {m_separator, m_checker.Prefixes()};
}

bool SeparatedSource::FeedPrechecked(
    LineSplitter& splitter, std::string_view piece, std::span<const PrecheckedLine> passed)
{
    if (passed.empty())
        return splitter.Feed(piece);
    m_prechecking = true;
    const bool go = [&] {
        // The lines found start after a line break, or where the piece does
        // when no line was left open before it.
        size_t at = 0;
        if (!splitter.AtLineStart()) {
            const size_t end = piece.find('\n');
            if (end == std::string_view::npos)
                return splitter.Feed(piece);
            if (!splitter.Feed(piece.substr(0, end + 1)))
                return false;
            at = end + 1;
        }
        for (size_t i = 0; i < passed.size() && i < kLinesLookedAhead; ++i)
            m_state.m_accountIndex.PrefetchHash(passed[i].hash);
        for (size_t i = 0; i < passed.size(); ++i) {
            const PrecheckedLine& line = passed[i];
            if (i + kLinesLookedAhead < passed.size())
                m_state.m_accountIndex.PrefetchHash(passed[i + kLinesLookedAhead].hash);
            // Written on another core: fetched well before they are needed.
            if (i + 2 * kLinesLookedAhead < passed.size())
                __builtin_prefetch(&passed[i + 2 * kLinesLookedAhead]);
            if (line.offset < at)
                continue;
            // The lines between, read whole; they end at the line break before this one.
            if (line.offset > at && !splitter.Feed(piece.substr(at, line.offset - at)))
                return false;
            if (!OnPassingLine(piece.substr(line.offset, line.length), line))
                return false;
            const size_t end = size_t {line.offset} + line.length;
            at = end + (piece[end] == '\r' ? 2 : 1);
        }
        return splitter.Feed(piece.substr(at));
    }();
    m_prechecking = false;
    return go;
}

bool SeparatedSource::OnPassingLine(std::string_view line, const PrecheckedLine& passed)
{
    ++m_physicalLine;
    if (!NoteRowRead(static_cast<uint64_t>(m_physicalLine)))
        return false;
    CountRecord();
    PassingRecord record;
    record.account = line.substr(passed.accountAt, passed.accountBytes);
    record.name = line.substr(passed.nameAt, passed.nameBytes);
    record.amount = line.substr(passed.amountAt, passed.amountBytes);
    record.hash = passed.hash;
    record.cents = passed.cents;
    record.ownBank = passed.ownBank;
    m_checker.CheckPassing(line, m_recordNo, m_physicalLine, record);
    return true;
}

namespace {

// A field of a line that is not too long starts within 16 bits of it.
static_assert(kMaxLineBytes <= UINT16_MAX + 1);

uint16_t OffsetIn(std::string_view line, std::string_view field)
{
    return static_cast<uint16_t>(field.data() - line.data());
}

}  // namespace

void PrecheckLines(std::string_view piece, std::string_view separator, const PrefixTable& prefixes,
    std::vector<PrecheckedLine>& passed)
{
    for (size_t start = 0; start < piece.size() && start <= UINT32_MAX;) {
        const void* found = std::memchr(piece.data() + start, '\n', piece.size() - start);
        if (!found)
            return;  // the rest continues in the next piece
        const auto end = static_cast<size_t>(static_cast<const char*>(found) - piece.data());
        std::string_view line = piece.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line longer than this is a record of its own kind; its fields'
        // places would not fit either.
        const std::optional<PassingRecord> record =
            line.size() <= kMaxLineBytes ? FindPassingRecord(line, separator, prefixes) : std::nullopt;
        if (record && record->name.size() <= UINT8_MAX && record->amount.size() <= UINT8_MAX) {
            PrecheckedLine& packed = passed.emplace_back();
            packed.hash = record->hash;
            packed.offset = static_cast<uint32_t>(start);
            packed.length = static_cast<uint32_t>(line.size());
            packed.cents = static_cast<uint32_t>(record->cents);
            packed.accountAt = OffsetIn(line, record->account);
            packed.nameAt = OffsetIn(line, record->name);
            packed.amountAt = OffsetIn(line, record->amount);
            packed.accountBytes = static_cast<uint8_t>(record->account.size());
            packed.nameBytes = static_cast<uint8_t>(record->name.size());
            packed.amountBytes = static_cast<uint8_t>(record->amount.size());
            packed.ownBank = record->ownBank;
        }
        start = end + 1;
    }
}

}  // namespace tolvane
