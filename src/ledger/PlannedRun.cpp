#include "ledger/PlannedRun.h"

#include <filesystem>
#include <optional>

#include "file/PathText.h"
#include "ledger/FileDigest.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerTime.h"

namespace tolvane {

namespace {

// An absolute path, so that a run recorded from one folder is found from another.
std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(absolute.lexically_normal());
}

}  // namespace

LedgerRun PlannedRun(
    const ValidationState& check, const Text& unitName, const LocalClock& clock, Ledger& ledger)
{
    LedgerRun run;
    run.timeUnix = LedgerUnixTime(clock);
    run.timeLocal = LedgerTimeText(clock);
    run.unitNumber = check.m_unitNo;
    run.unitName = unitName;
    run.sourcePath = AbsolutePath(check.m_srcPath);
    if (const std::optional<FileDigest> source = DigestOfFile(check.m_srcPath)) {
        run.sourceSize = source->size;
        run.sourceSha256 = source->sha256;
    }
    run.recordCount = check.m_recordCount;
    run.totalCents = check.m_totalCents;
    run.ownBankCount = check.m_ownBankCount;
    run.otherBankCount = check.m_otherBankCount;
    run.version = TOLVANE_VERSION;
    run.pairs = ledger.HashPairs(check.m_recordText);
    return run;
}

void MarkConfirmedRepeat(LedgerRun& run, const RepeatMatch& match)
{
    run.confirmedRepeat = true;
    run.repeatOf = match.earlier.id;
}

void AddWrittenFiles(LedgerRun& run, const EncryptOutcome& outcome)
{
    run.code = outcome.code;
    run.datPath = AbsolutePath(outcome.datPath);
    if (const std::optional<FileDigest> dat = DigestOfFile(outcome.datPath))
        run.datSha256 = dat->sha256;
    if (outcome.formWritten) {
        run.formPath = AbsolutePath(outcome.formPath);
        if (const std::optional<FileDigest> form = DigestOfFile(outcome.formPath))
            run.formSha256 = form->sha256;
    }
}

}  // namespace tolvane
