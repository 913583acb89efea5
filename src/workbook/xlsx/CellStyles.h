#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workbook/NumberFormats.h"
#include "workbook/SheetReader.h"

namespace tolvane {

class ZipPackage;

// Which cell formats (the s attribute of a cell, an index into cellXfs) show
// dates or durations.
class CellStyles {
public:
    FormatKind KindOf(uint32_t styleIndex) const
    {
        return styleIndex < m_kinds.size() ? m_kinds[styleIndex] : FormatKind::Number;
    }
    void Clear() { m_kinds.clear(); }

private:
    friend WorkbookStatus ReadCellStyles(const ZipPackage&, const std::string&, CellStyles&);
    std::vector<FormatKind> m_kinds;
};

WorkbookStatus ReadCellStyles(const ZipPackage& package, const std::string& part, CellStyles& styles);

}  // namespace tolvane
