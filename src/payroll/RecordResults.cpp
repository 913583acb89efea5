#include "payroll/RecordResults.h"

#include <algorithm>

#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// How many characters GBK cannot hold one cell's messages name one by one.
constexpr size_t kListedCharactersPerCell = 10;

const Text& FieldName(RecordField field)
{
    switch (field) {
    case RecordField::Account:
        return GBK("账号");
    case RecordField::Name:
        return GBK("姓名");
    case RecordField::Amount:
        break;
    }
    return GBK("金额");
}

}  // namespace

Text ColumnLetters(uint32_t column)
{
    Text letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

std::string_view RecordResults::Field(
    const RecordEntry& entry, const Text& recordText, RecordField field) const
{
    uint64_t offset = entry.textOffset;
    const auto index = static_cast<size_t>(field);
    for (size_t i = 0; i < index; ++i)
        offset += uint64_t {entry.fieldBytes[i]} + 2;  // the field and its "~|"
    if (offset >= recordText.size())
        return {};
    return std::string_view(recordText).substr(static_cast<size_t>(offset), entry.fieldBytes[index]);
}

const RecordResults::Span* RecordResults::Find(const std::vector<Span>& spans, size_t index)
{
    const auto found = std::lower_bound(spans.begin(), spans.end(), index,
        [](const Span& span, size_t wanted) { return span.index < wanted; });
    return found != spans.end() && found->index == index ? &*found : nullptr;
}

std::span<const RecordMark> RecordResults::MarksOf(size_t index) const
{
    const Span* span = Find(m_markSpans, index);
    return span ? std::span<const RecordMark>(m_marks).subspan(span->begin, span->count)
                : std::span<const RecordMark>();
}

int64_t RecordResults::Shifted(const std::vector<Shift>& shifts, size_t index, int64_t base)
{
    const auto after = std::upper_bound(shifts.begin(), shifts.end(), index,
        [](size_t wanted, const Shift& shift) { return wanted < shift.from; });
    return after == shifts.begin() ? base : base + std::prev(after)->shift;
}

int64_t RecordResults::RecordOf(size_t index) const
{
    return Shifted(m_recordShifts, index, static_cast<int64_t>(index) + 1);
}

int64_t RecordResults::LineOf(size_t index) const
{
    return Shifted(m_lineShifts, index, RecordOf(index));
}

std::optional<size_t> RecordResults::IndexOf(int64_t record) const
{
    // Record numbers rise with the entries, so the entries before a gap are
    // found by their shifts: the last shift whose first record is not past `record`.
    const auto after = std::upper_bound(m_recordShifts.begin(), m_recordShifts.end(), record,
        [](int64_t wanted, const Shift& shift) { return wanted < int64_t {shift.from} + 1 + shift.shift; });
    const int64_t shift = after == m_recordShifts.begin() ? 0 : std::prev(after)->shift;
    const int64_t index = record - 1 - shift;
    if (index < 0 || static_cast<uint64_t>(index) >= m_entries.size() ||
        RecordOf(static_cast<size_t>(index)) != record)
        return std::nullopt;
    return static_cast<size_t>(index);
}

std::vector<int64_t> RecordResults::ListedRepeats() const
{
    std::vector<int64_t> records;
    records.reserve(m_repeats.size());
    for (const auto& [record, first] : m_repeats)
        records.push_back(record);
    return records;
}

RecordResult RecordResults::At(size_t index, const Text& recordText) const
{
    const RecordEntry& entry = m_entries[index];
    RecordResult result;
    result.record = RecordOf(index);
    result.line = LineOf(index);
    result.account = Field(entry, recordText, RecordField::Account);
    result.name = Field(entry, recordText, RecordField::Name);
    result.amount = Field(entry, recordText, RecordField::Amount);
    result.cents = entry.cents;
    result.status = entry.status;
    result.problems = entry.problems;
    result.faultyFields = entry.faultyFields;
    result.marks = MarksOf(index);
    if (const Span* same = Find(m_sameSpans, index))
        result.sameAccount = std::span<const int64_t>(m_sameAccount).subspan(same->begin, same->count);
    return result;
}

void RecordResults::clear()
{
    m_entries.clear();
    m_recordShifts.clear();
    m_lineShifts.clear();
    m_marks.clear();
    m_markSpans.clear();
    m_repeats.clear();
    m_sameAccount.clear();
    m_sameSpans.clear();
    m_sheetColumns = {};
    m_held = false;
    m_checked = 0;
}

void RecordResults::reserve(size_t records)
{
    m_entries.reserve(records);
}

void RecordResults::Append(const RecordEntry& entry, int64_t record, int64_t line)
{
    const auto index = static_cast<uint32_t>(m_entries.size());
    const int64_t recordShift = record - (int64_t {index} + 1);
    if (recordShift != (m_recordShifts.empty() ? 0 : m_recordShifts.back().shift))
        m_recordShifts.push_back({index, recordShift});
    const int64_t lineShift = line - record;
    if (lineShift != (m_lineShifts.empty() ? 0 : m_lineShifts.back().shift))
        m_lineShifts.push_back({index, lineShift});
    m_entries.push_back(entry);
}

RecordEntry& RecordResults::Add(int64_t record, int64_t line, bool provisional)
{
    ++m_checked;
    m_held = provisional || m_entries.size() >= UINT32_MAX;
    if (m_held) {
        m_heldEntry = {};
        m_heldRecord = record;
        m_heldLine = line;
        m_heldMarks.clear();
        return m_heldEntry;
    }
    Append({}, record, line);
    return m_entries.back();
}

bool RecordResults::KeepNewest()
{
    if (!m_held)
        return true;
    if (m_entries.size() >= UINT32_MAX || m_marks.size() + m_heldMarks.size() >= UINT32_MAX)
        return false;
    m_held = false;
    Append(m_heldEntry, m_heldRecord, m_heldLine);
    for (const RecordMark& mark : m_heldMarks)
        AddMark(mark);
    return true;
}

void RecordResults::AddMark(const RecordMark& mark)
{
    if (m_held) {
        m_heldMarks.push_back(mark);
        return;
    }
    if (m_entries.empty() || m_marks.size() >= UINT32_MAX)
        return;
    const auto index = static_cast<uint32_t>(m_entries.size() - 1);
    if (m_markSpans.empty() || m_markSpans.back().index != index)
        m_markSpans.push_back({index, static_cast<uint32_t>(m_marks.size()), 0});
    m_marks.push_back(mark);
    ++m_markSpans.back().count;
}

void RecordResults::NoteRepeat(int64_t first)
{
    const int64_t record = m_held ? m_heldRecord : RecordOf(m_entries.size() - 1);
    if (first > 0 && first < record)
        m_repeats.emplace_back(record, first);
}

void RecordResults::Finish()
{
    // Each account's records become one run of record numbers, shared by its
    // records, so a thousand records with one account cost a thousand
    // numbers, not a million. The runs go by their first record; a record
    // the checks let go is named in them all the same.
    m_held = false;
    if (!m_repeats.empty()) {
        std::vector<std::pair<int64_t, int64_t>> byFirst;  // (first, record), in order
        byFirst.reserve(m_repeats.size());
        for (const auto& [record, first] : m_repeats)
            byFirst.emplace_back(first, record);
        std::stable_sort(
            byFirst.begin(), byFirst.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Span> spans;
        for (size_t i = 0; i < byFirst.size();) {
            const int64_t first = byFirst[i].first;
            const auto begin = static_cast<uint32_t>(m_sameAccount.size());
            m_sameAccount.push_back(first);
            for (; i < byFirst.size() && byFirst[i].first == first; ++i)
                m_sameAccount.push_back(byFirst[i].second);
            const auto count = static_cast<uint32_t>(m_sameAccount.size() - begin);
            for (uint32_t member = begin; member < begin + count; ++member)
                if (const std::optional<size_t> index = IndexOf(m_sameAccount[member]))
                    spans.push_back({static_cast<uint32_t>(*index), begin, count});
        }
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.index < b.index; });
        m_sameSpans = std::move(spans);
    }
    constexpr uint16_t kErrorProblems = static_cast<uint16_t>(~kRepeatedAccount);
    size_t same = 0;
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        RecordEntry& entry = m_entries[i];
        const bool repeated = same < m_sameSpans.size() && m_sameSpans[same].index == i;
        if (repeated)
            ++same;
        if (entry.problems & kErrorProblems)
            entry.status = RecordStatus::Error;
        else
            entry.status = repeated ? RecordStatus::Warning : RecordStatus::Ok;
    }
}

void RecordResults::AppendNewestErrors(const Text& recordText, Text& out) const
{
    if (m_held)
        AppendErrors(m_heldEntry, m_heldMarks, m_heldLine, recordText, out);
    else
        AppendErrors(
            m_entries.back(), MarksOf(m_entries.size() - 1), LineOf(m_entries.size() - 1), recordText, out);
}

void RecordResults::AppendErrors(const RecordEntry& record, std::span<const RecordMark> marks, int64_t row,
    const Text& recordText, Text& out) const
{
    auto cellMessages = [&](RecordField field) {
        bool lineBreak = false, separator = false;
        size_t characters = 0;
        auto cellName = [&] {
            out += '\t';
            out += FieldName(field);
            const uint32_t column = m_sheetColumns[static_cast<size_t>(field)];
            if (column != 0) {
                out += '(';
                out += ColumnLetters(column);
                out += std::to_string(row);
                out += GBK("单元格)");
            }
        };
        for (const RecordMark& mark : marks) {
            if (mark.field != field || mark.kind == RecordMark::Kind::NotNumeric)
                continue;
            if ((mark.kind == RecordMark::Kind::LineBreak && lineBreak) ||
                (mark.kind == RecordMark::Kind::Separator && separator))
                continue;  // once per cell
            // A cell of thousands of such characters would otherwise list
            // tens of bytes for each: the rest of them are counted instead.
            if (mark.kind == RecordMark::Kind::OutsideGbk && ++characters > kListedCharactersPerCell)
                continue;
            cellName();
            switch (mark.kind) {
            case RecordMark::Kind::OutsideGbk: {
                out += GBK("中的字符");
                const Text form = Gb18030FourByteForm(mark.codePoint);
                if (!form.empty())
                    out += '[' + form + ']';
                out += '(' + CodePointName(mark.codePoint) + ')';
                out += GBK("不能用GBK表示!\r\n");
                break;
            }
            case RecordMark::Kind::LineBreak:
                lineBreak = true;
                out += GBK("含有换行符!\r\n");
                break;
            case RecordMark::Kind::Separator:
                separator = true;
                out += GBK("含有分隔符[~");
                out += static_cast<char>(mark.codePoint);
                out += "]!\r\n";
                break;
            case RecordMark::Kind::NotNumeric:
                break;
            }
        }
        if (characters > kListedCharactersPerCell) {
            cellName();
            out += GBK("中另有") + std::to_string(characters - kListedCharactersPerCell) +
                GBK("个字符不能用GBK表示!\r\n");
        }
    };
    const uint16_t problems = record.problems;
    cellMessages(RecordField::Account);
    if (problems & kAccountLength)
        out += GBK("\t账号长度错误!\r\n");
    if (problems & kAccountNotNumeric)
        out += GBK("\t账号非数字\r\n");
    cellMessages(RecordField::Name);
    if (problems & kNameLength)
        out += GBK("\t姓名长度错误\r\n");
    cellMessages(RecordField::Amount);
    if (problems & (kAmountNotNumeric | kAmountDecimals)) {
        const std::string_view amount = Field(record, recordText, RecordField::Amount);
        if (problems & kAmountNotNumeric) {
            out += GBK("\t金额非数字[");
            out += amount;
            out += "]\r\n";
        } else {
            out += GBK("\t金额[");
            out += amount;
            out += GBK("]小数超长!\r\n");
        }
    }
    if (problems & kAmountRange)
        out += GBK("\t工资金额错误!\r\n");
    if (problems & kLineTooLong)
        out += GBK("\t该行长度超过65536字节!\r\n");
}

Text RecordResults::Messages(size_t index, const Text& recordText) const
{
    Text messages;
    const RecordEntry& record = m_entries[index];
    if (record.problems & kRepeatedAccount) {
        messages += GBK("\t账号[");
        messages += Field(record, recordText, RecordField::Account);
        messages += GBK("]重复!\r\n");
    }
    AppendErrors(record, MarksOf(index), LineOf(index), recordText, messages);
    return messages;
}

Text RecordResults::FirstReason(size_t index, const Text& recordText) const
{
    Text errors;
    AppendErrors(m_entries[index], MarksOf(index), LineOf(index), recordText, errors);
    const size_t end = errors.find("\r\n");
    Text reason = errors.substr(0, end);
    if (!reason.empty() && reason.front() == '\t')
        reason.erase(0, 1);
    if (!reason.empty() && reason.back() == '!')
        reason.pop_back();
    return reason;
}

}  // namespace tolvane
