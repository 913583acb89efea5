#include "payroll/xls/NumberFormats.h"

namespace tolvane::xls {

bool IsBuiltInDateFormat(uint16_t index) {
    return (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47) ||
           (index >= 50 && index <= 58);
}

bool IsDateFormatCode(std::string_view code) {
    for (size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        switch (c) {
        case '"': {
            size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            break;
        }
        case '[': {
            size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
            break;
        }
        case '\\':  // the next character is shown as it is
        case '_':   // the next character only sets a width
        case '*':   // the next character fills the cell
            ++i;
            break;
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace tolvane::xls
