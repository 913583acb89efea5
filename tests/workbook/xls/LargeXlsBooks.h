#pragma once

#include <cstdint>

#include "XlsTestFiles.h"

namespace tolvane::test {

// Workbook streams that are small on disk and claim much once read: one
// sheet, "Sheet1", whose rows are told by a DIMENSIONS record before them.

// `rows` rows, each with one cell in column A that refers to the same shared
// string of `characters` 8-bit characters (split over CONTINUE records as
// the spreadsheet splits it).
Bytes RepeatedLongStringBook(uint16_t rows, uint16_t characters);

// A payroll of `rows` rows (account, name, amount) whose DIMENSIONS record
// claims `claimedRows` rows.
Bytes OverclaimedRowsBook(uint16_t rows, uint32_t claimedRows);

}  // namespace tolvane::test
