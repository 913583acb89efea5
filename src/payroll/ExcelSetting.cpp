#include "payroll/ExcelSetting.h"

#include <cstdint>

#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

constexpr int kMinColumn = 1;
constexpr int kMaxColumn = 255;

enum class ColumnCheck {
    Ok,
    NotAnInteger,
    OutOfRange
};

// An integer as the settings screen accepts it: blanks around it, an optional
// sign, then decimal digits only. Values too long for any int are simply out
// of range, never an overflow.
ColumnCheck ParseColumn(std::string_view typed, int& column)
{
    Text text(typed);
    TrimText(text);
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos == text.size())
        return ColumnCheck::NotAnInteger;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return ColumnCheck::NotAnInteger;
        if (value <= kMaxColumn)  // stop growing once it is out of range anyway
            value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < kMinColumn || value > kMaxColumn)
        return ColumnCheck::OutOfRange;
    column = static_cast<int>(value);
    return ColumnCheck::Ok;
}

// Fills "%1" and "%2" of a message format, as the screen's range message is built.
Text FormatRangeMessage(int low, int high)
{
    Text message = GBK("请输入一个 %1 至 %2 之间的整数。");
    const std::pair<const char*, int> args[] = {{"%1", low}, {"%2", high}};
    for (const auto& [marker, value] : args) {
        const size_t at = message.find(marker);
        if (at != Text::npos)
            message.replace(at, 2, std::to_string(value));
    }
    return message;
}

}  // namespace

std::optional<ExcelSettingProblem> ApplyExcelSettingInput(
    ExcelSetting& setting, const ExcelSettingInput& input)
{
    const struct {
        ExcelSettingField field;
        const std::string& typed;
        int& target;
    } columns[] = {
        {ExcelSettingField::AccountCol, input.accountCol, setting.m_accountCol},
        {ExcelSettingField::NameCol, input.nameCol, setting.m_nameCol},
        {ExcelSettingField::AmountCol, input.amountCol, setting.m_amountCol},
    };
    for (const auto& column : columns) {
        switch (ParseColumn(column.typed, column.target)) {
        case ColumnCheck::Ok:
            break;
        case ColumnCheck::NotAnInteger:
            return ExcelSettingProblem {column.field, GBK("请输入一个整数。")};
        case ColumnCheck::OutOfRange:
            return ExcelSettingProblem {column.field, FormatRangeMessage(kMinColumn, kMaxColumn)};
        }
    }
    setting.m_sheetName = input.sheetName;
    return std::nullopt;
}

}  // namespace tolvane
