#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/LedgerRun.h"
#include "ledger/RecordedFile.h"
#include "text/Text.h"

namespace tolvane {

// One recorded run as the history lists it, with how its files stand now.
struct HistoryRow {
    LedgerRun run;
    RecordedFileState datState = RecordedFileState::Unchanged;
    RecordedFileState formState = RecordedFileState::Unchanged;  // Missing when no form was written

    // GBK: "YYYY-MM-DD HH:MM", grouped yuan, and the file's name with how it stands.
    Text TimeText() const;
    Text TotalText() const;
    Text DatText() const;
    std::string Month() const;  // "YYYY-MM"
};

struct History {
    std::vector<HistoryRow> rows;  // newest first
    std::vector<Text> notes;       // GBK: what the clerk is told about the ledger
};

// Every run of the ledger at `path`, read without making, migrating or
// setting aside anything; a missing ledger simply holds none.
History ReadHistory(const std::string& path);

// The months of `rows`, newest first, and their unit numbers in the order
// they appear, each once.
std::vector<std::string> HistoryMonths(const std::vector<HistoryRow>& rows);
std::vector<Text> HistoryUnits(const std::vector<HistoryRow>& rows);

// The indexes of the rows of `month` and `unitNumber`; an empty filter takes every row.
std::vector<size_t> FilterHistory(const std::vector<HistoryRow>& rows,
    const std::optional<std::string>& month, const std::optional<Text>& unitNumber);

// The unit's run recorded before rows[index], whatever month it fell in; nullptr when none.
const HistoryRow* PreviousRunOfUnit(const std::vector<HistoryRow>& rows, size_t index);

}  // namespace tolvane
