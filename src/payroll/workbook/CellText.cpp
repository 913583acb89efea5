#include "payroll/workbook/CellText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/GbkConvert.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

constexpr size_t kGeneralWidth = 11;
constexpr double kLargestPlainInteger = 1e15;

// Numbers become text the same way under every locale: the desktop program
// takes its locale from the environment, where a decimal comma would turn
// 1500.5 into "1500,500000".
Text Fixed(double number, int decimals)
{
    char buffer[512];  // the widest double, with every decimal this program asks for
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, decimals);
    return error == std::errc() ? Text(buffer, end) : Text();
}

Text Scientific(double number, int decimals)
{
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific, decimals);
    Text text = error == std::errc() ? Text(buffer, end) : Text();
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

void DropTrailingFractionZeros(Text& text)
{
    if (text.find('.') == Text::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

// "1.23457e+15" as the spreadsheet writes it: capital E, at least two exponent
// digits, no trailing zeros in the mantissa.
Text ExponentForm(double number, int decimals)
{
    Text text = Scientific(number, decimals);
    const size_t e = text.find('E');
    if (e == Text::npos)
        return text;
    Text mantissa = text.substr(0, e);
    DropTrailingFractionZeros(mantissa);
    return mantissa + text.substr(e);
}

Text FitExponentForm(double number)
{
    for (int decimals = 5; decimals > 0; --decimals) {
        Text text = ExponentForm(number, decimals);
        if (text.size() <= kGeneralWidth)
            return text;
    }
    return ExponentForm(number, 0);
}

Text FitFixedForm(double number)
{
    // As many decimals as the width leaves beside the integer digits, sign and point.
    const double magnitude = std::fabs(number);
    const int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int used = integerDigits + 1 + (number < 0 ? 1 : 0);
    const int decimals = std::max(0, static_cast<int>(kGeneralWidth) - used);
    Text text = Fixed(number, decimals);
    DropTrailingFractionZeros(text);
    return text;
}

__extension__ using Uint128 = unsigned __int128;

// A number as "%f" writes it (six decimals, the exact binary value rounded
// half to even), into `buffer`. Amounts take the exact integer route: the
// value is m * 2^e, so its millionths are m * 10^6 shifted right by -e; other
// magnitudes go through the library.
std::string_view FixedSixDecimals(double number, char (&buffer)[512])
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(number), &exponent);
    const int shift = 53 - exponent;  // number = mantissa * 2^-shift
    if (!std::isfinite(number) || shift < 0 || shift > 100) {
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 6);
        return error == std::errc() ? std::string_view(buffer, static_cast<size_t>(end - buffer))
                                    : std::string_view();
    }
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const Uint128 scaled = Uint128 {mantissa} * 1'000'000;
    Uint128 millionths = scaled >> shift;
    if (shift > 0) {
        const Uint128 rest = scaled - (millionths << shift);
        const Uint128 half = Uint128 {1} << (shift - 1);
        if (rest > half || (rest == half && (millionths & 1) != 0))
            ++millionths;
    }
    // Every amount fits 64 bits, whose division needs no library call.
    uint64_t whole;
    uint32_t decimals;
    if (millionths >> 64 == 0) {
        const auto fits = static_cast<uint64_t>(millionths);
        whole = fits / 1'000'000;
        decimals = static_cast<uint32_t>(fits % 1'000'000);
    } else {
        whole = static_cast<uint64_t>(millionths / 1'000'000);
        decimals = static_cast<uint32_t>(millionths % 1'000'000);
    }
    char* at = buffer;
    if (std::signbit(number))
        *at++ = '-';
    at = std::to_chars(at, buffer + sizeof buffer, whole).ptr;
    *at++ = '.';
    for (int digit = 5; digit >= 0; --digit) {
        at[digit] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    at += 6;
    return std::string_view(buffer, static_cast<size_t>(at - buffer));
}

// What StripAmountZeros keeps of `amount`.
std::string_view AmountWithoutZeros(std::string_view amount)
{
    if (amount.size() < 2 || amount.find('.', 1) == std::string_view::npos)
        return amount;
    const size_t first = amount.find_first_not_of('0');
    const size_t last = amount.find_last_not_of('0');
    return amount.substr(first, last - first + 1);  // the "." keeps both ends in place
}

}  // namespace

void StripAmountZeros(Text& amount)
{
    const std::string_view kept = AmountWithoutZeros(amount);
    if (kept.size() == amount.size())
        return;
    amount.erase(static_cast<size_t>(kept.data() + kept.size() - amount.data()));
    amount.erase(0, static_cast<size_t>(kept.data() - amount.data()));
}

Text FormatGeneralNumber(double number)
{
    if (!std::isfinite(number))
        return "#NUM!";
    if (number == 0)
        return "0";
    const double magnitude = std::fabs(number);
    if (magnitude < kLargestPlainInteger && number == std::floor(number))
        return Fixed(number, 0);
    // Fixed notation while it fits the width without rounding the number away;
    // very small and very large magnitudes go to the exponent form.
    if (magnitude >= 1e-4 && magnitude < 1e11) {
        Text fixed = FitFixedForm(number);
        if (fixed.size() <= kGeneralWidth)
            return fixed;
    }
    return FitExponentForm(number);
}

Text FormatDateSerial(double serial)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)  // past 9999-12-31
        return FormatGeneralNumber(serial);
    // Rounded to the minute, as the short date-time shows it.
    const int64_t minutes = std::llround(serial * 24 * 60);
    const int64_t day = minutes / (24 * 60);
    const int minuteOfDay = static_cast<int>(minutes % (24 * 60));

    int year, month, dayOfMonth;
    if (day == 60) {
        // The spreadsheet counts 1900 as a leap year.
        year = 1900, month = 2, dayOfMonth = 29;
    } else if (day == 0) {
        year = 1900, month = 1, dayOfMonth = 0;
    } else {
        using namespace std::chrono;
        const sys_days base =
            sys_days(year_month_day(std::chrono::year(1899), December, std::chrono::day(31)));
        const year_month_day date(base + days(day < 60 ? day : day - 1));
        year = static_cast<int>(date.year());
        month = static_cast<int>(static_cast<unsigned>(date.month()));
        dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    }
    Text text = std::to_string(year) + '/' + std::to_string(month) + '/' + std::to_string(dayOfMonth);
    if (minuteOfDay != 0) {
        char time[16];
        std::snprintf(time, sizeof time, " %d:%02d", minuteOfDay / 60, minuteOfDay % 60);
        text += time;
    }
    return text;
}

Text FormatDuration(double days)
{
    constexpr double kSecondsPerDay = 24 * 60 * 60;
    // Beyond this many days the seconds no longer fit the count.
    if (!std::isfinite(days) || std::fabs(days) >= 1e12)
        return FormatGeneralNumber(days);
    const int64_t seconds = std::llround(std::fabs(days) * kSecondsPerDay);
    Text text = days < 0 && seconds != 0 ? "-" : "";
    char clock[16];
    std::snprintf(clock, sizeof clock, ":%02d:%02d", static_cast<int>(seconds / 60 % 60),
        static_cast<int>(seconds % 60));
    return text + std::to_string(seconds / 3600) + clock;
}

Text CellToText(const CellValue& value, CellRole role, std::vector<Unconvertible>* unconvertible)
{
    Text text;
    AssignCellText(value, role, text, unconvertible);
    return text;
}

void AssignCellText(
    const CellValue& value, CellRole role, Text& text, std::vector<Unconvertible>* unconvertible)
{
    switch (value.kind) {
    case CellValue::Kind::Empty:
        text.clear();
        return;
    case CellValue::Kind::Text:
    case CellValue::Kind::Error: {
        const size_t known = unconvertible ? unconvertible->size() : 0;
        // ASCII is the same bytes in GBK; accounts and amounts need no converter.
        if (IsAscii(value.text))
            text.assign(value.text);
        else
            text = unconvertible ? Utf8ToGbk(value.text, *unconvertible) : Utf8ToGbk(value.text);
        if (role == CellRole::Amount) {
            // Only "0" bytes go, never a "?"; what stays moves left by the leading ones.
            const size_t leading = text.find_first_not_of('0');
            const size_t before = text.size();
            StripAmountZeros(text);
            if (unconvertible && text.size() != before)
                for (size_t i = known; i < unconvertible->size(); ++i)
                    (*unconvertible)[i].offset -= leading;
        }
        return;
    }
    case CellValue::Kind::Number:
        if (role == CellRole::Amount) {
            char buffer[512];
            text.assign(AmountWithoutZeros(FixedSixDecimals(value.number, buffer)));
            return;
        }
        text = FormatGeneralNumber(value.number);
        return;
    case CellValue::Kind::Boolean:
        text.assign(value.number != 0 ? "TRUE" : "FALSE");
        return;
    case CellValue::Kind::Date:
        // A date never reads as an amount: its serial number would pass as yuan.
        text = FormatDateSerial(value.number);
        return;
    case CellValue::Kind::Duration:
        // Nor does a duration: 10.5 days is no amount of yuan.
        text = FormatDuration(value.number);
        return;
    }
    text.clear();
}

}  // namespace tolvane
