#include "payroll/ReadFigures.h"

#include <string>

#include "payroll/ValidationState.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"

namespace tolvane {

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

}  // namespace tolvane
