#pragma once

#include <vector>

#include "text/GbkConvert.h"
#include "text/Text.h"
#include "workbook/SheetReader.h"

namespace tolvane {

// What a column of the payroll holds decides how a number in it reads.
enum class CellRole {
    Amount,
    Plain
};

// The GBK text a cell contributes to its record line. A number in the amount
// column keeps its value ("%f", leading and trailing zeros removed around the
// point); in the other columns it reads as a plain cell shows it, so an
// account kept as a rounded number shows as rounded and is rejected rather
// than passed with wrong digits. Texts are converted from UTF-8; characters
// GBK cannot hold become "?" and, when asked, are told in `unconvertible`.
Text CellToText(const CellValue& value, CellRole role, std::vector<Unconvertible>* unconvertible = nullptr);

// The same text written into `text`, whose room is reused: a sheet's rows
// convert their cells into the same few strings.
void AssignCellText(
    const CellValue& value, CellRole role, Text& text, std::vector<Unconvertible>* unconvertible = nullptr);

// Removes leading and trailing "0" bytes when a "." follows the first byte:
// 1234.500000 -> 1234.5, 0.50 -> .5, 100.00 -> 100.
void StripAmountZeros(Text& amount);

// A number as a plain (General) cell of the default width shows it: the
// digits of an integer below 10^15, otherwise at most eleven characters,
// switching to the exponent form (6.22848E+15).
Text FormatGeneralNumber(double number);

// A date serial number (days since 1900-01-00, with the spreadsheet's
// 1900-02-29) as the default short date shows it: "2024/1/5", with
// " h:mm" when it holds a time of day.
Text FormatDateSerial(double serial);

// A span of days as an elapsed-time format shows it: whole hours, minutes and
// seconds, "255:10:07", rounded to the second.
Text FormatDuration(double days);

}  // namespace tolvane
