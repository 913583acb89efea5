#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "workbook/NumberFormats.h"

namespace tolvane {

// Serial number in the 1900 date system for an ISO 8601 date, date-time or time
// ("2024-06-30", "2024-06-30T08:15:00", "08:15:00"); a time zone suffix is ignored.
std::optional<double> IsoDateToSerial(std::string_view iso);

// Serials of a workbook in the 1904 date system count from 1904-01-01.
inline constexpr double kDate1904Offset = 1462;

}  // namespace tolvane
