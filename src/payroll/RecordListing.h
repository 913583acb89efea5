#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "payroll/RecordResults.h"
#include "text/Text.h"

namespace tolvane {

// Which records a record list shows.
enum class RecordFilter : uint8_t {
    All,
    Errors,    // records that broke a rule
    Warnings,  // records whose account another record shares, and nothing worse
};

bool FilterShows(RecordFilter filter, RecordStatus status);

// The columns every record list heads alike; a list may show fewer or add its own.
enum class RecordListColumn : uint8_t {
    Record,
    Line,
    Account,
    Name,
    Amount,
    Status
};

// A column's heading, GBK: "笔号", "行号", "账号", "姓名", "金额", "状态".
const Text& RecordHeading(RecordListColumn column);

// How many of the other records with the same account a status names; the
// rest are counted: "警告：账号同第2、3、…、11笔等64999笔".
inline constexpr size_t kListedRepeats = 10;

// A record's status as a record list writes it, GBK: "正常", "错误", and for a
// shared account the other records: "警告：账号同第2、5笔". Given the first
// reason of an error, it follows: "错误：账号长度错误", "错误：账号长度错误；账号同第2笔".
Text StatusText(const RecordResult& record, const Text& reason = Text());
// The status of entry `index` with its first reason, as the record lists show it.
Text StatusText(const RecordResults& records, size_t index, const Text& recordText);

// The byte ranges (offset, length) inside one field's text that a rule
// refused and that are still in the field, in order.
std::vector<std::pair<uint32_t, uint32_t>> MarkedBytes(const RecordResult& record, RecordField field);

}  // namespace tolvane
