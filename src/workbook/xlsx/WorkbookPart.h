#pragma once

#include <string>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

class ZipPackage;

struct WorkbookSheet {
    std::string name;            // UTF-8
    std::string relationshipId;  // to the sheet's part, through the workbook's relationships
};

struct WorkbookInfo {
    std::vector<WorkbookSheet> sheets;  // in workbook order
    bool date1904 = false;
};

// Reads the workbook part's sheet list. NotAWorkbook when the part is some other
// document (its root is not <workbook>); Damaged when it lists no sheets or a
// sheet without a name or relationship.
WorkbookStatus ReadWorkbookPart(const ZipPackage& package, const std::string& part, WorkbookInfo& info);

}  // namespace tolvane
