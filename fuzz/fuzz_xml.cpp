#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/SheetPart.h"
#include "workbook/xlsx/XmlPart.h"

namespace {

// Every event in one string, text runs joined (the readers join them too),
// failing at the element event numbered `failAt` as a reader would.
class Recorder final : public tolvane::XmlHandler {
public:
    explicit Recorder(size_t failAt) : m_failAt(failAt) { }

    void OnStart(std::string_view name, const char** attributes) override
    {
        m_events += "\n<";
        m_events += name;
        for (const char** at = attributes; at[0]; at += 2) {
            m_events += ' ';
            m_events += at[0];
            m_events += "=\"";
            m_events += at[1];
            m_events += '"';
        }
        Count();
    }
    void OnEnd(std::string_view name) override
    {
        m_events += "\n</";
        m_events += name;
        Count();
    }
    void OnText(std::string_view text) override
    {
        if (!m_inText)
            m_events += "\n#";
        m_inText = true;
        m_events += text;
    }

    std::string m_events;

private:
    void Count()
    {
        m_inText = false;
        if (++m_count == m_failAt)
            Fail(tolvane::WorkbookStatus::Damaged);
    }
    size_t m_failAt;
    size_t m_count = 0;
    bool m_inText = false;
};

// The cells as they came, refusing the one numbered `refuseAt`.
class Cells final : public tolvane::SheetCellSink {
public:
    explicit Cells(size_t refuseAt) : m_refuseAt(refuseAt) { }

    bool OnCell(uint32_t row, uint32_t col, tolvane::CellValue& value) override
    {
        m_cells.push_back({row, col, value.kind, value.text, value.number});
        return m_cells.size() != m_refuseAt;
    }

    struct Cell {
        uint32_t row, col;
        tolvane::CellValue::Kind kind;
        std::string text;
        double number;
        bool operator==(const Cell& other) const
        {
            return row == other.row && col == other.col && kind == other.kind && text == other.text &&
                std::memcmp(&number, &other.number, sizeof number) == 0;
        }
    };
    std::vector<Cell> m_cells;

private:
    size_t m_refuseAt;
};

void Require(bool same)
{
    if (!same)
        std::abort();
}

}  // namespace

// The scanner on its own: the first byte picks the piece size the XML arrives
// in and where a reader fails, the rest is a string table and a sheet
// separated by "\n====\n" (or one part for both). The same bytes read twice,
// or whole against in pieces, give the same events, strings, cells and
// status; that status is one a part can have.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const size_t piece = control & 0x80 ? size_t(1) << 20 : size_t(1 + (control & 0x1F));
    const size_t failAt = control & 0x40 ? size_t(1 + (control & 0x1F)) : 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = text.find("\n====\n");
    const std::string_view strings = text.substr(0, split);
    const std::string_view sheet = split == std::string_view::npos ? text : text.substr(split + 6);
    constexpr size_t kWhole = size_t(1) << 30;

    for (const std::string_view xml : {strings, sheet}) {
        Recorder inPieces(failAt), again(failAt), whole(failAt);
        const tolvane::WorkbookStatus status = tolvane::ParseXmlText(xml, inPieces, piece);
        Require(status == tolvane::WorkbookStatus::Ok || status == tolvane::WorkbookStatus::Damaged ||
            status == tolvane::WorkbookStatus::TooLarge);
        // Input this short never reaches the bounds on a token.
        Require(status != tolvane::WorkbookStatus::TooLarge);
        Require(tolvane::ParseXmlText(xml, again, piece) == status && again.m_events == inPieces.m_events);
        Require(tolvane::ParseXmlText(xml, whole, kWhole) == status && whole.m_events == inPieces.m_events);
    }

    tolvane::SharedStrings table, wholeTable;
    const tolvane::WorkbookStatus tableStatus = tolvane::ReadSharedStringsXml(strings, table, piece);
    Require(tolvane::ReadSharedStringsXml(strings, wholeTable, kWhole) == tableStatus);
    Require(wholeTable.Count() == table.Count());
    for (size_t i = 0; i < table.Count(); ++i)
        Require(wholeTable.At(i) == table.At(i));

    const tolvane::CellStyles styles;
    const tolvane::SheetContext context {table, styles, (control & 0x20) != 0};
    Cells cells(failAt), wholeCells(failAt);
    Require(tolvane::StreamSheetXml(sheet, context, cells, piece) ==
        tolvane::StreamSheetXml(sheet, context, wholeCells, kWhole));
    Require(cells.m_cells == wholeCells.m_cells);
    return 0;
}
