#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payroll/workbook/SheetSource.h"

namespace tolvane {

class ZipPackage;

// Which cell formats (the s attribute of a cell, an index into cellXfs) show dates.
class CellStyles {
public:
    bool IsDate(uint32_t styleIndex) const { return styleIndex < m_isDate.size() && m_isDate[styleIndex]; }
    void Clear() { m_isDate.clear(); }

private:
    friend WorkbookStatus ReadCellStyles(const ZipPackage&, const std::string&, CellStyles&);
    std::vector<bool> m_isDate;
};

WorkbookStatus ReadCellStyles(const ZipPackage& package, const std::string& part, CellStyles& styles);

}  // namespace tolvane
