#include "payroll/workbook/NumberFormats.h"

namespace tolvane {

bool IsBuiltInDateFormat(uint32_t id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58);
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

bool IsDateFormatCode(std::string_view code)
{
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                return false;
            if (IsElapsedTimeBracket(code.substr(i + 1, close - i - 1)))
                return true;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (IsDatePartLetter(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace tolvane
