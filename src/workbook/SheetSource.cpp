#include "workbook/SheetSource.h"

namespace tolvane {

WorkbookStatus SheetSource::StreamSheet(size_t index, SheetCellSink& sink)
{
    std::vector<SheetCell> cells;
    const WorkbookStatus status = ReadSheet(index, cells);
    if (status != WorkbookStatus::Ok)
        return status;
    for (SheetCell& cell : cells) {
        if (!sink.OnCell(cell.row, cell.col, cell.value))
            break;
    }
    return status;
}

bool SheetSource::SliceSheet(size_t, size_t, size_t, const std::function<void(const SheetSlice&)>&) const
{
    return false;
}

WorkbookStatus SheetSource::StreamSheetSlice(size_t, const SheetSlice&, SheetCellSink&) const
{
    return WorkbookStatus::CannotOpen;
}

}  // namespace tolvane
