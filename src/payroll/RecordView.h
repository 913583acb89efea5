#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "payroll/RecordResults.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// Which records a record list shows.
enum class RecordFilter : uint8_t {
    All,
    Errors,    // records that broke a rule
    Warnings,  // records whose account another record shares, and nothing worse
};

bool FilterShows(RecordFilter filter, RecordStatus status);

// What was read, whether or not the file passed: the shown count and total
// are 0 and "Error" for a failed file, these never are.
struct ReadFigures {
    int64_t records = 0;  // every record read
    int64_t kept = 0;     // those within the record limit, which the counts below cover
    int64_t errors = 0;
    int64_t warnings = 0;
    int64_t validCents = 0;  // the amounts of the records without errors
    // Records past the limit that the messages do not name, whose results are not kept.
    int64_t leftOut = 0;
};

ReadFigures CountRead(const RecordResults& records);

// "已读取N笔，错误E笔，警告W笔，有效金额合计X元", GBK; when not every record
// was kept, "已读取N笔，其中前M笔：错误E笔，……". Given `readCents`, the sum
// of every amount read (what an expected total is compared with) is named
// too, beside the valid one: "……，读取金额合计Y元，有效金额合计X元"; it
// covers all N records, so with only M kept it follows "已读取N笔".
Text ReadFiguresLine(const ReadFigures& figures, std::optional<int64_t> readCents = std::nullopt);

// What a list of records says of the records it leaves out, GBK:
// "……第3000笔以后另有K笔无验证信息的记录未列出"; empty when none is.
Text LeftOutLine(const ReadFigures& figures);

// How many of the other records with the same account a status names; the
// rest are counted: "警告：账号同第2、3、…、11笔等64999笔".
inline constexpr size_t kListedRepeats = 10;

// A record's status as a record list writes it, GBK: "正常", "错误", and for a
// shared account the other records: "警告：账号同第2、5笔".
Text StatusText(const RecordResult& record);

// The byte ranges (offset, length) inside one field's text that a rule
// refused and that are still in the field, in order.
std::vector<std::pair<uint32_t, uint32_t>> MarkedBytes(const RecordResult& record, RecordField field);

// For each line of the message area as it is shown (a line ends at CR LF, a
// lone CR or a lone LF, so a raw line may take several), the number of the
// record it speaks of, or 0 for the verdict, the section headings and the
// file-wide lines.
std::vector<int64_t> MessageLineRecords(const ValidationState& state);

// The message-area line that starts the record's messages: its header in the
// error section, else its warning line; -1 when none lists it.
int64_t FirstMessageLine(const std::vector<int64_t>& lineRecords, int64_t record);

}  // namespace tolvane
