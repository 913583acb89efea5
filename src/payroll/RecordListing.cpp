#include "payroll/RecordListing.h"

#include <algorithm>
#include <string>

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

const Text& RecordHeading(RecordListColumn column)
{
    switch (column) {
    case RecordListColumn::Record:
        return GBK("笔号");
    case RecordListColumn::Line:
        return GBK("行号");
    case RecordListColumn::Account:
        return GBK("账号");
    case RecordListColumn::Name:
        return GBK("姓名");
    case RecordListColumn::Amount:
        return GBK("金额");
    case RecordListColumn::Status:
        break;
    }
    return GBK("状态");
}

Text StatusText(const RecordResult& record, const Text& reason)
{
    const bool error = record.status == RecordStatus::Error;
    Text text = error ? GBK("错误") : GBK("正常");
    if (error && !reason.empty())
        text += GBK("：") + reason;
    if (record.sameAccount.empty())
        return text;
    text = error ? text + GBK("；账号同第") : GBK("警告：账号同第");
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

Text StatusText(const RecordResults& records, size_t index, const Text& recordText)
{
    const RecordResult record = records.At(index, recordText);
    return StatusText(
        record, record.status == RecordStatus::Error ? records.FirstReason(index, recordText) : Text());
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

}  // namespace tolvane
