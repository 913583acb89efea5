#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempFolder.h"
#include "workbook/SheetReader.h"

namespace tolvane::test {

using Bytes = std::vector<uint8_t>;

// Little-endian record bodies, built by chaining.
class Body {
public:
    Body& U8(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    Body& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Body& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Body& F64(double v);
    Body& Raw(std::string_view bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Body& Raw(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Body& Wide(std::u16string_view text);  // 16-bit characters, no count
    operator Bytes() const { return m_bytes; }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

struct Rec {
    uint16_t type;
    Bytes body;
};

Bytes Serialize(const std::vector<Rec>& records);

// Cell records (row and column are 0-based as stored).
Rec Number(uint16_t row, uint16_t col, double value, uint16_t xf = 0);
Rec LabelWide(uint16_t row, uint16_t col, std::u16string_view text);  // 16-bit LABEL
Rec LabelSst(uint16_t row, uint16_t col, uint32_t index);
// A FORMULA record whose cached result is a text, an empty text (kind 3), a
// boolean (1) or an error (2); the expression bytes do not matter here.
Rec FormulaSpecial(uint16_t row, uint16_t col, uint8_t kind, uint8_t value = 0);
Rec FormulaNumber(uint16_t row, uint16_t col, double value, uint16_t xf = 0);

// DIMENSIONS of a sheet from row 0 and column 0; the ends are one past the last.
Rec Dimensions(uint32_t pastLastRow, uint16_t pastLastColumn);

// A shared string as the SST stores it: count, option byte and characters,
// 8-bit or 16-bit.
Bytes SharedString(std::string_view bytes);
Bytes SharedString(std::u16string_view text);
// The SST of `strings` (each fitting one record), `references` cells in all,
// cut into CONTINUE records between whole strings as the spreadsheet cuts it.
std::vector<Rec> SharedStringTable(uint32_t references, const std::vector<Bytes>& strings);

struct SheetSpec {
    Bytes nameField;           // count, option byte and characters as BOUNDSHEET stores them
    std::vector<Rec> records;  // between BOF and EOF
    uint8_t kind = 0;          // 0 worksheet, 2 chart
};
Bytes SheetName(std::u16string_view name);  // Excel 97 form
Bytes SheetName8(std::string_view name);    // Excel 97 form, 8-bit characters
Bytes SheetName5(std::string_view bytes);   // Excel 95 form, code-page bytes

// A workbook stream: globals (BOF, `globals`, BOUNDSHEETs, EOF) and then the
// sheets, with the BOUNDSHEET offsets pointing at them.
Bytes WorkbookStream(
    const std::vector<Rec>& globals, const std::vector<SheetSpec>& sheets, bool biff5 = false);

// Writes a compound file holding one stream (or, with `asStorage`, an empty
// storage) of the given name.
void WriteCompoundFile(
    const std::string& path, const char* streamName, const Bytes& stream, bool asStorage = false);

// Opens a workbook and reads all its sheets; the status of the first failure.
struct ReadResult {
    WorkbookStatus status = WorkbookStatus::Ok;
    std::vector<std::string> names;
    std::vector<std::vector<SheetCell>> sheets;
};
ReadResult ReadWorkbook(const ByteInput& input);

// Builders of expected cells.
SheetCell TextCell(uint32_t row, uint32_t col, std::string text);
SheetCell NumberCell(uint32_t row, uint32_t col, double number);
SheetCell DateCell(uint32_t row, uint32_t col, double serial);
SheetCell DurationCell(uint32_t row, uint32_t col, double days);
SheetCell BoolCell(uint32_t row, uint32_t col, bool on);
SheetCell ErrorCell(uint32_t row, uint32_t col, std::string text);

}  // namespace tolvane::test

namespace tolvane {
// Found by argument lookup, so gtest compares and prints whole cell lists.
bool operator==(const CellValue& a, const CellValue& b);
bool operator==(const SheetCell& a, const SheetCell& b);
std::ostream& operator<<(std::ostream& os, const SheetCell& cell);
}  // namespace tolvane
