#pragma once

#include <cstdint>
#include <string>

#include "payroll/AccountIndex.h"
#include "payroll/RecordResults.h"
#include "text/SourceEncoding.h"
#include "text/Text.h"

namespace tolvane {

// Inputs and results of one validation of a payroll source, as the check
// screen shows them. Texts are GBK; paths are in the platform's encoding.
struct ValidationState {
    std::string srcPath;        // in: the source file
    std::string outPath;        // in: the encrypted file to write
    std::string outDir;         // in: its folder, with a trailing separator
    std::string outName;        // in: its file name
    Text recordText;            // out: "account~|name~|amount\r\n" per record
    AccountIndex accountIndex;  // out: account -> latest raw line
    bool valid = false;         // out: no rule broken so far
    bool passed = false;        // out: the verdict; only a passed check is encrypted
    Text errorText;
    Text warningText;
    int64_t totalCents = 0;
    int ownBankCount = 0;
    int otherBankCount = 0;
    bool fromExcel = false;  // out: the source was a workbook
    int recordCount = 0;
    Text unitNo;       // in: the unit number
    Text messageText;  // out: the verdict and every message
    Text totalText;    // out: the total in yuan, or "Error"

    // Beside the texts above: each record as the checks saw it, and the
    // encoding the source was read in.
    RecordResults records;
    SourceEncoding sourceEncoding = SourceEncoding::Gbk;

    // Messages beyond what the screen can sensibly list are counted instead
    // of kept, so a huge broken source cannot exhaust memory.
    int64_t unlistedErrorLines = 0;
    int64_t unlistedWarnings = 0;
};

// How many bytes of warnings and of record errors are listed at most.
inline constexpr size_t kMaxListedMessageBytes = 4u << 20;

}  // namespace tolvane
