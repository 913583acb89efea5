#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "payroll/workbook/CExcelBridge.h"

namespace tolvane::test {

// A workbook held in memory, with the statuses its reader should answer.
struct FakeWorkbook {
    std::vector<std::pair<std::string, std::vector<SheetCell>>> sheets;  // UTF-8 names
    WorkbookStatus openStatus = WorkbookStatus::Ok;
    WorkbookStatus readStatus = WorkbookStatus::Ok;
    uint64_t rowCountHint = 0;  // told before the cells when not 0, as a sheet's dimensions are
    // Cut into slices when not 0: this many rows each, whatever the reading asks for, at most as many as it asks.
    size_t sliceRows = 0;
    size_t slicesCutBeforeRefusing = SIZE_MAX;  // then the cut fails, as on cells out of row order
    size_t damagedFromCell = SIZE_MAX;          // the cells from here on are not read: the sheet is damaged
};

class FakeSheetSource final : public SheetSource {
public:
    explicit FakeSheetSource(FakeWorkbook workbook) : m_workbook(std::move(workbook)) { }

    WorkbookStatus Open(const ByteInput&) override
    {
        m_open = m_workbook.openStatus == WorkbookStatus::Ok;
        return m_workbook.openStatus;
    }
    std::vector<std::string> SheetNames() const override
    {
        std::vector<std::string> names;
        if (m_open)
            for (const auto& sheet : m_workbook.sheets)
                names.push_back(sheet.first);
        return names;
    }
    WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) override
    {
        cells.clear();
        if (index < m_workbook.sheets.size() && m_workbook.damagedFromCell < m_workbook.sheets[index].second.size())
            return WorkbookStatus::Damaged;
        if (m_workbook.readStatus == WorkbookStatus::Ok && index < m_workbook.sheets.size())
            cells = m_workbook.sheets[index].second;
        return m_workbook.readStatus;
    }
    // As a streaming reader does: the cells as stored, then the status, so a
    // fault is found after the cells before it were handed over.
    WorkbookStatus StreamSheet(size_t index, SheetCellSink& sink) override
    {
        if (index >= m_workbook.sheets.size())
            return m_workbook.readStatus;
        return StreamCells(index, SheetSlice {0, m_workbook.sheets[index].second.size(), true, true}, sink);
    }
    bool SlicesSheets() const override { return m_workbook.sliceRows != 0; }
    // Slices by cell positions, each starting at a row's first cell.
    bool SliceSheet(size_t index, size_t, size_t mostSlices,
        const std::function<void(const SheetSlice&)>& found) const override
    {
        if (m_workbook.sliceRows == 0 || index >= m_workbook.sheets.size())
            return false;
        const std::vector<SheetCell>& cells = m_workbook.sheets[index].second;
        const size_t rows = m_workbook.sliceRows;
        SheetSlice slice {0, 0, true, false};
        size_t slices = 1;
        size_t rowsInSlice = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0 && cells[i].row == cells[i - 1].row)
                continue;
            if (rowsInSlice >= rows && slices < mostSlices) {
                if (slices > m_workbook.slicesCutBeforeRefusing)
                    return false;
                slice.end = i;
                found(slice);
                slice = SheetSlice {i, 0, false, false};
                ++slices;
                rowsInSlice = 0;
            }
            ++rowsInSlice;
        }
        slice.end = cells.size();
        slice.last = true;
        found(slice);
        return true;
    }
    WorkbookStatus StreamSheetSlice(size_t index, const SheetSlice& slice, SheetCellSink& sink) const override
    {
        return index < m_workbook.sheets.size() ? StreamCells(index, slice, sink) : WorkbookStatus::CannotOpen;
    }

private:
    WorkbookStatus StreamCells(size_t index, const SheetSlice& slice, SheetCellSink& sink) const
    {
        if (slice.first && m_workbook.rowCountHint > 0)
            sink.OnRowCountHint(m_workbook.rowCountHint);
        const std::vector<SheetCell>& cells = m_workbook.sheets[index].second;
        for (size_t i = slice.begin; i < slice.end; ++i) {
            if (i >= m_workbook.damagedFromCell)
                return WorkbookStatus::Damaged;
            SheetCell cell = cells[i];
            if (!sink.OnCell(cell.row, cell.col, cell.value))
                return WorkbookStatus::TooLarge;
        }
        return slice.last ? m_workbook.readStatus : WorkbookStatus::Ok;
    }

    FakeWorkbook m_workbook;
    bool m_open = false;
};

// Readers of both kinds answering from `workbook`; `made` names the kind last asked for.
inline WorkbookReaders FakeReaders(const FakeWorkbook& workbook, std::string* made = nullptr)
{
    WorkbookReaders readers;
    readers.makeXlsx = [workbook, made] {
        if (made)
            *made = "xlsx";
        return std::make_unique<FakeSheetSource>(workbook);
    };
    readers.makeXls = [workbook, made] {
        if (made)
            *made = "xls";
        return std::make_unique<FakeSheetSource>(workbook);
    };
    return readers;
}

inline SheetCell Cell(uint32_t row, uint32_t col, const char* utf8)
{
    return {row, col, {CellValue::Kind::Text, utf8, 0}};
}

inline SheetCell Cell(uint32_t row, uint32_t col, double number)
{
    return {row, col, {CellValue::Kind::Number, {}, number}};
}

}  // namespace tolvane::test
