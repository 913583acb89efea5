#include "workbook/SheetReader.h"

namespace tolvane {

WorkbookStatus SheetReader::StreamSheet(size_t index, SheetCellSink& sink)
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

}  // namespace tolvane
