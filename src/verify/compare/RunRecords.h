#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "payroll/ExcelSetting.h"
#include "payroll/PayrollRecord.h"
#include "payroll/ValidationState.h"
#include "text/SourceEncoding.h"
#include "text/Text.h"

namespace tolvane {

// True for a path whose file name ends in ".DAT" (in any case): such a file
// is read as an encrypted payroll file, any other as a payroll source.
bool IsEncryptedFileName(const std::string& path);

enum class RunFailure {
    None,
    Unreadable,   // no such file, or it cannot be opened
    NotVerified,  // an encrypted file that does not verify with the values given, or here at all
    Workbook,     // a workbook that cannot be read
};

// The records of one payroll run, read from an encrypted file (after it has
// verified with the unit number and the code) or from a source (through the
// validation, whether or not the source passes it).
struct RunReading {
    RunFailure failure = RunFailure::None;
    PayrollRecords records;
    bool passed = false;  // the source passed its check; an encrypted file always has
    Text message;         // GBK: why the run could not be read
    // Every record the run held. A source past the record limit keeps, and
    // is compared on, only its first records.
    uint64_t recordsRead = 0;

    bool Cut() const { return recordsRead > records.size(); }
};

// A text source is read in `readAs` when it is given, else in the encoding its content shows.
RunReading ReadRunRecords(const std::string& path, const Text& unitNumber, const Text& code,
    const ExcelSetting& excel, std::optional<SourceEncoding> readAs = std::nullopt);

// True when an encrypted run did not verify with the values given, so another
// code may open it; false when it could not have verified here at all.
bool MayRetryWithAnotherCode(const RunReading& reading);

// The run a finished validation read, as ReadRunRecords gives it for a source.
RunReading RunReadingOf(const ValidationState& state);

// The lines that go before the report for a run compared on its first
// records only (GBK, "\r\n" each); empty when neither run was cut.
Text CutRunsText(const RunReading& previous, const RunReading& current);

}  // namespace tolvane
