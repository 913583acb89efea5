#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkbook(*tolvane::MakeXlsxReader(), FuzzBytes(data, size), "fuzz.xlsx");
    return 0;
}
