#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "payroll/AccountIndex.h"
#include "payroll/RecordResults.h"
#include "text/SourceEncoding.h"
#include "text/Text.h"

namespace tolvane {

// Inputs and results of one validation of a payroll source, as the check
// screen shows them. Texts are GBK; paths are in the platform's encoding.
struct ValidationState {
    std::string m_srcPath;        // in: the source file
    std::string m_outPath;        // in: the encrypted file to write
    std::string m_outDir;         // in: its folder, with a trailing separator
    std::string m_outName;        // in: its file name
    Text m_recordText;            // out: "account~|name~|amount\r\n" per record
    AccountIndex m_accountIndex;  // out: account -> latest raw line
    bool m_valid = false;         // out: no rule broken so far
    bool m_passed = false;        // out: the verdict; only a passed check is encrypted
    Text m_errorText;
    Text m_warningText;
    int64_t m_totalCents = 0;
    int m_ownBankCount = 0;
    int m_otherBankCount = 0;
    bool m_fromExcel = false;  // out: the source was a workbook
    int m_recordCount = 0;
    Text m_unitNo;       // in: the unit number
    Text m_messageText;  // out: the verdict and every message
    Text m_totalText;    // out: the total in yuan, or "Error"

    // Beside the texts above: each record as the checks saw it, and the
    // encoding the source was read in.
    RecordResults m_records;
    SourceEncoding m_sourceEncoding = SourceEncoding::Gbk;
    bool m_encodingUndecided = false;  // out: GBK, as the content could not tell
    // in: the encoding the clerk chose for a text source (GBK, UTF-8,
    // UTF-16LE or UTF-16BE); empty: decided from the source.
    std::optional<SourceEncoding> m_readAs;
    // out: a workbook's sheets, when none has the name the settings ask for.
    TextList m_workbookSheets;

    // Messages beyond what the screen can sensibly list are counted instead
    // of kept, so a huge broken source cannot exhaust memory.
    int64_t m_unlistedErrorLines = 0;
    int64_t m_unlistedWarnings = 0;
};

// How many bytes of warnings and of record errors are listed at most.
inline constexpr size_t kMaxListedMessageBytes = 4u << 20;

// The most records a file may hold; past it the file fails and its record
// text, which can no longer be written, is not kept.
inline constexpr int kMaxRecords = 3000;

}  // namespace tolvane
