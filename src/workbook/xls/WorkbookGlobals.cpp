#include "workbook/xls/WorkbookGlobals.h"

#include <string>
#include <unordered_map>

#include "workbook/NumberFormats.h"
#include "workbook/xls/BiffText.h"
#include "workbook/xls/ByteReader.h"

namespace tolvane::xls {

namespace {

constexpr uint16_t kBiff5Version = 0x0500;
constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint8_t kWorksheetKind = 0;
constexpr uint8_t kChartKind = 2;

// A chart sheet normally draws from other sheets; one that carries its data
// itself holds cell records, and those are read like a worksheet's. Every
// look shares one `budget` of bytes, the stream's size: a forged stream of
// many entries pointing into one long substream cannot make the looks
// quadratic, and a real one, whose charts do not overlap, never runs out.
bool SubstreamHoldsCells(std::span<const uint8_t> stream, size_t offset, size_t& budget)
{
    RecordCursor cursor(stream, offset);
    Record record;
    int depth = 0;
    while (cursor.Next(record)) {
        const size_t cost = 4 + record.body.size();
        if (cost > budget)
            return false;
        budget -= cost;
        if (record.type == rec::kBof)
            ++depth;
        else if (record.type == rec::kEof && --depth <= 0)
            return false;
        else if (depth == 1 && IsCellRecord(record.type))
            return true;
    }
    return false;
}

// The code page only matters for the 8-bit texts of Excel 95, and those can
// come before its CODEPAGE record, so it is looked up first.
uint16_t FindCodePage(std::span<const uint8_t> stream)
{
    RecordCursor cursor(stream, 0);
    Record record;
    while (cursor.Next(record) && record.type != rec::kEof) {
        if (record.type == rec::kCodePage) {
            ByteReader body(record.body);
            uint16_t codePage = body.U16();
            if (body.ok())
                return codePage;
        }
    }
    return 1252;
}

// An 8-bit text (Excel 95) or a text with an option byte (Excel 97 on);
// `count` characters follow.
std::string ReadText(ByteReader& body, size_t count, Biff biff, CodePageDecoder& decoder)
{
    if (biff == Biff::V5)
        return decoder.ToUtf8(body.Bytes(count));
    uint8_t options = body.U8();
    std::span<const uint8_t> bytes = body.Bytes(count * ((options & kStringWide) ? 2 : 1));
    std::u16string units;
    if (options & kStringWide) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    } else {
        units.assign(bytes.begin(), bytes.end());
    }
    std::string out;
    AppendUtf16AsUtf8(units, out);
    return out;
}

}  // namespace

WorkbookStatus ReadWorkbookGlobals(
    std::span<const uint8_t> stream, Biff biffHint, WorkbookGlobals& out, bool decrypted)
{
    out = WorkbookGlobals {};
    RecordCursor cursor(stream, 0);
    Record record;
    if (!cursor.Next(record))
        return WorkbookStatus::Damaged;
    if (record.type == rec::kBofBiff2 || record.type == rec::kBofBiff3 || record.type == rec::kBofBiff4)
        return WorkbookStatus::TooOld;
    ByteReader bof(record.body);
    uint16_t version = bof.U16();
    uint16_t kind = bof.U16();
    if (record.type != rec::kBof || !bof.ok() || kind != kBofGlobals)
        return WorkbookStatus::Damaged;
    out.biff = version == kBiff8Version ? Biff::V8 : version == kBiff5Version ? Biff::V5 : biffHint;

    out.codePage = out.biff == Biff::V5 ? FindCodePage(stream) : 1200;
    CodePageDecoder decoder(out.codePage);
    std::unordered_map<uint16_t, FormatKind> customFormatKinds;
    std::vector<uint16_t> xfFormats;
    std::vector<std::span<const uint8_t>> pieces;
    size_t sheetEntries = 0;  // BOUNDSHEET records so far, of every kind
    size_t chartBudget = stream.size();
    bool ended = false;

    while (!ended && cursor.NextWithContinues(record, pieces)) {
        ByteReader body(record.body);
        switch (record.type) {
        case rec::kEof:
            ended = true;
            break;
        case rec::kFilePass:
            if (!decrypted)
                return WorkbookStatus::PasswordProtected;
            break;
        case rec::kDateMode:
            out.date1904 = body.U16() == 1;
            break;
        case rec::kFormat: {
            uint16_t index = body.U16();
            size_t count = out.biff == Biff::V8 ? body.U16() : body.U8();
            std::string code = ReadText(body, count, out.biff, decoder);
            if (body.ok())
                customFormatKinds[index] = FormatCodeKind(code);
            break;
        }
        case rec::kXf:
            body.U16();  // font
            xfFormats.push_back(body.U16());
            break;
        case rec::kBoundSheet: {
            SheetEntry sheet;
            sheet.offset = body.U32();
            body.U8();  // visibility: hidden sheets are read all the same
            uint8_t sheetKind = body.U8();
            size_t count = body.U8();
            sheet.name = ReadText(body, count, out.biff, decoder);
            if (!body.ok())
                return WorkbookStatus::Damaged;
            if (sheet.offset >= stream.size())
                return WorkbookStatus::Damaged;
            ++sheetEntries;
            // A name is required of every sheet; the spreadsheet's own default
            // stands in where a writer left it out.
            if (sheet.name.empty())
                sheet.name = "Sheet" + std::to_string(sheetEntries);
            if (sheetKind == kWorksheetKind ||
                (sheetKind == kChartKind && SubstreamHoldsCells(stream, sheet.offset, chartBudget)))
                out.sheets.push_back(std::move(sheet));
            break;
        }
        case rec::kSst:
            if (out.biff == Biff::V8)
                out.strings = ReadSharedStringTable(pieces, stream);
            break;
        default:
            break;
        }
    }
    if (!ended)  // the stream ended, or a record ran past it, before the globals did
        return WorkbookStatus::Damaged;
    if (decoder.Undecodable())  // a sheet name, or a format, whose letters are not known
        return WorkbookStatus::UnknownCodePage;

    out.xfKinds.reserve(xfFormats.size());
    for (uint16_t format : xfFormats) {
        auto custom = customFormatKinds.find(format);
        out.xfKinds.push_back(custom != customFormatKinds.end() ? custom->second : BuiltInFormatKind(format));
    }
    return WorkbookStatus::Ok;
}

}  // namespace tolvane::xls
