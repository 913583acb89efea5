#include "payroll/workbook/WorkbookKind.h"

#include <cstdio>
#include <cstring>

namespace tolvane {

WorkbookKind DetectWorkbookKind(const std::string& path, std::string_view extension)
{
    static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};
    static constexpr unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

    unsigned char head[sizeof kCompoundFile] = {};
    size_t got = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    if (got >= sizeof kZip && std::memcmp(head, kZip, sizeof kZip) == 0)
        return WorkbookKind::Xlsx;
    if (got >= sizeof kCompoundFile && std::memcmp(head, kCompoundFile, sizeof kCompoundFile) == 0)
        return WorkbookKind::Xls;
    return extension == "xlsx" ? WorkbookKind::Xlsx : WorkbookKind::Xls;
}

}  // namespace tolvane
