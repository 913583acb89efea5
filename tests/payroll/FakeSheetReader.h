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
    uint64_t rowCountHint = 0;          // told before the cells when not 0, as a sheet's dimensions are
    size_t damagedFromCell = SIZE_MAX;  // the cells from here on are not read: the sheet is damaged
};

class FakeSheetReader final : public SheetReader {
public:
    explicit FakeSheetReader(FakeWorkbook workbook) : m_workbook(std::move(workbook)) { }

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
        if (index < m_workbook.sheets.size() &&
            m_workbook.damagedFromCell < m_workbook.sheets[index].second.size())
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
        if (m_workbook.rowCountHint > 0)
            sink.OnRowCountHint(m_workbook.rowCountHint);
        const std::vector<SheetCell>& cells = m_workbook.sheets[index].second;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i >= m_workbook.damagedFromCell)
                return WorkbookStatus::Damaged;
            SheetCell cell = cells[i];
            if (!sink.OnCell(cell.row, cell.col, cell.value))
                return WorkbookStatus::TooLarge;
        }
        return m_workbook.readStatus;
    }

private:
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
        return std::make_unique<FakeSheetReader>(workbook);
    };
    readers.makeXls = [workbook, made] {
        if (made)
            *made = "xls";
        return std::make_unique<FakeSheetReader>(workbook);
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
