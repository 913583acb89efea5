#include "workbook/CellTable.h"

#include <algorithm>

namespace tolvane {

namespace {

bool RowMajorLess(const SheetCell& a, const SheetCell& b)
{
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

}  // namespace

CellTable CellTable::FromSheetCells(std::vector<SheetCell> cells)
{
    std::erase_if(cells, [](const SheetCell& cell) {
        return cell.value.kind == CellValue::Kind::Empty || cell.row == 0 || cell.col == 0;
    });
    CellTable table;
    if (cells.size() < 2)
        return table;

    if (!std::is_sorted(cells.begin(), cells.end(), RowMajorLess))
        std::stable_sort(cells.begin(), cells.end(), RowMajorLess);
    // A position stored twice keeps its first value.
    cells.erase(std::unique(cells.begin(), cells.end(),
                    [](const SheetCell& a, const SheetCell& b) { return a.row == b.row && a.col == b.col; }),
        cells.end());

    const uint32_t firstRow = cells.front().row;
    const uint32_t lastRow = cells.back().row;
    uint32_t firstColumn = cells.front().col;
    uint32_t lastColumn = firstColumn;
    for (const SheetCell& cell : cells) {
        firstColumn = std::min(firstColumn, cell.col);
        lastColumn = std::max(lastColumn, cell.col);
    }
    for (SheetCell& cell : cells) {
        cell.row = cell.row - firstRow + 1;
        cell.col = cell.col - firstColumn + 1;
    }
    table.m_firstRow = firstRow;
    table.m_firstColumn = firstColumn;
    table.m_rows = lastRow - firstRow + 1;
    table.m_columns = lastColumn - firstColumn + 1;
    table.m_cells = std::move(cells);
    return table;
}

const CellValue* FindInRow(std::span<const SheetCell> row, uint32_t column)
{
    auto found = std::lower_bound(row.begin(), row.end(), column,
        [](const SheetCell& cell, uint32_t wanted) { return cell.col < wanted; });
    return found != row.end() && found->col == column ? &found->value : nullptr;
}

const CellValue* CellTable::At(uint32_t row, uint32_t column) const
{
    const SheetCell probe {row, column, {}};
    auto found = std::lower_bound(m_cells.begin(), m_cells.end(), probe, RowMajorLess);
    return found != m_cells.end() && found->row == row && found->col == column ? &found->value : nullptr;
}

}  // namespace tolvane
