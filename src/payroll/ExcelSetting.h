#pragma once

#include <optional>
#include <string>

#include "text/Text.h"

namespace tolvane {

// Which sheet and which columns (1-based, counted from the first used column)
// hold the payroll of a workbook. Lives for one run of the program.
struct ExcelSetting {
    int m_accountCol = 1;
    int m_nameCol = 2;
    int m_amountCol = 3;
    Text m_sheetName = "Sheet1";  // GBK
};

// What the user typed into the settings screen, field by field.
struct ExcelSettingInput {
    std::string accountCol;  // digits as typed
    std::string nameCol;
    std::string amountCol;
    Text sheetName;  // GBK
};

enum class ExcelSettingField {
    AccountCol,
    NameCol,
    AmountCol
};

struct ExcelSettingProblem {
    ExcelSettingField field;
    Text message;  // GBK: "请输入一个整数。" or the 1..255 range message
};

// Checks the fields in the order account, name, amount column, sheet name and
// stores each valid one as it goes; at the first bad field it stops and
// reports it, so the fields before it keep their new values.
std::optional<ExcelSettingProblem> ApplyExcelSettingInput(
    ExcelSetting& setting, const ExcelSettingInput& input);

}  // namespace tolvane
