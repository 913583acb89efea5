#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file/FileIo.h"
#include "workbook/WorkbookStatus.h"

namespace tolvane {

// One cell as a workbook stores it. Texts are UTF-8.
struct CellValue {
// The enumerators are always written qualified (Kind::Text), yet GCC counts
// Text as shadowing tolvane::Text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class Kind {
        Empty,
        Text,
        Number,
        Boolean,
        Error,
        Date,
        Duration  // elapsed time in days, shown as hours, minutes and seconds
    };
#pragma GCC diagnostic pop
    Kind kind = Kind::Empty;
    std::string text;   // Text: the string; Error: its display text ("#N/A", "#DIV/0!", ...)
    double number = 0;  // Number; Date (the serial day number); Duration (days); Boolean: 0 or 1
};

// A cell that holds a value, at its absolute 1-based position (A1 is 1, 1).
struct SheetCell {
    uint32_t row = 0;
    uint32_t col = 0;
    CellValue value;
};

// Takes a sheet's value cells one at a time, as a reader meets them, in the
// order the sheet stores them. The sink may move from `value`; false stops
// the reading.
class SheetCellSink {
public:
    virtual ~SheetCellSink() = default;
    virtual bool OnCell(uint32_t row, uint32_t col, CellValue& value) = 0;
    // How many rows the sheet says it spans, where its file tells before the
    // cells. Only a hint for reserving room: a damaged file may say anything.
    virtual void OnRowCountHint(uint64_t rows) { static_cast<void>(rows); }
};

// A workbook reader of one format. Open it, list its sheets, read one sheet's
// value cells in row-major order. Readers never write files.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    // A file by its path, or a workbook's bytes in memory.
    virtual WorkbookStatus Open(const ByteInput& workbook) = 0;
    virtual std::vector<std::string> SheetNames() const = 0;  // UTF-8, workbook order
    virtual WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) = 0;
    // The same cells handed to `sink` as they are read, none of them kept, so
    // a sheet costs no more memory than its largest cell. The limits and
    // statuses are those of ReadSheet; after the sink stopped the reading the
    // status means nothing. This one reads the sheet whole first, for readers
    // that cannot do better.
    virtual WorkbookStatus StreamSheet(size_t index, SheetCellSink& sink);
};

// The readers of .xlsx workbooks (a zip package of XML parts) and of .xls
// workbooks (BIFF8, and BIFF5 from the Excel 95 era, in a compound file),
// neither needing a spreadsheet program.
std::unique_ptr<SheetReader> MakeXlsxReader();
std::unique_ptr<SheetReader> MakeXlsReader();

// Limits every reader enforces on outside data.
inline constexpr uint64_t kMaxInflatedPartBytes = 256ull << 20;  // one xlsx part, unpacked
inline constexpr uint64_t kMaxWorkbookStreamBytes = 256ull << 20;
inline constexpr size_t kMaxSheetCells = 4'000'000;
// The text all cells of one sheet hold together. A shared string is copied
// into every cell that refers to it, so a small workbook could otherwise
// claim gigabytes; a real payroll sheet holds a few hundred kilobytes.
inline constexpr uint64_t kMaxSheetTextBytes = 64ull << 20;

}  // namespace tolvane
