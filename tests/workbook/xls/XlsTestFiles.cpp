#include "XlsTestFiles.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <stdexcept>

#include "support/CompoundTestFile.h"

namespace tolvane::test {

Body& Body::F64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(static_cast<uint32_t>(bits));
    return U32(static_cast<uint32_t>(bits >> 32));
}

Body& Body::Wide(std::u16string_view text)
{
    for (char16_t c : text)
        U16(c);
    return *this;
}

Bytes Serialize(const std::vector<Rec>& records)
{
    Body out;
    for (const Rec& r : records)
        out.U16(r.type).U16(static_cast<uint16_t>(r.body.size())).Raw(r.body);
    return out;
}

Rec Number(uint16_t row, uint16_t col, double value, uint16_t xf)
{
    return {0x0203, Body().U16(row).U16(col).U16(xf).F64(value)};
}

Rec FormulaSpecial(uint16_t row, uint16_t col, uint8_t kind, uint8_t value)
{
    return {0x0006,
        Body().U16(row).U16(col).U16(0).U8(kind).U8(0).U8(value).U8(0).U16(0).U16(0xFFFF).U16(0).U32(0).U16(
            0)};
}

Rec FormulaNumber(uint16_t row, uint16_t col, double value, uint16_t xf)
{
    return {0x0006, Body().U16(row).U16(col).U16(xf).F64(value).U16(0).U32(0).U16(0)};
}

Rec LabelWide(uint16_t row, uint16_t col, std::u16string_view text)
{
    return {0x0204, Body().U16(row).U16(col).U16(0).U16(static_cast<uint16_t>(text.size())).U8(1).Wide(text)};
}

Rec LabelSst(uint16_t row, uint16_t col, uint32_t index)
{
    return {0x00FD, Body().U16(row).U16(col).U16(0).U32(index)};
}

Rec Dimensions(uint32_t pastLastRow, uint16_t pastLastColumn)
{
    return {0x0200, Body().U32(0).U32(pastLastRow).U16(0).U16(pastLastColumn).U16(0)};
}

Bytes SharedString(std::string_view bytes)
{
    return Body().U16(static_cast<uint16_t>(bytes.size())).U8(0).Raw(bytes);
}

Bytes SharedString(std::u16string_view text)
{
    return Body().U16(static_cast<uint16_t>(text.size())).U8(1).Wide(text);
}

std::vector<Rec> SharedStringTable(uint32_t references, const std::vector<Bytes>& strings)
{
    constexpr size_t kMostBodyBytes = 8224;
    std::vector<Rec> records {{0x00FC, Body().U32(references).U32(static_cast<uint32_t>(strings.size()))}};
    for (const Bytes& text : strings) {
        if (records.back().body.size() + text.size() > kMostBodyBytes)
            records.push_back({0x003C, {}});
        Bytes& body = records.back().body;
        body.insert(body.end(), text.begin(), text.end());
    }
    return records;
}

Bytes SheetName(std::u16string_view name)
{
    return Body().U8(static_cast<uint8_t>(name.size())).U8(1).Wide(name);
}

Bytes SheetName8(std::string_view name)
{
    return Body().U8(static_cast<uint8_t>(name.size())).U8(0).Raw(name);
}

Bytes SheetName5(std::string_view bytes)
{
    return Body().U8(static_cast<uint8_t>(bytes.size())).Raw(bytes);
}

Bytes WorkbookStream(const std::vector<Rec>& globals, const std::vector<SheetSpec>& sheets, bool biff5)
{
    uint16_t version = biff5 ? 0x0500 : 0x0600;
    auto bof = [&](uint16_t kind) { return Rec {0x0809, Body().U16(version).U16(kind).U32(0).U32(0)}; };
    auto buildGlobals = [&](const std::vector<uint32_t>& offsets) {
        std::vector<Rec> records {bof(0x0005)};
        records.insert(records.end(), globals.begin(), globals.end());
        for (size_t i = 0; i < sheets.size(); ++i)
            records.push_back(
                {0x0085, Body().U32(offsets[i]).U8(0).U8(sheets[i].kind).Raw(sheets[i].nameField)});
        records.push_back({0x000A, {}});
        return Serialize(records);
    };
    std::vector<uint32_t> offsets(sheets.size(), 0);
    Bytes stream = buildGlobals(offsets);
    Bytes bodies;
    for (size_t i = 0; i < sheets.size(); ++i) {
        offsets[i] = static_cast<uint32_t>(stream.size() + bodies.size());
        std::vector<Rec> records {bof(0x0010)};
        records.insert(records.end(), sheets[i].records.begin(), sheets[i].records.end());
        records.push_back({0x000A, {}});
        Bytes sheet = Serialize(records);
        bodies.insert(bodies.end(), sheet.begin(), sheet.end());
    }
    stream = buildGlobals(offsets);
    stream.insert(stream.end(), bodies.begin(), bodies.end());
    return stream;
}

void WriteCompoundFile(const std::string& path, const char* streamName, const Bytes& stream, bool asStorage)
{
    CompoundTestFile file;
    file.children = {
        {streamName, asStorage ? std::string() : std::string(stream.begin(), stream.end()), asStorage}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << file.Build();
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

ReadResult ReadWorkbook(const ByteInput& input)
{
    ReadResult result;
    const std::unique_ptr<SheetReader> source = MakeXlsReader();
    result.status = source->Open(input);
    if (result.status != WorkbookStatus::Ok)
        return result;
    result.names = source->SheetNames();
    for (size_t i = 0; i < result.names.size(); ++i) {
        result.sheets.emplace_back();
        result.status = source->ReadSheet(i, result.sheets.back());
        if (result.status != WorkbookStatus::Ok)
            break;
    }
    return result;
}

namespace {
SheetCell MakeCell(uint32_t row, uint32_t col, CellValue::Kind kind, std::string text, double number)
{
    SheetCell cell {row, col, {}};
    cell.value.kind = kind;
    cell.value.text = std::move(text);
    cell.value.number = number;
    return cell;
}
}  // namespace

SheetCell TextCell(uint32_t row, uint32_t col, std::string text)
{
    return MakeCell(row, col, CellValue::Kind::Text, std::move(text), 0);
}
SheetCell NumberCell(uint32_t row, uint32_t col, double number)
{
    return MakeCell(row, col, CellValue::Kind::Number, "", number);
}
SheetCell DateCell(uint32_t row, uint32_t col, double serial)
{
    return MakeCell(row, col, CellValue::Kind::Date, "", serial);
}
SheetCell DurationCell(uint32_t row, uint32_t col, double days)
{
    return MakeCell(row, col, CellValue::Kind::Duration, "", days);
}
SheetCell BoolCell(uint32_t row, uint32_t col, bool on)
{
    return MakeCell(row, col, CellValue::Kind::Boolean, "", on ? 1 : 0);
}
SheetCell ErrorCell(uint32_t row, uint32_t col, std::string text)
{
    return MakeCell(row, col, CellValue::Kind::Error, std::move(text), 0);
}

}  // namespace tolvane::test

namespace tolvane {

bool operator==(const CellValue& a, const CellValue& b)
{
    return a.kind == b.kind && a.text == b.text && a.number == b.number;
}

bool operator==(const SheetCell& a, const SheetCell& b)
{
    return a.row == b.row && a.col == b.col && a.value == b.value;
}

std::ostream& operator<<(std::ostream& os, const SheetCell& cell)
{
    static const char* const kKinds[] = {"Empty", "Text", "Number", "Boolean", "Error", "Date", "Duration"};
    os << "(" << cell.row << "," << cell.col << ") " << kKinds[static_cast<int>(cell.value.kind)];
    if (!cell.value.text.empty())
        os << " \"" << cell.value.text << "\"";
    else
        os << " " << cell.value.number;
    return os;
}

}  // namespace tolvane
