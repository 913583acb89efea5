#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "payroll/PayrollRecord.h"
#include "text/Text.h"

namespace tolvane {

// The count and the total in fen of one run.
struct RunTotals {
    int64_t count = 0;
    int64_t cents = 0;
};

// An account paid in both runs, with its records in each.
struct AccountChange {
    Text account;
    PayrollRecords previous;
    PayrollRecords current;
    int64_t previousCents = 0;  // what the account receives in each run
    int64_t currentCents = 0;
};

// A name paid last time that is now (also) paid to an account it was not
// paid to before, with every record of that name in each run.
struct Diversion {
    Text name;
    PayrollRecords previous;
    PayrollRecords current;
};

// Findings past what a comparison lists, by kind: counted, not kept.
struct UnlistedFindings {
    int64_t diverted = 0;
    int64_t added = 0;
    int64_t gone = 0;
    int64_t renamed = 0;
    int64_t amountChanged = 0;

    bool Any() const { return diverted || added || gone || renamed || amountChanged; }
};

// What changed from one payroll run to the next, by account. Accounts and
// names are compared after trimming; a name held by several accounts, or an
// account paid several times, is listed with all of its records as it is.
struct PayrollComparison {
    std::vector<Diversion> diverted;     // the most telling finding: listed first everywhere
    PayrollRecords added;                // records of accounts not paid last time
    PayrollRecords gone;                 // last time's records of accounts no longer paid
    std::vector<AccountChange> renamed;  // the names of an account differ
    std::vector<AccountChange> amountChanged;
    RunTotals previous;
    RunTotals current;
    RunTotals difference;  // current less previous
    UnlistedFindings unlisted;

    bool HasFindings() const;
};

inline constexpr int kDefaultChangePercent = 30;

// How many bytes of account, name and amount texts the findings list at most,
// as the check bounds its messages: two sources of long lines that all
// differ would otherwise be copied into the findings and the report several
// times over.
inline constexpr size_t kMaxListedComparisonBytes = 4u << 20;

// Compares two runs. An account's amount (the sum of its records) counts as
// changed when it moved by more than `changePercent` percent of the previous
// amount, or grew to more than twice it whatever the percentage. Findings
// come in the order of the current run (the previous run's for `gone`).
// Once the findings' texts reach `listedBytes`, the further findings of every
// kind are counted in `unlisted` instead.
PayrollComparison ComparePayrolls(const PayrollRecords& previous, const PayrollRecords& current,
    int changePercent = kDefaultChangePercent, size_t listedBytes = kMaxListedComparisonBytes);

// The comparison as the screens and the command-line tool show it, GBK, each
// line ending in "\r\n": both runs' totals and their difference, then each
// kind of finding under its heading, name diversions first.
Text ComparisonReportText(const PayrollComparison& comparison, int changePercent = kDefaultChangePercent);

// The lines that go before the report when a run compared is a source that
// failed its check (GBK, "\r\n" each); empty when both passed.
Text FailedRunsText(bool previousPassed, bool currentPassed);

}  // namespace tolvane
