#include "payroll/xls/XlsSource.h"

#include "payroll/xls/CompoundFile.h"
#include "payroll/xls/FilePass.h"
#include "payroll/xls/SheetCells.h"
#include "payroll/xls/WorkbookGlobals.h"

namespace tolvane {

// The whole workbook stream stays in memory after Open, so the file is
// closed at once and every sheet is read from the copy.
struct XlsSource::State {
    std::vector<uint8_t> stream;
    xls::WorkbookGlobals globals;
    bool open = false;
};

XlsSource::XlsSource() : m_state(std::make_unique<State>()) { }
XlsSource::~XlsSource() = default;

WorkbookStatus XlsSource::Open(const ByteInput& workbook)
{
    *m_state = State {};
    xls::Biff biff = xls::Biff::V8;
    bool decrypted = false;
    WorkbookStatus status = xls::ReadWorkbookStream(workbook, m_state->stream, biff);
    if (status == WorkbookStatus::Ok)
        status = xls::DecryptWorkbookStream(m_state->stream, decrypted);
    if (status == WorkbookStatus::Ok)
        status = xls::ReadWorkbookGlobals(m_state->stream, biff, m_state->globals, decrypted);
    if (status != WorkbookStatus::Ok) {
        *m_state = State {};
        return status;
    }
    m_state->open = true;
    return WorkbookStatus::Ok;
}

std::vector<std::string> XlsSource::SheetNames() const
{
    std::vector<std::string> names;
    for (const auto& sheet : m_state->globals.sheets)
        names.push_back(sheet.name);
    return names;
}

WorkbookStatus XlsSource::ReadSheet(size_t index, std::vector<SheetCell>& cells)
{
    cells.clear();
    // Nothing open, or no such sheet: there is nothing that could be opened.
    if (!m_state->open || index >= m_state->globals.sheets.size())
        return WorkbookStatus::CannotOpen;
    WorkbookStatus status =
        xls::ReadSheetCells(m_state->stream, m_state->globals.sheets[index].offset, m_state->globals, cells);
    if (status != WorkbookStatus::Ok)
        cells.clear();
    return status;
}

std::unique_ptr<SheetSource> MakeXlsSource()
{
    return std::make_unique<XlsSource>();
}

}  // namespace tolvane
