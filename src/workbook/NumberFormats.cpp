#include "workbook/NumberFormats.h"

namespace tolvane {

FormatKind BuiltInFormatKind(uint32_t id)
{
    constexpr uint32_t kElapsedHours = 46;  // [h]:mm:ss
    if (id == kElapsedHours)
        return FormatKind::Duration;
    const bool date =
        (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || id == 45 || id == 47 || (id >= 50 && id <= 58);
    return date ? FormatKind::Date : FormatKind::Number;
}

namespace {

bool IsDatePartLetter(char c)
{
    switch (c) {
    case 'd':
    case 'D':
    case 'm':
    case 'M':
    case 'y':
    case 'Y':
    case 'h':
    case 'H':
    case 's':
    case 'S':
        return true;
    default:
        return false;
    }
}

// [h], [mm], [ss]: elapsed time rather than an option like [Red] or [$-804].
bool IsElapsedTimeBracket(std::string_view inside)
{
    if (inside.empty())
        return false;
    for (const char c : inside) {
        if (c != 'h' && c != 'H' && c != 'm' && c != 'M' && c != 's' && c != 'S')
            return false;
    }
    return true;
}

}  // namespace

FormatKind FormatCodeKind(std::string_view code)
{
    bool date = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            if (IsElapsedTimeBracket(code.substr(i + 1, close - i - 1)))
                return FormatKind::Duration;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (IsDatePartLetter(c)) {
            date = true;
        }
    }
    return date ? FormatKind::Date : FormatKind::Number;
}

}  // namespace tolvane
