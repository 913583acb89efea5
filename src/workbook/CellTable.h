#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

// The used range of a sheet: the smallest block holding every cell with a
// value, addressed from 1 at its first row and first column. Only the value
// cells are kept, so a sheet with two far corners costs two cells, not the
// block between them.
class CellTable {
public:
    CellTable() = default;

    // From a sheet's cells at their absolute positions, in any order. Empty
    // cells do not count. Fewer than two value cells make an empty table, as
    // the spreadsheet's used-range value is no table for a single cell.
    static CellTable FromSheetCells(std::vector<SheetCell> cells);

    uint32_t RowCount() const { return m_rows; }
    uint32_t ColumnCount() const { return m_columns; }
    // Where the range starts on the sheet (A1 is 1, 1); 0 for an empty table.
    uint32_t FirstRow() const { return m_firstRow; }
    uint32_t FirstColumn() const { return m_firstColumn; }

    // The value at a 1-based position inside the range; nullptr where there is
    // none, also for positions beyond the range.
    const CellValue* At(uint32_t row, uint32_t column) const;

    // The rows that hold cells, in order, each as its cells sorted by column
    // (positions relative to the range).
    template <typename Visit> void ForEachRow(Visit visit) const
    {
        for (size_t begin = 0; begin < m_cells.size();) {
            size_t end = begin + 1;
            while (end < m_cells.size() && m_cells[end].row == m_cells[begin].row)
                ++end;
            visit(m_cells[begin].row, std::span<const SheetCell>(m_cells.data() + begin, end - begin));
            begin = end;
        }
    }

private:
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    uint32_t m_firstRow = 0;
    uint32_t m_firstColumn = 0;
    std::vector<SheetCell> m_cells;  // relative positions, row-major
};

// The cell of `row` (its cells sorted by column) at `column`, or nullptr.
const CellValue* FindInRow(std::span<const SheetCell> row, uint32_t column);

}  // namespace tolvane
