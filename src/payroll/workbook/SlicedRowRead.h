#pragma once

#include <optional>

#include "payroll/workbook/CExcelBridge.h"
#include "payroll/workbook/ThreadTeam.h"
#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {

// StreamPayrollRows for a sheet that `bridge` (with the payroll sheet
// selected) can cut into slices as `reading` asks, read by `team` (of
// `reading.threads`) beside the calling thread; nothing, with no row
// prepared or visited and the team not used, when it cannot, and the sheet
// is then read in one go.
std::optional<WorkbookStream> ReadPayrollSlices(CExcelBridge& bridge, const ExcelSetting& excel,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const SliceReading& reading, ThreadTeam& team);

}  // namespace tolvane
