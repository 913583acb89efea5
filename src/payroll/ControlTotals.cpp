#include "payroll/ControlTotals.h"

#include <charconv>
#include <limits>

#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Far beyond any payroll; keeps the sums below clear of overflow.
constexpr int64_t kMostExpected = int64_t {1} << 52;

std::optional<int64_t> Number(std::string_view digits)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value > kMostExpected)
        return std::nullopt;
    return value;
}

// "少N笔" / "多N笔", "少X元" / "多X元": how the file stands against the expectation.
Text Difference(int64_t actual, int64_t expected, const Text& unit, bool yuan)
{
    // The file's total may be anywhere in 64 bits; a difference beyond them is shown at its limit.
    int64_t difference = 0;
    if (__builtin_sub_overflow(actual, expected, &difference))
        difference =
            actual < expected ? -std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::max();
    const int64_t magnitude = difference < 0 ? -difference : difference;
    Text text = difference < 0 ? GBK("少") : GBK("多");
    text += yuan ? FormatYuan(magnitude) : std::to_string(magnitude);
    text += unit;
    return text;
}

}  // namespace

std::optional<int64_t> ParseExpectedCount(std::string_view text, bool& valid)
{
    const std::string_view digits = Trimmed(text);
    valid = true;
    if (digits.empty())
        return std::nullopt;
    std::optional<int64_t> count = AllDigits(digits) ? Number(digits) : std::nullopt;
    valid = count.has_value();
    return count;
}

std::optional<int64_t> ParseExpectedCents(std::string_view text, bool& valid)
{
    const std::string_view trimmed = Trimmed(text);
    valid = true;
    if (trimmed.empty())
        return std::nullopt;
    valid = false;
    const size_t point = trimmed.find('.');
    std::string whole(trimmed.substr(0, point));
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : trimmed.substr(point + 1);
    // Thousands separators only between every group of three digits.
    if (whole.find(',') != std::string::npos) {
        const std::string written = whole;
        std::erase(whole, ',');
        std::string grouped = whole;
        for (size_t at = grouped.size(); at > 3; at -= 3)
            grouped.insert(at - 3, 1, ',');
        if (grouped != written)
            return std::nullopt;
    }
    if (!AllDigits(whole) || decimals.size() > 2 || (!decimals.empty() && !AllDigits(decimals)))
        return std::nullopt;
    const std::optional<int64_t> yuan = Number(whole);
    if (!yuan || *yuan > kMostExpected / 100)
        return std::nullopt;
    int64_t cents = *yuan * 100;
    if (!decimals.empty())
        cents += *Number(decimals) * (decimals.size() == 1 ? 10 : 1);
    valid = true;
    return cents;
}

ControlCheck CheckControlTotals(const ValidationState& state, const ControlTotals& expected)
{
    ControlCheck check;
    const auto records = static_cast<int64_t>(state.m_records.CheckedCount());
    if (expected.count && *expected.count != records) {
        check.matches = false;
        check.message += GBK("总笔数与预期不符：预期");
        check.message += std::to_string(*expected.count);
        check.message += GBK("笔，读取");
        check.message += std::to_string(records);
        check.message += GBK("笔，") + Difference(records, *expected.count, GBK("笔"), false);
    }
    if (expected.cents && *expected.cents != state.m_totalCents) {
        if (!check.message.empty())
            check.message += GBK("；");
        check.matches = false;
        check.message += GBK("总金额与预期不符：预期");
        check.message += FormatYuan(*expected.cents);
        check.message += GBK("元，读取");
        check.message += FormatYuan(state.m_totalCents);
        check.message += GBK("元，") + Difference(state.m_totalCents, *expected.cents, GBK("元"), true);
    }
    return check;
}

}  // namespace tolvane
