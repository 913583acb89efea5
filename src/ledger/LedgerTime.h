#pragma once

#include <cstdint>
#include <string>

#include "output/LocalClock.h"
#include "text/Text.h"

namespace tolvane {

// The clock reading as the ledger keeps it: "YYYY-MM-DD HH:MM:SS".
std::string LedgerTimeText(const LocalClock& clock);
// The same moment in seconds since 1970, through the local time zone.
int64_t LedgerUnixTime(const LocalClock& clock);
// "2027年1月3日16:32" (GBK) for a kept "2027-01-03 16:32:05"; a text of
// another shape is given back as it is.
Text ClerkTime(const std::string& kept);

}  // namespace tolvane
