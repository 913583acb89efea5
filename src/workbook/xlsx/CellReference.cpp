#include "workbook/xlsx/CellReference.h"

namespace tolvane {

std::optional<uint32_t> ParseRowNumber(std::string_view text)
{
    if (text.empty() || text.size() > 7)
        return std::nullopt;
    uint32_t row = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        row = row * 10 + uint32_t(c - '0');
    }
    if (row == 0 || row > kMaxSheetRow)
        return std::nullopt;
    return row;
}

std::optional<CellPosition> ParseCellReference(std::string_view reference)
{
    size_t letters = 0;
    uint32_t col = 0;
    while (letters < reference.size() && letters < 4) {
        char c = reference[letters];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + uint32_t(c - 'A' + 1);
        ++letters;
    }
    if (letters == 0 || col > kMaxSheetColumn)
        return std::nullopt;
    const auto row = ParseRowNumber(reference.substr(letters));
    if (!row)
        return std::nullopt;
    return CellPosition {*row, col};
}

}  // namespace tolvane
