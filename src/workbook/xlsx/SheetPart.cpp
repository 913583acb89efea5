#include "workbook/xlsx/SheetPart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "workbook/ReadProgress.h"
#include "workbook/xlsx/CellReference.h"
#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/DateFormats.h"
#include "workbook/xlsx/EscapedText.h"
#include "workbook/xlsx/RichText.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

namespace {

using Kind = CellValue::Kind;

std::string_view TrimXmlSpace(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename T> bool ParseWhole(std::string_view text, T& value)
{
    text = TrimXmlSpace(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The t attribute of a cell; none means a number.
enum class Type {
    Number,
    Shared,
    InlineString,
    FormulaText,
    Error,
    Boolean,
    Date,
    Unknown
};

Type TypeNamed(const char* name)
{
    if (!name)
        return Type::Number;
    const std::string_view type(name);
    if (type == "n")
        return Type::Number;
    if (type == "s")
        return Type::Shared;
    if (type == "inlineStr")
        return Type::InlineString;
    if (type == "str")
        return Type::FormulaText;
    if (type == "e")
        return Type::Error;
    if (type == "b")
        return Type::Boolean;
    if (type == "d")
        return Type::Date;
    return Type::Unknown;
}

class SheetHandler final : public XmlHandler {
public:
    SheetHandler(const SheetContext& context, SheetCellSink& sink) : m_context(context), m_sink(sink) { }

    void OnStart(std::string_view name, const char** attributes) override
    {
        if (m_inCell)
            return StartInCell(name);
        if (IsName(name, "c") && m_inSheetData) {
            StartCell(attributes);
        } else if (IsName(name, "row") && m_inSheetData) {
            StartRow(attributes);
        } else if (IsName(name, "sheetData")) {
            m_inSheetData = true;
        }
    }

    void OnEnd(std::string_view name) override
    {
        if (m_inCell) {
            if (IsName(name, "c"))
                return EndCell();
            if (IsName(name, "v"))
                m_inValue = false;
            else if (IsName(name, "is"))
                m_inInline = false;
            else if (m_inInline)
                m_inline.End(name);
        } else if (IsName(name, "sheetData")) {
            m_inSheetData = false;
        }
    }

    void OnText(std::string_view text) override
    {
        if (m_inValue)
            m_value += text;
        else if (m_inInline)
            m_inline.Characters(text);
    }

private:
    void StartRow(const char** attributes)
    {
        const char* number = FindAttribute(attributes, "r");
        if (number) {
            const auto row = ParseRowNumber(TrimXmlSpace(number));
            if (!row)
                return Fail(WorkbookStatus::Damaged);
            m_row = *row;
        } else if (m_row < kMaxSheetRow) {
            ++m_row;  // a row without a number follows the previous one
        } else {
            return Fail(WorkbookStatus::Damaged);
        }
        m_col = 0;
    }

    void StartCell(const char** attributes)
    {
        const char* reference = FindAttribute(attributes, "r");
        if (reference) {
            const auto position = ParseCellReference(TrimXmlSpace(reference));
            if (!position)
                return Fail(WorkbookStatus::Damaged);
            m_row = position->row;
            m_col = position->col;
        } else {
            // A cell without a reference follows the previous cell of its row.
            if (m_row == 0 || m_col >= kMaxSheetColumn)
                return Fail(WorkbookStatus::Damaged);
            ++m_col;
        }
        m_type = TypeNamed(FindAttribute(attributes, "t"));
        m_style = 0;
        if (const char* style = FindAttribute(attributes, "s"); style && !ParseWhole(style, m_style))
            m_style = 0;
        m_value.clear();
        m_inline.Clear();
        m_hasValue = false;
        m_hasInline = false;
        m_inCell = true;
    }

    void StartInCell(std::string_view name)
    {
        if (m_inInline) {
            m_inline.Start(name);
        } else if (IsName(name, "v")) {
            m_inValue = true;
            m_hasValue = true;
        } else if (IsName(name, "is")) {
            m_inInline = true;
            m_hasValue = true;
            m_hasInline = true;
        }
    }

    void EndCell()
    {
        m_inCell = m_inValue = m_inInline = false;
        // One value serves every cell, so its text keeps its room from cell to cell.
        CellValue& value = m_cellValue;
        value.kind = Kind::Empty;
        value.text.clear();
        value.number = 0;
        if (m_hasValue && !ToValue(value))
            return Fail(WorkbookStatus::Damaged);
        if (value.kind == Kind::Empty)
            return;
        m_textBytes += value.text.size();
        if (m_cellCount >= kMaxSheetCells || m_textBytes > kMaxSheetTextBytes)
            return Fail(WorkbookStatus::TooLarge);
        // A cancelled load is thrown away whole, so how it ends does not matter.
        if (!NoteRowRead(m_row))
            return Fail(WorkbookStatus::Damaged);
        ++m_cellCount;
        // The sink's refusal only has to stop the parse; the caller knows why.
        if (!m_sink.OnCell(m_row, m_col, value))
            Fail(WorkbookStatus::CannotOpen);
    }

    // Leaves `value` Empty for a cell that shows nothing.
    bool ToValue(CellValue& value)
    {
        // An inline text under another type and without a <v>: the text is the
        // cell's only value, and leaving it out would hide it.
        if (m_hasInline && m_type != Type::InlineString && TrimXmlSpace(m_value).empty())
            return SetText(value, m_inline.Decoded());
        switch (m_type) {
        case Type::Shared: {
            if (TrimXmlSpace(m_value).empty())  // <v/>: written by some exports for an empty cell
                return true;
            size_t index = 0;
            if (!ParseWhole(m_value, index) || index >= m_context.strings.Count())
                return false;
            return SetText(value, m_context.strings.At(index));
        }
        case Type::InlineString:
            return SetText(value, m_inline.Decoded());
        case Type::FormulaText:
            DecodeEscapedText(m_value);
            return SetText(value, m_value);
        case Type::Error:
            SetText(value, TrimXmlSpace(m_value));
            if (value.kind == Kind::Text)
                value.kind = Kind::Error;
            return true;
        case Type::Boolean: {
            const std::string_view flag = TrimXmlSpace(m_value);
            if (flag.empty())
                return true;
            if (flag != "0" && flag != "1" && flag != "true" && flag != "false")
                return false;
            value.kind = Kind::Boolean;
            value.number = flag == "1" || flag == "true" ? 1 : 0;
            return true;
        }
        case Type::Date: {
            if (TrimXmlSpace(m_value).empty())
                return true;
            const auto serial = IsoDateToSerial(TrimXmlSpace(m_value));
            if (!serial)
                return false;
            value.kind = Kind::Date;
            value.number = *serial;
            return true;
        }
        case Type::Number: {
            if (TrimXmlSpace(m_value).empty())
                return true;
            double number = 0;
            if (!ParseWhole(m_value, number) || !std::isfinite(number))
                return false;
            // A duration is a span of days, which the date system does not move.
            switch (m_context.styles.KindOf(m_style)) {
            case FormatKind::Number:
                value.kind = Kind::Number;
                break;
            case FormatKind::Date:
                value.kind = Kind::Date;
                if (m_context.date1904)
                    number += kDate1904Offset;
                break;
            case FormatKind::Duration:
                value.kind = Kind::Duration;
                break;
            }
            value.number = number;
            return true;
        }
        case Type::Unknown:
            break;
        }
        return false;
    }

    static bool SetText(CellValue& value, std::string_view text)
    {
        if (!text.empty()) {
            value.kind = Kind::Text;
            value.text.assign(text);
        }
        return true;
    }

    const SheetContext& m_context;
    SheetCellSink& m_sink;
    CellValue m_cellValue;
    size_t m_cellCount = 0;
    uint64_t m_textBytes = 0;  // of every cell so far
    bool m_inSheetData = false;
    uint32_t m_row = 0;
    uint32_t m_col = 0;

    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_hasValue = false;
    bool m_hasInline = false;
    Type m_type = Type::Number;
    uint32_t m_style = 0;
    std::string m_value;
    RichText m_inline;
};

// Keeps the cells of a part in row-major order. Writers keep them in order; a
// hand-made part may not, and a position written twice keeps its last value.
class CellCollector final : public SheetCellSink {
public:
    explicit CellCollector(std::vector<SheetCell>& cells) : m_cells(cells) { }

    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        if (!m_cells.empty()) {
            const SheetCell& last = m_cells.back();
            if (row < last.row || (row == last.row && col <= last.col))
                m_ordered = false;
        }
        m_cells.push_back({row, col, std::move(value)});
        return true;
    }

    void Finish()
    {
        if (m_ordered)
            return;
        const auto before = [](const SheetCell& a, const SheetCell& b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        };
        std::stable_sort(m_cells.begin(), m_cells.end(), before);
        std::vector<SheetCell> unique;
        unique.reserve(m_cells.size());
        for (SheetCell& cell : m_cells) {
            if (!unique.empty() && unique.back().row == cell.row && unique.back().col == cell.col)
                unique.back() = std::move(cell);
            else
                unique.push_back(std::move(cell));
        }
        m_cells = std::move(unique);
    }

private:
    std::vector<SheetCell>& m_cells;
    bool m_ordered = true;
};

}  // namespace

WorkbookStatus ReadSheetPart(const ZipPackage& package, const std::string& part, const SheetContext& context,
    std::vector<SheetCell>& cells)
{
    cells.clear();
    CellCollector collector(cells);
    SheetHandler handler(context, collector);
    const WorkbookStatus status = ParseXmlPart(package, part, handler);
    if (status != WorkbookStatus::Ok) {
        cells.clear();
        return status;
    }
    collector.Finish();
    return WorkbookStatus::Ok;
}

WorkbookStatus StreamSheetPart(
    const ZipPackage& package, const std::string& part, const SheetContext& context, SheetCellSink& sink)
{
    SheetHandler handler(context, sink);
    return ParseXmlPart(package, part, handler);
}

WorkbookStatus StreamSheetXml(
    std::string_view xml, const SheetContext& context, SheetCellSink& sink, size_t pieceBytes)
{
    SheetHandler handler(context, sink);
    return ParseXmlText(xml, handler, pieceBytes);
}

}  // namespace tolvane
