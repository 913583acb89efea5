#include "payroll/RecordResults.h"

#include <algorithm>

#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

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

std::string_view RecordResults::Field(const RecordEntry& entry, const Text& recordText, RecordField field) const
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
    const auto found = std::lower_bound(
        spans.begin(), spans.end(), index, [](const Span& span, size_t wanted) { return span.index < wanted; });
    return found != spans.end() && found->index == index ? &*found : nullptr;
}

std::span<const RecordMark> RecordResults::MarksOf(size_t index) const
{
    const Span* span = Find(m_markSpans, index);
    return span ? std::span<const RecordMark>(m_marks).subspan(span->begin, span->count)
                : std::span<const RecordMark>();
}

int64_t RecordResults::LineOf(size_t index) const
{
    const auto after = std::upper_bound(m_lineShifts.begin(), m_lineShifts.end(), index,
        [](size_t wanted, const LineShift& shift) { return wanted < shift.from; });
    const int64_t record = static_cast<int64_t>(index) + 1;
    return after == m_lineShifts.begin() ? record : record + std::prev(after)->shift;
}

RecordResult RecordResults::At(size_t index, const Text& recordText) const
{
    const RecordEntry& entry = m_entries[index];
    RecordResult result;
    result.record = static_cast<int64_t>(index) + 1;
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
    m_lineShifts.clear();
    m_marks.clear();
    m_markSpans.clear();
    m_repeats.clear();
    m_sameAccount.clear();
    m_sameSpans.clear();
    m_sheetColumns = {};
    m_full = false;
    m_checked = 0;
}

void RecordResults::reserve(size_t records)
{
    m_entries.reserve(records);
}

RecordEntry& RecordResults::Add(int64_t line)
{
    ++m_checked;
    if (m_entries.size() >= m_mostKept) {
        m_full = true;
        m_beyond = {};
        m_beyondLine = line;
        m_beyondMarks.clear();
        return m_beyond;
    }
    const auto index = static_cast<uint32_t>(m_entries.size());
    const int64_t shift = line - (static_cast<int64_t>(index) + 1);
    const int64_t current = m_lineShifts.empty() ? 0 : m_lineShifts.back().shift;
    if (shift != current)
        m_lineShifts.push_back({index, shift});
    return m_entries.emplace_back();
}

void RecordResults::AddMark(const RecordMark& mark)
{
    if (m_full) {
        m_beyondMarks.push_back(mark);
        return;
    }
    if (m_entries.empty() || m_marks.size() >= UINT32_MAX)
        return;
    const uint32_t index = NewestIndex();
    if (m_markSpans.empty() || m_markSpans.back().index != index)
        m_markSpans.push_back({index, static_cast<uint32_t>(m_marks.size()), 0});
    m_marks.push_back(mark);
    ++m_markSpans.back().count;
}

void RecordResults::NoteRepeat(uint32_t previousIndex)
{
    if (!m_full && !m_entries.empty() && previousIndex < NewestIndex())
        m_repeats.emplace_back(NewestIndex(), previousIndex);
}

void RecordResults::Finish()
{
    // Each chain of repeats becomes one run of record numbers, shared by its
    // records, so a thousand records with one account cost a thousand
    // entries, not a million.
    if (!m_repeats.empty()) {
        std::vector<uint32_t> first(m_entries.size());  // the first record with each one's account
        std::vector<uint32_t> members(m_entries.size(), 1);
        for (uint32_t i = 0; i < first.size(); ++i)
            first[i] = i;
        for (const auto& [index, previous] : m_repeats) {
            first[index] = first[previous];
            ++members[first[index]];
        }
        // The groups, by their first record, and then every member in order.
        std::vector<uint32_t> start(m_entries.size(), UINT32_MAX);
        for (const auto& [index, previous] : m_repeats) {
            const uint32_t group = first[index];
            if (start[group] == UINT32_MAX) {
                start[group] = static_cast<uint32_t>(m_sameAccount.size());
                m_sameAccount.resize(m_sameAccount.size() + members[group]);
                m_sameAccount[start[group]] = int64_t {group} + 1;
                members[group] = 1;  // from here on: how many are filled in
            }
            m_sameAccount[start[group] + members[group]++] = int64_t {index} + 1;
        }
        for (uint32_t i = 0; i < m_entries.size(); ++i) {
            const uint32_t group = first[i];
            if (start[group] != UINT32_MAX)
                m_sameSpans.push_back({i, start[group], members[group]});
        }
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
    if (m_full)
        AppendErrors(m_beyond, m_beyondMarks, m_beyondLine, recordText, out);
    else
        AppendErrors(m_entries.back(), MarksOf(m_entries.size() - 1), LineOf(m_entries.size() - 1), recordText, out);
}

void RecordResults::AppendErrors(const RecordEntry& record, std::span<const RecordMark> marks, int64_t row,
    const Text& recordText, Text& out) const
{
    auto cellMessages = [&](RecordField field) {
        bool lineBreak = false, separator = false;
        for (const RecordMark& mark : marks) {
            if (mark.field != field || mark.kind == RecordMark::Kind::NotNumeric)
                continue;
            if ((mark.kind == RecordMark::Kind::LineBreak && lineBreak) ||
                (mark.kind == RecordMark::Kind::Separator && separator))
                continue;  // once per cell
            out += '\t';
            out += FieldName(field);
            const uint32_t column = m_sheetColumns[static_cast<size_t>(field)];
            if (column != 0) {
                out += '(';
                out += ColumnLetters(column);
                out += std::to_string(row);
                out += GBK("单元格)");
            }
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

}  // namespace tolvane
