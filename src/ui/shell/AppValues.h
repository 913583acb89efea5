#pragma once

#include <string>

#include "payroll/ExcelSetting.h"
#include "text/Text.h"

namespace tolvane {

// Values the screens share while the program runs. Only the unit number and
// name outlive a run, through config.dat.
struct AppValues {
    Text g_unitNumber;               // last unit number routed to the function menu
    Text g_unitName;                 // last unit name confirmed by "执行验证"
    std::string g_workDir;           // working directory at start-up, no trailing separator
    TextList g_ownBankPrefixes;      // from bank.dat
    bool g_bankFileMissing = false;  // bank.dat could not be opened at start-up
    ExcelSetting g_excelSetting;     // sheet and columns for workbooks, this run only
    std::string g_lastWrittenFile;   // the encrypted file written last in this run, or empty
};

// The program's one set of values, filled at start-up by CTolvaneApp.
AppValues& ApplicationValues();

}  // namespace tolvane
