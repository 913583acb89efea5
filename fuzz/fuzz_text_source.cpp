#include <string_view>

#include "payroll/RunValidation.h"
#include "payroll/workbook/CExcelBridge.h"

// A separated text source through loading, every record check and the summary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Prefixes inside one another and the empty one, which every account starts with.
    static const tolvane::TextList prefixes {"6228", "62", "955880", "9558", ""};
    static const tolvane::TextList nested {"6228", "62", "955880", "9558"};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tolvane::ValidationState state;
    state.m_srcPath = "fuzz.txt";
    tolvane::RunValidation(state, tolvane::ByteInput::InMemory(bytes, state.m_srcPath),
        tolvane::ExcelSetting {},
        size % 3 == 0       ? tolvane::TextList {}
            : size % 3 == 1 ? prefixes
                            : nested,
        tolvane::WorkbookReaders::Installed());
    // Each record's result is put together from side tables: its marks must
    // point inside the fields they name.
    for (size_t i = 0; i < state.m_records.size(); ++i) {
        const tolvane::RecordResult record = state.m_records.At(i, state.m_recordText);
        const std::string_view fields[] = {record.account, record.name, record.amount};
        for (const tolvane::RecordMark& mark : record.marks) {
            const std::string_view field = fields[static_cast<size_t>(mark.field)];
            if (mark.inField && (mark.offset > field.size() || mark.length > field.size() - mark.offset))
                __builtin_trap();
        }
        (void)state.m_records.Messages(i, state.m_recordText);
    }
    return 0;
}
