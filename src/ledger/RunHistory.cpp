#include "ledger/RunHistory.h"

#include <algorithm>
#include <filesystem>

#include "file/PathText.h"
#include "ledger/Ledger.h"
#include "payroll/ShownFigures.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

Text HistoryRow::TimeText() const
{
    return run.timeLocal.substr(0, 16);
}

Text HistoryRow::TotalText() const
{
    return GroupedYuan(run.totalCents);
}

Text HistoryRow::DatText() const
{
    Text shown = Utf8ToGbk(std::string(FileNamePart(run.datPath)));
    if (const Text state = RecordedFileStateText(datState); !state.empty())
        shown += GBK("（") + state + GBK("）");
    return shown;
}

std::string HistoryRow::Month() const
{
    return run.timeLocal.substr(0, 7);
}

History ReadHistory(const std::string& path)
{
    History history;
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing)))
        return history;
    Ledger::Options reading;
    reading.readOnly = true;
    Ledger ledger = Ledger::Open(path, reading);
    history.notes = ledger.Notes();
    Ledger::Listing listing = ledger.Runs({});
    if (!listing.note.empty())
        history.notes.push_back(listing.note);
    for (LedgerRun& run : listing.runs) {
        HistoryRow row;
        row.datState = StateOfRecordedFile(run.datPath, run.datSha256);
        row.formState = run.formSha256.empty() ? RecordedFileState::Missing
                                               : StateOfRecordedFile(run.formPath, run.formSha256);
        row.run = std::move(run);
        history.rows.push_back(std::move(row));
    }
    return history;
}

std::vector<std::string> HistoryMonths(const std::vector<HistoryRow>& rows)
{
    std::vector<std::string> months;
    for (const HistoryRow& row : rows)
        months.push_back(row.Month());
    // Runs keep the order they were recorded in, which a clock set back breaks.
    std::sort(months.begin(), months.end(), std::greater<>());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return months;
}

std::vector<Text> HistoryUnits(const std::vector<HistoryRow>& rows)
{
    std::vector<Text> units;
    for (const HistoryRow& row : rows)
        if (std::find(units.begin(), units.end(), row.run.unitNumber) == units.end())
            units.push_back(row.run.unitNumber);
    return units;
}

std::vector<size_t> FilterHistory(const std::vector<HistoryRow>& rows,
    const std::optional<std::string>& month, const std::optional<Text>& unitNumber)
{
    std::vector<size_t> chosen;
    for (size_t i = 0; i < rows.size(); ++i)
        if ((!month || rows[i].Month() == *month) && (!unitNumber || rows[i].run.unitNumber == *unitNumber))
            chosen.push_back(i);
    return chosen;
}

const HistoryRow* PreviousRunOfUnit(const std::vector<HistoryRow>& rows, size_t index)
{
    for (size_t i = index + 1; i < rows.size(); ++i)
        if (rows[i].run.unitNumber == rows[index].run.unitNumber)
            return &rows[i];
    return nullptr;
}

}  // namespace tolvane
