#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "payroll/RecordResults.h"
#include "text/Text.h"

namespace tolvane {

// Payroll rows prepared for their checks on another thread (see
// WorkbookSource::Prepare): each row's record line in one text, its cells
// as parts of that line, and what the checks need of a row that plainly
// passes. A few large buffers instead of texts of every row, so a slice of
// a sheet costs a few allocations, freed at once.
struct PreparedRows {
    struct Row {
        size_t at = 0;  // the line in `text`; cells of a line with breaks taken out follow it
        uint32_t sheetRow = 0;
        uint32_t lineBytes = 0;
        std::array<uint32_t, kRecordFields> cellBytes {};
        uint32_t marksAt = 0;
        uint32_t markCount = 0;
        bool cellsApart = false;
        bool passing = false;
        bool ownBank = false;
        // A passing row's trimmed fields, from `at`.
        std::array<uint32_t, kRecordFields> fieldAt {};
        std::array<uint32_t, kRecordFields> fieldBytes {};
        uint64_t hash = 0;
        int64_t cents = 0;
    };

    std::string_view Line(const Row& row) const { return std::string_view(text).substr(row.at, row.lineBytes); }
    std::string_view Field(const Row& row, size_t field) const
    {
        return std::string_view(text).substr(row.at + row.fieldAt[field], row.fieldBytes[field]);
    }
    std::string_view Cell(const Row& row, size_t field) const
    {
        // Without line breaks, the line is the cells with a separator of two bytes between them.
        size_t at = row.at + (row.cellsApart ? row.lineBytes : 0);
        for (size_t before = 0; before < field; ++before)
            at += row.cellBytes[before] + (row.cellsApart ? 0 : 2);
        return std::string_view(text).substr(at, row.cellBytes[field]);
    }

    // Room for about `count` rows of usual size, so a slice's buffers are not copied over as they grow.
    void Reserve(size_t count)
    {
        constexpr size_t kTypicalLineBytes = 48;
        rows.reserve(count + count / 8);
        text.reserve((count + count / 8) * kTypicalLineBytes);
    }

    Text text;
    std::vector<Row> rows;
    std::vector<RecordMark> marks;
};

}  // namespace tolvane
