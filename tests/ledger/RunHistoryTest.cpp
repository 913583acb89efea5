#include "ledger/RunHistory.h"

#include <gtest/gtest.h>

#include "ledger/Ledger.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

HistoryRow Row(const char* time, const char* unit, RecordedFileState dat = RecordedFileState::Unchanged)
{
    HistoryRow row;
    row.run.timeLocal = time;
    row.run.unitNumber = unit;
    row.run.totalCents = 123456789;
    row.run.datPath = "/out/I00001234ZIRA030120271632.DAT";
    row.datState = dat;
    return row;
}

// Newest first by id; the third was recorded after the clock went back a month.
const std::vector<HistoryRow> kRows = {
    Row("2026-12-20 08:00:00", "123461234"),
    Row("2027-01-03 16:32:05", "123461789"),
    Row("2027-01-03 09:00:00", "123461234"),
    Row("2026-12-03 10:00:00", "123461234"),
};

TEST(RunHistoryTest, FiltersByMonthAndUnit)
{
    EXPECT_EQ(HistoryMonths(kRows), (std::vector<std::string> {"2027-01", "2026-12"}));
    EXPECT_EQ(HistoryUnits(kRows), (std::vector<Text> {"123461234", "123461789"}));
    struct Case {
        std::optional<std::string> month;
        std::optional<Text> unit;
        std::vector<size_t> rows;
    };
    const Case cases[] = {
        {{}, {}, {0, 1, 2, 3}},
        {"2027-01", {}, {1, 2}},
        {"2026-12", "123461234", {0, 3}},
        {{}, "123461789", {1}},
        {"2026-11", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterHistory(kRows, c.month, c.unit), c.rows)
            << c.month.value_or("") << c.unit.value_or("");
}

TEST(RunHistoryTest, ThePreviousRunIsTheUnitsOneRecordedBefore)
{
    EXPECT_EQ(PreviousRunOfUnit(kRows, 0), &kRows[2]);  // past the other unit, whatever its month
    EXPECT_EQ(PreviousRunOfUnit(kRows, 2), &kRows[3]);
    EXPECT_EQ(PreviousRunOfUnit(kRows, 1), nullptr);
    EXPECT_EQ(PreviousRunOfUnit(kRows, 3), nullptr);
}

TEST(RunHistoryTest, ShowsFiguresAndHowTheFileStands)
{
    const HistoryRow& row = kRows[1];
    EXPECT_EQ(row.TimeText(), "2027-01-03 16:32");
    EXPECT_EQ(row.TotalText(), "1,234,567.89");
    EXPECT_EQ(row.DatText(), "I00001234ZIRA030120271632.DAT");
    EXPECT_EQ(GbkToUtf8(Row("2027-01-03 16:32:05", "1", RecordedFileState::Missing).DatText()),
        "I00001234ZIRA030120271632.DAT（已移动或删除）");
    EXPECT_EQ(GbkToUtf8(Row("2027-01-03 16:32:05", "1", RecordedFileState::Changed).DatText()),
        "I00001234ZIRA030120271632.DAT（已被修改）");
}

TEST(RunHistoryTest, AMissingLedgerIsEmptyAndStaysMissing)
{
    test::TempFolder folder;
    const History history = ReadHistory(folder.File("ledger.db"));
    EXPECT_TRUE(history.rows.empty());
    EXPECT_TRUE(history.notes.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.File("ledger.db")));
}

}  // namespace
}  // namespace tolvane
