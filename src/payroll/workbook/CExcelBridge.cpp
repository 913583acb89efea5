#include "payroll/workbook/CExcelBridge.h"

#include "payroll/workbook/SheetNameMatch.h"
#include "text/GbkConvert.h"
#include "text/TextUtils.h"
#include "workbook/WorkbookKind.h"

namespace tolvane {

WorkbookReaders WorkbookReaders::Installed()
{
    WorkbookReaders readers;
    readers.makeXlsx = MakeXlsxReader;
    readers.makeXls = MakeXlsReader;
    return readers;
}

CExcelBridge::CExcelBridge(WorkbookReaders readers) : m_readers(std::move(readers)) { }

CExcelBridge::~CExcelBridge()
{
    Quit();
}

bool CExcelBridge::Start(const ByteInput& workbook)
{
    // The path is UTF-8; the name split reads GBK, where a UTF-8 byte could hide the ".".
    const Text extension = SplitFileName(Utf8ToGbk(workbook.Name())).extension;
    const auto& make = DetectWorkbookKind(workbook, extension) == WorkbookKind::Xlsx ? m_readers.makeXlsx
                                                                                     : m_readers.makeXls;
    m_source = make ? make() : nullptr;
    return m_source != nullptr;
}

WorkbookStatus CExcelBridge::OpenWorkbook(const ByteInput& workbook)
{
    if (!m_source)
        return WorkbookStatus::CannotOpen;
    const WorkbookStatus status = m_source->Open(workbook);
    m_open = status == WorkbookStatus::Ok;
    return status;
}

TextList CExcelBridge::SheetNames() const
{
    TextList names;
    if (m_open)
        for (const std::string& name : m_source->SheetNames())
            names.push_back(Utf8ToGbk(name));
    return names;
}

bool CExcelBridge::SelectSheet(const Text& gbkName)
{
    m_sheet = m_open ? FindSheet(m_source->SheetNames(), gbkName) : std::nullopt;
    return m_sheet.has_value();
}

WorkbookStatus CExcelBridge::ReadUsedRange(CellTable& table)
{
    table = CellTable();
    if (!m_sheet)
        return WorkbookStatus::CannotOpen;
    std::vector<SheetCell> cells;
    const WorkbookStatus status = m_source->ReadSheet(*m_sheet, cells);
    if (status == WorkbookStatus::Ok)
        table = CellTable::FromSheetCells(std::move(cells));
    return status;
}

WorkbookStatus CExcelBridge::StreamCells(SheetCellSink& sink)
{
    return m_sheet ? m_source->StreamSheet(*m_sheet, sink) : WorkbookStatus::CannotOpen;
}

void CExcelBridge::ReleaseSheet()
{
    m_sheet.reset();
}

void CExcelBridge::CloseWorkbook()
{
    ReleaseSheet();
    m_open = false;
}

void CExcelBridge::Quit()
{
    CloseWorkbook();
    m_source.reset();
}

}  // namespace tolvane
