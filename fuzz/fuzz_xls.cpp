#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input(".xls");
    FuzzWorkbook(*tolvane::MakeXlsSource(), input.Write(data, size), size);
    return 0;
}
