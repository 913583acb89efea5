// Writes the two workbooks whose reading is measured by hand (peak memory
// under /usr/bin/time -v): the same long shared string in 60,000 cells, and
// a payroll of 10,000 rows whose sheet claims 4,294,967,295 rows.
#include <cstdio>
#include <filesystem>

#include "LargeXlsBooks.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using namespace tolvane::test;
    WriteCompoundFile((folder / "long-string-60000-cells.xls").string(), "Workbook",
        RepeatedLongStringBook(60'000, 32'767));
    WriteCompoundFile((folder / "claims-4294967295-rows.xls").string(), "Workbook",
        OverclaimedRowsBook(10'000, 0xFFFFFFFF));
    return 0;
}
