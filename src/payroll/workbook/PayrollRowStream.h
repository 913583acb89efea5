#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "payroll/ExcelSetting.h"
#include "payroll/RecordResults.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkConvert.h"
#include "text/Text.h"
#include "workbook/SheetReader.h"

namespace tolvane {

// The GBK text of one field's cell (none: an empty text), with what in it
// cannot go into a record.
void ConvertPayrollCell(const CellValue* value, size_t field, Text& text, std::vector<RecordMark>& marks,
    std::vector<Unconvertible>& unconvertible);

// Whether a cell can start or extend the used range: it holds a value, at a
// real position.
inline bool CountsForRange(uint32_t row, uint32_t col, const CellValue& value)
{
    return value.kind != CellValue::Kind::Empty && row != 0 && col != 0;
}

// Where the payroll's fields are once the used range is known to start at
// the column of its first value cell.
struct PayrollRange {
    uint32_t firstColumn = 0;
    // The sheet columns of account, name and amount, as the record table shows them.
    std::array<uint32_t, kRecordFields> sheetColumns {};
    // The same, with 0 (matching no cell) for a field the setting leaves out.
    std::array<uint32_t, kRecordFields> readColumns {};
};
PayrollRange PayrollRangeFrom(const ExcelSetting& excel, uint32_t firstColumn);

// Builds payroll rows from cells as they come (see StreamPayrollRows) and
// hands each one to `visit`. It takes the range from its first cell and
// tells `columns`.
class PayrollRowStream final : public SheetCellSink {
public:
    using ColumnsFound = std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>;
    using RowVisit = std::function<bool(PayrollRow&)>;

    PayrollRowStream(const ExcelSetting& excel, const ColumnsFound& columns, const RowVisit& visit);

    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override;
    void OnRowCountHint(uint64_t rows) override;

    // A cell that makes another range stopped the reading.
    bool NeedsWholeSheet() const { return m_needsWholeSheet; }
    // After the last cell: false when the sheet, too small for a range, has
    // to be read whole.
    bool Finish();

    // The cells handed so far, every one the reader counts, and their texts' bytes.
    size_t CellsSeen() const { return m_cellsSeen; }
    uint64_t TextBytesSeen() const { return m_textBytesSeen; }
    // The value cells in the range, and where the first and the newest of them are.
    size_t ValueCells() const { return m_cellCount; }
    uint32_t FirstRow() const { return m_firstRow; }
    uint32_t LastRow() const { return m_lastRow; }

private:
    void FinishRow();

    const ExcelSetting* m_excel = nullptr;
    const ColumnsFound* m_columns = nullptr;
    const RowVisit& m_visit;
    PayrollRange m_range;
    bool m_rangeKnown = false;
    bool m_rowOpen = false;
    size_t m_cellCount = 0;  // value cells in the range
    size_t m_cellsSeen = 0;
    uint64_t m_textBytesSeen = 0;
    uint64_t m_rowsHint = 0;
    uint32_t m_firstRow = 0;
    uint32_t m_lastRow = 0;
    uint32_t m_lastColumn = 0;
    bool m_needsWholeSheet = false;
    bool m_visiting = true;
    PayrollRow m_row;
    std::vector<RecordMark> m_fieldMarks[kRecordFields];
    std::vector<Unconvertible> m_unconvertible;
};

}  // namespace tolvane
