#include "payroll/PayrollRecord.h"

#include "payroll/RecordChecker.h"

namespace tolvane {

PayrollRecords RecordsOfRecordText(std::string_view recordText)
{
    PayrollRecords records;
    size_t start = 0;
    while (start < recordText.size()) {
        size_t end = recordText.find('\n', start);
        if (end == std::string_view::npos)
            end = recordText.size();
        std::string_view line = recordText.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        PayrollRecord record;
        record.recordNo = static_cast<int64_t>(records.size()) + 1;
        const size_t first = line.find("~|");
        const size_t last = line.rfind("~|");
        if (first == std::string_view::npos) {
            record.account = line;
        } else {
            record.account = line.substr(0, first);
            if (last > first)
                record.name = line.substr(first + 2, last - first - 2);
            record.amount = line.substr(last + 2);
        }
        record.cents = ReadAmount(record.amount).cents;
        records.push_back(std::move(record));
    }
    return records;
}

PayrollRecords SourceRecords(const ValidationState& state)
{
    // A validation keeps each record's fields and amount; only a state made
    // without one (a record text alone) is split here.
    if (state.m_records.empty())
        return RecordsOfRecordText(state.m_recordText);
    PayrollRecords records;
    records.reserve(state.m_records.size());
    for (size_t i = 0; i < state.m_records.size(); ++i) {
        const RecordResult result = state.m_records.At(i, state.m_recordText);
        // Past the record limit only the records that have a message are
        // kept, for the message area; a comparison covers the first ones.
        if (result.record > kMaxRecords)
            break;
        records.push_back(
            {result.record, Text(result.account), Text(result.name), Text(result.amount), result.cents});
    }
    return records;
}

}  // namespace tolvane
