#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// The count and the total the payroll system printed for the run, when the
// clerk gives them. A file that differs from either does not pass.
struct ControlTotals {
    std::optional<int64_t> count;
    std::optional<int64_t> cents;

    bool Given() const { return count || cents; }
};

// A count as typed: digits, with white space around them. Empty text is no
// count; anything else that is not a count is nothing too, with `valid` false.
std::optional<int64_t> ParseExpectedCount(std::string_view text, bool& valid);
// A total in yuan as typed: digits with at most two decimals, thousands
// separated by "," or not. The same rules for empty and invalid text.
std::optional<int64_t> ParseExpectedCents(std::string_view text, bool& valid);

struct ControlCheck {
    bool matches = true;
    Text message;  // GBK, which figure differs and by how much; empty when they match
};

// Compares the records read and the sum of their amounts (every record, as
// the file total adds them) with what was expected.
ControlCheck CheckControlTotals(const ValidationState& state, const ControlTotals& expected);

}  // namespace tolvane
