#include "FuzzFile.h"
#include "payroll/workbook/SheetSource.h"

// Any bytes as a .xlsx workbook: open it and read every sheet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto source = tolvane::MakeXlsxSource();
    if (source->Open(WriteFuzzInput(data, size, ".xlsx")) != tolvane::WorkbookStatus::Ok)
        return 0;
    std::vector<tolvane::SheetCell> cells;
    for (size_t i = 0; i < source->SheetNames().size(); ++i) {
        cells.clear();
        source->ReadSheet(i, cells);
    }
    return 0;
}
