#include "payroll/workbook/CellText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

CellValue Number(double n)
{
    return {CellValue::Kind::Number, {}, n};
}
CellValue TextCell(const char* utf8)
{
    return {CellValue::Kind::Text, utf8, 0};
}
CellValue DateCell(double serial)
{
    return {CellValue::Kind::Date, {}, serial};
}

CellValue DurationCell(double days)
{
    return {CellValue::Kind::Duration, {}, days};
}

struct CellCase {
    CellValue value;
    CellRole role;
    const char* text;  // UTF-8
};

TEST(CellText, ValuesReadAsTheRecordFieldsTheyBecome)
{
    const CellCase cases[] = {
        // A number in the amount column keeps its value.
        {Number(1500.5), CellRole::Amount, "1500.5"},
        {Number(1234.56), CellRole::Amount, "1234.56"},
        {Number(0.5), CellRole::Amount, ".5"},
        {Number(100), CellRole::Amount, "100."},
        {Number(-5), CellRole::Amount, "-5."},
        {Number(1e20), CellRole::Amount, "100000000000000000000."},
        // Texts are used as they are, the amount's zeros around a point aside.
        {TextCell("88.80"), CellRole::Amount, "88.8"},
        {TextCell("0.50"), CellRole::Amount, ".5"},
        {TextCell("1,234.50"), CellRole::Amount, "1,234.5"},
        {TextCell(".50"), CellRole::Amount, ".50"},
        {TextCell("1500"), CellRole::Amount, "1500"},
        {TextCell("0.50"), CellRole::Plain, "0.50"},
        {TextCell("张三"), CellRole::Plain, "张三"},
        // Numbers elsewhere read as a plain cell shows them.
        {Number(1234567890123), CellRole::Plain, "1234567890123"},
        {Number(6228480012345681.0), CellRole::Plain, "6.22848E+15"},
        {Number(-42), CellRole::Plain, "-42"},
        {Number(123.456), CellRole::Plain, "123.456"},
        {Number(1.0 / 3), CellRole::Plain, "0.333333333"},
        {Number(12345678901.5), CellRole::Plain, "12345678902"},
        {Number(123456789012.5), CellRole::Plain, "1.23457E+11"},
        {Number(1e-7), CellRole::Plain, "1E-07"},
        {Number(0), CellRole::Plain, "0"},
        // Other kinds.
        {{CellValue::Kind::Boolean, {}, 1}, CellRole::Plain, "TRUE"},
        {{CellValue::Kind::Boolean, {}, 0}, CellRole::Amount, "FALSE"},
        {{CellValue::Kind::Error, "#N/A", 0}, CellRole::Amount, "#N/A"},
        {{CellValue::Kind::Empty, {}, 0}, CellRole::Amount, ""},
        // Dates show as the default short date, never as a serial an amount could pass with.
        {DateCell(45296), CellRole::Plain, "2024/1/5"},
        {DateCell(45296), CellRole::Amount, "2024/1/5"},
        {DateCell(45296.5), CellRole::Plain, "2024/1/5 12:00"},
        {DateCell(1), CellRole::Plain, "1900/1/1"},
        {DateCell(59), CellRole::Plain, "1900/2/28"},
        {DateCell(60), CellRole::Plain, "1900/2/29"},
        {DateCell(61), CellRole::Plain, "1900/3/1"},
        {DateCell(-1), CellRole::Plain, "-1"},
        // Durations show as elapsed hours, minutes and seconds, in either column.
        {DurationCell(10.632060185185185), CellRole::Plain, "255:10:10"},
        {DurationCell(10.632060185185185), CellRole::Amount, "255:10:10"},
        {DurationCell(0.25), CellRole::Plain, "6:00:00"},
        {DurationCell(0), CellRole::Plain, "0:00:00"},
        {DurationCell(-1.5), CellRole::Plain, "-36:00:00"},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(GbkToUtf8(CellToText(c.value, c.role)), c.text) << c.value.number << " " << c.value.text;
}

TEST(CellText, NonFiniteNumbersNeverCrash)
{
    for (double n : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
             -std::numeric_limits<double>::max()}) {
        EXPECT_FALSE(CellToText(Number(n), CellRole::Amount).empty());
        EXPECT_FALSE(CellToText(Number(n), CellRole::Plain).empty());
        EXPECT_FALSE(CellToText(DateCell(n), CellRole::Plain).empty());
        EXPECT_FALSE(CellToText(DurationCell(n), CellRole::Plain).empty());
    }
}

// An amount's number reads as "%f" writes it, then loses its zeros around the
// point: compared with the library's own six-decimal form, on halves that
// round to even, values just below and above a rounding step, the ends of the
// magnitudes taken by integer arithmetic and random amounts.
TEST(CellText, AmountNumbersReadAsSixDecimalsDo)
{
    std::vector<double> numbers = {0.0, -0.0, 1.0 / 128, 3.0 / 128, -5.0 / 128, 0.0000005, 0.0000015,
        0.0000025, 1e-7, -1e-7, 4e-7, 5e-7, 6e-7, 1e-30, 1234.56, 0.1, 0.3, 2.675, 1000.125, 9999999.9999995,
        std::ldexp(1.0, 53) - 1, std::ldexp(1.0, 53), std::ldexp(1.0, 53) + 2, -std::ldexp(1.0, 52) - 0.5,
        std::ldexp(1.0, -47), std::ldexp(1.0, -48), std::ldexp(3.0, -49), std::nextafter(0.5, 0.0),
        std::nextafter(1e-6, 1.0), std::numeric_limits<double>::denorm_min(), 1e300};
    std::mt19937_64 random(16);
    std::uniform_int_distribution<int64_t> cents(-100'000'000'000, 100'000'000'000);
    std::uniform_real_distribution<double> anything(-1e12, 1e12);
    for (int i = 0; i < 2000; ++i) {
        numbers.push_back(static_cast<double>(cents(random)) / 100);
        numbers.push_back(anything(random));
    }
    for (double n : numbers) {
        char buffer[512];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::fixed, 6).ptr;
        Text expected(buffer, end);
        StripAmountZeros(expected);
        EXPECT_EQ(CellToText(Number(n), CellRole::Amount), expected) << std::hexfloat << n;
    }
}

}  // namespace
}  // namespace tolvane
