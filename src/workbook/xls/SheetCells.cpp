#include "workbook/xls/SheetCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "workbook/ReadProgress.h"
#include "workbook/xls/BiffText.h"
#include "workbook/xls/ByteReader.h"

namespace tolvane::xls {

namespace {

using Kind = CellValue::Kind;

constexpr double kDays1904To1900 = 1462;

const char* ErrorText(uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";  // 0x2A, and codes of later Excel versions
    }
}

// Collects the cells of one sheet and turns raw record values into CellValues.
class SheetBuilder {
public:
    SheetBuilder(const WorkbookGlobals& globals, SheetCellSink& sink, size_t maxCells)
        : m_globals(globals), m_sink(sink), m_maxCells(maxCells), m_decoder(globals.codePage)
    {
    }

    bool Add(uint16_t row, uint16_t col, CellValue value) { return Hand(row, col, value); }

    // Numbers and shared strings, the cells of almost every sheet, go through
    // one value whose text keeps its room from cell to cell.
    bool AddNumber(uint16_t row, uint16_t col, uint16_t xf, double number)
    {
        SetNumber(m_value, xf, number);
        return Hand(row, col, m_value);
    }

    // A text came in a code page that cannot be read.
    bool Undecodable() const { return m_decoder.Undecodable(); }

    bool AddText(uint16_t row, uint16_t col, std::string_view text)
    {
        m_value.kind = Kind::Text;
        m_value.text.assign(text);
        m_value.number = 0;
        return Hand(row, col, m_value);
    }

    CellValue Number(uint16_t xf, double number) const
    {
        CellValue value;
        SetNumber(value, xf, number);
        return value;
    }

    static CellValue Boolean(bool on)
    {
        CellValue value;
        value.kind = Kind::Boolean;
        value.number = on ? 1 : 0;
        return value;
    }

    static CellValue Error(uint8_t code)
    {
        CellValue value;
        value.kind = Kind::Error;
        value.text = ErrorText(code);
        return value;
    }

    static CellValue Text(std::string text)
    {
        CellValue value;
        value.kind = Kind::Text;
        value.text = std::move(text);
        return value;
    }

    // The 8-bit text of an Excel 2 LABEL: the workbook's code page in Excel 95,
    // Latin-1 in later files, whose code page is UTF-16.
    std::string OldText(std::span<const uint8_t> bytes)
    {
        if (m_globals.biff == Biff::V5)
            return m_decoder.ToUtf8(bytes);
        m_units.assign(bytes.begin(), bytes.end());
        std::string out;
        AppendUtf16AsUtf8(m_units, out);
        return out;
    }

    // A text stored in a cell record or a STRING record: a 16-bit count, then
    // 8-bit code-page bytes (Excel 95) or an option byte and characters.
    std::optional<std::string> InlineText(std::span<const std::span<const uint8_t>> pieces, size_t skip)
    {
        ContinuedReader reader(pieces);
        reader.Skip(skip);
        uint16_t count = reader.U16();
        if (m_globals.biff == Biff::V5) {
            m_bytes.resize(count);
            for (auto& byte : m_bytes)
                byte = reader.U8();
            if (!reader.ok())
                return std::nullopt;
            return m_decoder.ToUtf8(m_bytes);
        }
        // Some writers leave the option byte out of an empty text.
        if (count == 0 && reader.ok() && reader.AtEnd())
            return std::string();
        uint8_t options = reader.U8();
        m_units.clear();
        reader.Chars(count, (options & kStringWide) != 0, m_units);
        if (!reader.ok())
            return std::nullopt;
        std::string out;
        AppendUtf16AsUtf8(m_units, out);
        return out;
    }

private:
    bool Hand(uint16_t row, uint16_t col, CellValue& value)
    {
        m_textBytes += value.text.size();
        // A cancelled load ends here like a full sheet and is thrown away whole.
        if (m_cellCount >= m_maxCells || m_textBytes > kMaxSheetTextBytes || !NoteRowRead(uint64_t {row} + 1))
            return false;
        ++m_cellCount;
        return m_sink.OnCell(uint32_t {row} + 1, uint32_t {col} + 1, value);
    }

    void SetNumber(CellValue& value, uint16_t xf, double number) const
    {
        value.text.clear();
        if (!std::isfinite(number)) {  // never written by Excel; keep it out of arithmetic
            value.kind = Kind::Error;
            value.text = "#NUM!";
            value.number = 0;
        } else if (const FormatKind format =
                       xf < m_globals.xfKinds.size() ? m_globals.xfKinds[xf] : FormatKind::Number;
                   format == FormatKind::Date) {
            value.kind = Kind::Date;
            value.number = m_globals.date1904 ? number + kDays1904To1900 : number;
        } else if (format == FormatKind::Duration) {
            value.kind = Kind::Duration;  // a span of days: the date system does not move it
            value.number = number;
        } else {
            value.kind = Kind::Number;
            value.number = number;
        }
    }

    const WorkbookGlobals& m_globals;
    SheetCellSink& m_sink;
    size_t m_cellCount = 0;
    size_t m_maxCells;
    uint64_t m_textBytes = 0;  // of every cell so far
    CodePageDecoder m_decoder;
    std::vector<uint8_t> m_bytes;
    std::u16string m_units;
    CellValue m_value;
};

class CellCollector final : public SheetCellSink {
public:
    explicit CellCollector(std::vector<SheetCell>& cells) : m_cells(cells) { }

    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        m_cells.push_back(SheetCell {row, col, std::move(value)});
        return true;
    }

private:
    std::vector<SheetCell>& m_cells;
};

bool CellLess(const SheetCell& a, const SheetCell& b)
{
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

// Records normally come row by row already; a writer may still interleave
// them, and a damaged file may name one cell twice (the later record wins).
void PutInRowMajorOrder(std::vector<SheetCell>& cells)
{
    if (!std::is_sorted(cells.begin(), cells.end(), CellLess))
        std::stable_sort(cells.begin(), cells.end(), CellLess);
    size_t kept = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        bool sameAsNext =
            i + 1 < cells.size() && cells[i].row == cells[i + 1].row && cells[i].col == cells[i + 1].col;
        if (!sameAsNext) {
            if (kept != i)
                cells[kept] = std::move(cells[i]);
            ++kept;
        }
    }
    cells.resize(kept);
}

constexpr size_t kCellHeaderBytes = 6;  // row, column, format index

constexpr uint16_t kNoFormat = 0xFFFF;  // beyond every XF table: a plain number

// The rows with a value that `bytes` of records can hold, which a sheet's
// claim of its rows, a hint for reserving room, may not pass: a cell record
// numbers its row in 16 bits and takes 12 bytes at least (a BOOLERR).
uint64_t MostRowsIn(size_t bytes)
{
    constexpr uint64_t kRowsOfASheet = 65536;
    constexpr uint64_t kLeastCellRecordBytes = 12;
    return std::min<uint64_t>(kRowsOfASheet, bytes / kLeastCellRecordBytes);
}

}  // namespace

double DecodeRk(uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = static_cast<int32_t>(rk) >> 2;
    } else {
        uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

WorkbookStatus ReadSheetCells(std::span<const uint8_t> stream, size_t offset, const WorkbookGlobals& globals,
    std::vector<SheetCell>& cells, size_t maxCells)
{
    cells.clear();
    CellCollector collector(cells);
    const WorkbookStatus status = StreamSheetCells(stream, offset, globals, collector, maxCells);
    if (status == WorkbookStatus::Ok)
        PutInRowMajorOrder(cells);
    return status;
}

WorkbookStatus StreamSheetCells(std::span<const uint8_t> stream, size_t offset,
    const WorkbookGlobals& globals, SheetCellSink& sink, size_t maxCells)
{
    if (offset > stream.size())
        return WorkbookStatus::Damaged;
    RecordCursor cursor(stream, offset);
    Record record;
    if (!cursor.Next(record) || record.type != rec::kBof)
        return WorkbookStatus::Damaged;
    ByteReader bof(record.body);
    bof.U16();
    // A worksheet, or a chart that holds its own data (the globals list no other kind).
    if (bof.U16() == kBofGlobals || !bof.ok())
        return WorkbookStatus::Damaged;

    SheetBuilder builder(globals, sink, maxCells);
    std::vector<std::span<const uint8_t>> pieces;
    int depth = 1;  // embedded charts bring their own BOF..EOF inside the sheet
    // A formula whose text result is in the STRING record that follows it.
    struct PendingText {
        bool pending = false;
        uint16_t row = 0, col = 0;
    } formulaText;
    bool added = true;

    while (depth > 0 && cursor.NextWithContinues(record, pieces)) {
        if (record.type == rec::kBof) {
            ++depth;
            continue;
        }
        if (record.type == rec::kEof) {
            --depth;
            continue;
        }
        if (depth > 1)
            continue;

        // A text result always comes in the STRING record right after its
        // formula (past shared-formula and array records); another cell first
        // means the value is lost, and a row would vanish unseen.
        if (formulaText.pending && IsCellRecord(record.type))
            return WorkbookStatus::Damaged;

        if (record.type == rec::kDimensions) {
            // The first row and one past the last: 32-bit in Excel 97 and later, 16-bit before.
            ByteReader extent(record.body);
            uint64_t pastLast = 0;
            if (globals.biff == Biff::V8) {
                extent.U32();
                pastLast = extent.U32();
            } else {
                extent.U16();
                pastLast = extent.U16();
            }
            if (extent.ok())
                sink.OnRowCountHint(std::min(pastLast, MostRowsIn(stream.size() - offset)));
            continue;
        }

        ByteReader body(record.body);
        uint16_t row = body.U16();
        uint16_t col = body.U16();
        uint16_t xf = body.U16();
        switch (record.type) {
        case rec::kNumber: {
            double number = body.F64();
            if (!body.ok())
                return WorkbookStatus::Damaged;
            added = builder.AddNumber(row, col, xf, number);
            break;
        }
        case rec::kRk: {
            uint32_t rk = body.U32();
            if (!body.ok())
                return WorkbookStatus::Damaged;
            added = builder.AddNumber(row, col, xf, DecodeRk(rk));
            break;
        }
        case rec::kMulRk: {
            // row, first column, then (format, RK) pairs, then the last column
            ByteReader cellsBody(record.body);
            cellsBody.U16();
            cellsBody.U16();
            if (!cellsBody.ok() || record.body.size() < 6 || (record.body.size() - 6) % 6 != 0)
                return WorkbookStatus::Damaged;
            size_t count = (record.body.size() - 6) / 6;
            for (size_t i = 0; i < count && added; ++i) {
                uint16_t cellXf = cellsBody.U16();
                uint32_t rk = cellsBody.U32();
                if (col + i > 0xFFFF)
                    return WorkbookStatus::Damaged;
                added = builder.AddNumber(row, static_cast<uint16_t>(col + i), cellXf, DecodeRk(rk));
            }
            break;
        }
        case rec::kBoolErr: {
            uint8_t value = body.U8();
            uint8_t isError = body.U8();
            if (!body.ok())
                return WorkbookStatus::Damaged;
            added = builder.Add(
                row, col, isError ? SheetBuilder::Error(value) : SheetBuilder::Boolean(value != 0));
            break;
        }
        case rec::kLabelSst: {
            uint32_t index = body.U32();
            if (!body.ok() || index >= globals.strings.size())
                return WorkbookStatus::Damaged;
            if (!globals.strings[index].empty())
                added = builder.AddText(row, col, globals.strings[index]);
            break;
        }
        case rec::kLabel:
        case rec::kRString: {
            // Formatting runs after the text of an RSTRING are not needed.
            std::span<const std::span<const uint8_t>> bodyOnly(pieces.data(), 1);
            std::optional<std::string> text = builder.InlineText(bodyOnly, kCellHeaderBytes);
            if (!body.ok() || !text)
                return WorkbookStatus::Damaged;
            if (!text->empty())
                added = builder.Add(row, col, SheetBuilder::Text(std::move(*text)));
            break;
        }
        case rec::kFormula:
        case rec::kFormulaBiff3:
        case rec::kFormulaBiff4: {
            std::span<const uint8_t> result = body.Bytes(8);
            if (!body.ok())
                return WorkbookStatus::Damaged;
            if (result[6] == 0xFF && result[7] == 0xFF) {
                switch (result[0]) {
                case 0:
                    formulaText = {true, row, col};
                    break;
                case 1:
                    added = builder.Add(row, col, SheetBuilder::Boolean(result[2] != 0));
                    break;
                case 2:
                    added = builder.Add(row, col, SheetBuilder::Error(result[2]));
                    break;
                case 3:
                    break;  // an empty text
                default:
                    return WorkbookStatus::Damaged;  // a result this reader cannot tell
                }
            } else {
                ByteReader number(result);
                added = builder.AddNumber(row, col, xf, number.F64());
            }
            if (!added)
                return WorkbookStatus::TooLarge;
            continue;  // keep the pending text result for the STRING record
        }
        case rec::kString: {
            if (!formulaText.pending)
                break;
            std::optional<std::string> text = builder.InlineText(pieces, 0);
            if (!text)
                return WorkbookStatus::Damaged;
            if (!text->empty())
                added = builder.Add(formulaText.row, formulaText.col, SheetBuilder::Text(std::move(*text)));
            break;
        }
        case rec::kIntegerBiff2:
        case rec::kNumberBiff2:
        case rec::kLabelBiff2:
        case rec::kBoolErrBiff2: {
            // Excel 2 layout, still written for the data of charts: three
            // attribute bytes where later records have the format index. Their
            // formats are not in the XF table, so numbers read as plain numbers.
            ByteReader old(record.body);
            row = old.U16();
            col = old.U16();
            old.Bytes(3);
            CellValue value;
            if (record.type == rec::kIntegerBiff2) {
                value = builder.Number(kNoFormat, old.U16());
            } else if (record.type == rec::kNumberBiff2) {
                value = builder.Number(kNoFormat, old.F64());
            } else if (record.type == rec::kLabelBiff2) {
                const size_t count = old.U8();
                value = SheetBuilder::Text(builder.OldText(old.Bytes(count)));
            } else {
                const uint8_t flag = old.U8();
                value = old.U8() ? SheetBuilder::Error(flag) : SheetBuilder::Boolean(flag != 0);
            }
            if (!old.ok())
                return WorkbookStatus::Damaged;
            if (value.kind != Kind::Text || !value.text.empty())
                added = builder.Add(row, col, std::move(value));
            break;
        }
        default:
            continue;  // records between a formula and its STRING (shared formulas, arrays) keep it pending
        }
        if (!added)
            return WorkbookStatus::TooLarge;
        formulaText = {};
    }
    if (cursor.damaged() || depth != 0 || formulaText.pending)
        return WorkbookStatus::Damaged;
    // Its cells are handed already, yet the status throws them away.
    return builder.Undecodable() ? WorkbookStatus::UnknownCodePage : WorkbookStatus::Ok;
}

}  // namespace tolvane::xls
