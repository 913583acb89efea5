#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "file/FileIo.h"
#include "text/Text.h"
#include "workbook/CellTable.h"
#include "workbook/SheetReader.h"

namespace tolvane {

// The workbook readers a build offers, one maker per format; a maker that is
// empty or yields nothing means that format cannot be read. Tests put their
// own readers here.
struct WorkbookReaders {
    std::function<std::unique_ptr<SheetReader>()> makeXlsx;
    std::function<std::unique_ptr<SheetReader>()> makeXls;

    // The readers built into this program.
    static WorkbookReaders Installed();
};

// Reads one workbook in the steps the loader takes: start, open, select a
// sheet, read its used range, let go of the sheet, close, quit. The reader
// is chosen by the workbook's content when it starts, so further formats
// only need another reader behind the same steps.
class CExcelBridge {
public:
    explicit CExcelBridge(WorkbookReaders readers);
    ~CExcelBridge();
    CExcelBridge(const CExcelBridge&) = delete;
    CExcelBridge& operator=(const CExcelBridge&) = delete;

    // Makes the reader the workbook needs; false when this build has none.
    bool Start(const ByteInput& workbook);
    WorkbookStatus OpenWorkbook(const ByteInput& workbook);
    // The open workbook's sheet names, GBK, in workbook order.
    TextList SheetNames() const;
    // Picks the sheet called `gbkName`, letter case aside; false when there is none.
    bool SelectSheet(const Text& gbkName);
    // The used range of the selected sheet.
    WorkbookStatus ReadUsedRange(CellTable& table);
    // The selected sheet's value cells, handed over as they are read.
    WorkbookStatus StreamCells(SheetCellSink& sink);
    void ReleaseSheet();
    void CloseWorkbook();
    void Quit();

private:
    WorkbookReaders m_readers;
    std::unique_ptr<SheetReader> m_source;
    bool m_open = false;
    std::optional<size_t> m_sheet;
};

}  // namespace tolvane
