#include "workbook/xls/BiffRecords.h"

namespace tolvane::xls {

namespace {
constexpr size_t kHeaderBytes = 4;

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
}  // namespace

bool IsCellRecord(uint16_t type)
{
    switch (type) {
    case rec::kNumber:
    case rec::kRk:
    case rec::kMulRk:
    case rec::kBoolErr:
    case rec::kLabelSst:
    case rec::kLabel:
    case rec::kRString:
    case rec::kFormula:
    case rec::kFormulaBiff3:
    case rec::kFormulaBiff4:
    case rec::kIntegerBiff2:
    case rec::kNumberBiff2:
    case rec::kLabelBiff2:
    case rec::kBoolErrBiff2:
        return true;
    default:
        return false;
    }
}

bool IsOldExcelFileStart(std::span<const uint8_t> head)
{
    if (head.size() < kHeaderBytes + 4)
        return false;
    const uint16_t type = ReadU16(head, 0);
    const uint16_t length = ReadU16(head, 2);
    const uint16_t kind = ReadU16(head, kHeaderBytes + 2);
    const bool oldBof = type == rec::kBofBiff2 || type == rec::kBofBiff3 || type == rec::kBofBiff4;
    // worksheet, chart, macro sheet, workbook globals (Excel 4.0)
    const bool knownKind = kind == 0x0010 || kind == 0x0020 || kind == 0x0040 || kind == 0x0100;
    return oldBof && length >= 4 && length <= 16 && knownKind;
}

void RecordCursor::AppendContinues(std::vector<std::span<const uint8_t>>& pieces)
{
    uint16_t type = 0;
    Record piece;
    while (PeekType(type) && type == rec::kContinue && Next(piece))
        pieces.push_back(piece.body);
}

}  // namespace tolvane::xls
