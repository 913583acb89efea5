#include "payroll/RecordView.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"

namespace tolvane {

bool FilterShows(RecordFilter filter, RecordStatus status)
{
    switch (filter) {
    case RecordFilter::All:
        return true;
    case RecordFilter::Errors:
        return status == RecordStatus::Error;
    case RecordFilter::Warnings:
        return status == RecordStatus::Warning;
    }
    return true;
}

ReadFigures CountRead(const RecordResults& records)
{
    ReadFigures figures;
    figures.records = static_cast<int64_t>(records.CheckedCount());
    figures.leftOut = figures.records - static_cast<int64_t>(records.size());
    // The records within the limit are all kept, and before any other.
    for (size_t i = 0; i < records.size() && records.RecordOf(i) <= kMaxRecords; ++i) {
        ++figures.kept;
        const RecordEntry& entry = records.Entry(i);
        if (entry.status == RecordStatus::Error)
            ++figures.errors;
        else {
            if (entry.status == RecordStatus::Warning)
                ++figures.warnings;
            figures.validCents += entry.cents;
        }
    }
    return figures;
}

Text ReadFiguresLine(const ReadFigures& figures, std::optional<int64_t> readCents)
{
    const Text read = readCents ? GBK("读取金额合计") + FormatYuan(*readCents) + GBK("元，") : Text();
    Text line = GBK("已读取");
    line += std::to_string(figures.records);
    if (figures.kept < figures.records) {
        line += GBK("笔，");
        line += read;
        line += GBK("其中前");
        line += std::to_string(figures.kept);
        line += GBK("笔：错误");
    } else {
        line += GBK("笔，错误");
    }
    line += std::to_string(figures.errors);
    line += GBK("笔，警告");
    line += std::to_string(figures.warnings);
    line += GBK("笔，");
    if (figures.kept >= figures.records)
        line += read;
    line += GBK("有效金额合计");
    line += FormatYuan(figures.validCents);
    line += GBK("元");
    return line;
}

Text LeftOutLine(const ReadFigures& figures)
{
    if (figures.leftOut <= 0)
        return {};
    Text line = GBK("……第");
    line += std::to_string(kMaxRecords);
    line += GBK("笔以后另有");
    line += std::to_string(figures.leftOut);
    line += GBK("笔无验证信息的记录未列出");
    return line;
}

Text StatusText(const RecordResult& record)
{
    Text text = record.status == RecordStatus::Error ? GBK("错误") : GBK("正常");
    if (record.sameAccount.empty())
        return text;
    text = record.status == RecordStatus::Error ? GBK("错误；账号同第") : GBK("警告：账号同第");
    // A sheet whose account column holds one value throughout would
    // otherwise give every record a list of all the others: the texts of
    // the whole table would grow with the square of its records.
    const size_t others = record.sameAccount.size() - 1;
    size_t listed = 0;
    for (int64_t other : record.sameAccount) {
        if (other == record.record)
            continue;
        if (listed == kListedRepeats)
            break;
        if (listed > 0)
            text += GBK("、");
        text += std::to_string(other);
        ++listed;
    }
    text += GBK("笔");
    if (listed < others) {
        text += GBK("等");
        text += std::to_string(others);
        text += GBK("笔");
    }
    return text;
}

std::vector<std::pair<uint32_t, uint32_t>> MarkedBytes(const RecordResult& record, RecordField field)
{
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (const RecordMark& mark : record.marks)
        if (mark.field == field && mark.inField && mark.length > 0)
            ranges.emplace_back(mark.offset, mark.length);
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

std::vector<int64_t> MessageLineRecords(const ValidationState& state)
{
    // The warning lines of repeated accounts come in the order of the
    // records that repeat; the error section names its record in each header.
    const std::vector<int64_t> repeats = state.m_records.ListedRepeats();

    const std::string_view text = state.m_messageText;
    const Text& warningHead = GBK("警告信息：");
    const Text& errorHead = GBK("错误信息：");
    const Text& repeatLine = GBK("\t账号[");
    const Text& recordHead = GBK("行][");
    const Text& longLineHead = GBK("行]:");  // a line too long to be read has no raw line
    enum class Section { None, Warnings, Errors } section = Section::None;
    std::vector<int64_t> lines;
    size_t nextRepeat = 0;
    int64_t current = 0;
    bool inHeader = false;  // a raw line with a line break of its own goes on
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        int64_t record = 0;
        if (inHeader) {
            record = current;
            inHeader = !line.ends_with("]:");
        } else if (line == warningHead)
            section = Section::Warnings;
        else if (line == errorHead) {
            section = Section::Errors;
            current = 0;
        } else if (section == Section::Warnings && line.starts_with(repeatLine)) {
            if (nextRepeat < repeats.size())
                record = repeats[nextRepeat++];
        } else if (section == Section::Errors) {
            int64_t number = 0;
            const auto [after, error] = std::from_chars(line.data() + std::min<size_t>(1, line.size()),
                line.data() + line.size(), number);
            const std::string_view rest(after, static_cast<size_t>(line.data() + line.size() - after));
            if (line.starts_with('[') && error == std::errc() && rest.starts_with(recordHead)) {
                current = number;
                inHeader = !line.ends_with("]:");
            } else if (line.starts_with('[') && error == std::errc() && rest == longLineHead) {
                current = number;
            } else if (!line.starts_with('\t'))
                current = 0;  // the file-wide lines at the end
            record = current;
        }
        lines.push_back(record);
        if (end == text.size())
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

int64_t FirstMessageLine(const std::vector<int64_t>& lineRecords, int64_t record)
{
    // The error header says most about the record, so it comes before its warning.
    int64_t warning = -1;
    for (size_t i = 0; i < lineRecords.size(); ++i) {
        if (lineRecords[i] != record)
            continue;
        if (i > 0 && lineRecords[i - 1] == record)
            continue;
        const bool errorHeader = i + 1 < lineRecords.size() && lineRecords[i + 1] == record;
        if (errorHeader)
            return static_cast<int64_t>(i);
        if (warning < 0)
            warning = static_cast<int64_t>(i);
    }
    return warning;
}

}  // namespace tolvane
