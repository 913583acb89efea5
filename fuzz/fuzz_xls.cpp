#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkbook(*tolvane::MakeXlsReader(), FuzzBytes(data, size), "fuzz.xls");
    return 0;
}
