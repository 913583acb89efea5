#include "workbook/SheetReader.h"
#include "workbook/xls/CompoundFile.h"
#include "workbook/xls/FilePass.h"
#include "workbook/xls/SheetCells.h"
#include "workbook/xls/WorkbookGlobals.h"

namespace tolvane {

namespace {

// Reads .xls workbooks (BIFF8, and BIFF5 from the Excel 95 era) from their
// compound-file container. The whole workbook stream stays in memory after
// Open, so the file is closed at once and every sheet is read from the copy.
class XlsReader final : public SheetReader {
public:
    WorkbookStatus Open(const ByteInput& workbook) override
    {
        m_state = State {};
        xls::Biff biff = xls::Biff::V8;
        bool decrypted = false;
        WorkbookStatus status = xls::ReadWorkbookStream(workbook, m_state.stream, biff);
        if (status == WorkbookStatus::Ok)
            status = xls::DecryptWorkbookStream(m_state.stream, decrypted);
        if (status == WorkbookStatus::Ok)
            status = xls::ReadWorkbookGlobals(m_state.stream, biff, m_state.globals, decrypted);
        if (status != WorkbookStatus::Ok) {
            m_state = State {};
            return status;
        }
        m_state.open = true;
        return WorkbookStatus::Ok;
    }

    std::vector<std::string> SheetNames() const override
    {
        std::vector<std::string> names;
        for (const auto& sheet : m_state.globals.sheets)
            names.push_back(sheet.name);
        return names;
    }

    WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) override
    {
        cells.clear();
        // Nothing open, or no such sheet: there is nothing that could be opened.
        if (!m_state.open || index >= m_state.globals.sheets.size())
            return WorkbookStatus::CannotOpen;
        WorkbookStatus status =
            xls::ReadSheetCells(m_state.stream, m_state.globals.sheets[index].offset, m_state.globals, cells);
        if (status != WorkbookStatus::Ok)
            cells.clear();
        return status;
    }

    WorkbookStatus StreamSheet(size_t index, SheetCellSink& sink) override
    {
        if (!m_state.open || index >= m_state.globals.sheets.size())
            return WorkbookStatus::CannotOpen;
        return xls::StreamSheetCells(
            m_state.stream, m_state.globals.sheets[index].offset, m_state.globals, sink);
    }

private:
    struct State {
        ReadBuffer stream;
        xls::WorkbookGlobals globals;
        bool open = false;
    };
    State m_state;
};

}  // namespace

std::unique_ptr<SheetReader> MakeXlsReader()
{
    return std::make_unique<XlsReader>();
}

}  // namespace tolvane
