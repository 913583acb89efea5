#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvane {

// The largest sheet a workbook can hold: XFD1048576.
inline constexpr uint32_t kMaxSheetRow = 1'048'576;
inline constexpr uint32_t kMaxSheetColumn = 16'384;

struct CellPosition {
    uint32_t row = 0;  // 1-based
    uint32_t col = 0;  // 1-based, A = 1
};

// "B3" -> {3, 2}. Nothing for malformed references or ones beyond XFD1048576.
std::optional<CellPosition> ParseCellReference(std::string_view reference);

// A row's number attribute, 1..kMaxSheetRow.
std::optional<uint32_t> ParseRowNumber(std::string_view text);

}  // namespace tolvane
