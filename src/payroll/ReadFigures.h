#pragma once

#include <cstdint>
#include <optional>

#include "payroll/RecordResults.h"
#include "text/Text.h"

namespace tolvane {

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

}  // namespace tolvane
