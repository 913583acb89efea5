#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane::test {

// One cell a workbook reader must return, as a table row.
struct ExpectedCell {
    uint32_t row;
    uint32_t col;
    CellValue::Kind kind;
    std::string text;
    double number;
};

// The cells a reader returned, in order, against the table.
inline void ExpectCells(const std::vector<SheetCell>& cells, const std::vector<ExpectedCell>& expected)
{
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(std::to_string(expected[i].row) + "," + std::to_string(expected[i].col));
        EXPECT_EQ(cells[i].row, expected[i].row);
        EXPECT_EQ(cells[i].col, expected[i].col);
        EXPECT_EQ(cells[i].value.kind, expected[i].kind);
        EXPECT_EQ(cells[i].value.text, expected[i].text);
        EXPECT_DOUBLE_EQ(cells[i].value.number, expected[i].number);
    }
}

}  // namespace tolvane::test
