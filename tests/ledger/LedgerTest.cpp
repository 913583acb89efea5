#include "ledger/Ledger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/LedgerTime.h"
#include "ledger/PlannedRun.h"
#include "ledger/RecordedFile.h"
#include "support/FixedClock.h"
#include "support/OwnerOnly.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

using test::ClockAt;
using test::PassedPayroll;
using test::TempFolder;

class LedgerTest : public ::testing::Test {
protected:
    // A passed check of a two-record source in the folder.
    ValidationState Check(const std::string& lastAmount = "20")
    {
        const std::vector<test::Record> records = {
            {"6222020200112233", Utf8ToGbk("张三"), "1500.50", 150050},
            {"6228480012345678901", Utf8ToGbk("李四"), lastAmount, std::stoll(lastAmount) * 100},
        };
        ValidationState check = PassedPayroll(records, "123461789", folder.Path().string(), "pay.DAT");
        check.m_srcPath = folder.Write("pay.txt", check.m_recordText);
        return check;
    }

    LedgerRun Planned(Ledger& ledger, const LocalClock& clock, const std::string& lastAmount = "20")
    {
        LedgerRun run = PlannedRun(Check(lastAmount), Utf8ToGbk("某某公司"), clock, ledger);
        run.datPath = folder.Write("pay.DAT", "encrypted " + run.timeLocal);
        run.datSha256 = "0";
        run.code = "04207";
        return run;
    }

    std::string LedgerPath() const { return folder.File("ledger.db"); }

    TempFolder folder;
};

TEST_F(LedgerTest, KeepsRunsInTheOrderRecordedWhateverTheClockSays)
{
    Ledger ledger = Ledger::Open(LedgerPath());
    ASSERT_EQ(ledger.Access(), LedgerAccess::ReadWrite);
    EXPECT_TRUE(ledger.Notes().empty());
    // The second run in the same second as the first, the third after the clock went back a month.
    const LocalClock clocks[] = {
        ClockAt(2027, 1, 3, 16, 32, 5), ClockAt(2027, 1, 3, 16, 32, 5), ClockAt(2026, 12, 3, 8, 0, 0)};
    for (const LocalClock& clock : clocks) {
        LedgerRun run = Planned(ledger, clock);
        EXPECT_TRUE(ledger.Record(run).empty());
    }
    const std::vector<LedgerRun> runs = ledger.Runs({}).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].id, 3);
    EXPECT_EQ(runs[0].timeLocal, "2026-12-03 08:00:00");
    EXPECT_EQ(runs[1].id, 2);
    EXPECT_EQ(runs[2].id, 1);

    const LedgerRun& kept = runs[2];
    EXPECT_EQ(kept.unitNumber, "123461789");
    EXPECT_EQ(GbkToUtf8(kept.unitName), "某某公司");
    EXPECT_EQ(kept.recordCount, 2);
    EXPECT_EQ(kept.totalCents, 152050);
    EXPECT_EQ(kept.otherBankCount, 2);
    EXPECT_EQ(kept.code, "04207");
    EXPECT_EQ(kept.sourceSize, static_cast<int64_t>(folder.Read("pay.txt").size()));
    EXPECT_EQ(kept.sourceSha256.size(), 64u);
    EXPECT_TRUE(kept.pairs.hashes.empty()) << "listed without the pairs unless asked";

    RunSelection december;
    december.month = "2026-12";
    EXPECT_EQ(ledger.Runs(december).runs.size(), 1u);
    RunSelection otherUnit;
    otherUnit.unitNumber = Text("123461788");
    EXPECT_TRUE(ledger.Runs(otherUnit).runs.empty());
}

TEST_F(LedgerTest, GuardsAgainstTheSamePayAndHoldsNoAccountOrAmountInTheClear)
{
    Ledger ledger = Ledger::Open(LedgerPath());
    LedgerRun first = Planned(ledger, ClockAt(2027, 1, 3, 16, 32));
    ASSERT_EQ(first.pairs.hashes.size(), 2u);
    ASSERT_TRUE(ledger.Record(first).empty());

    // The same accounts and amounts, "20" written as "20.00": the same pairs, other content.
    LedgerRun again = Planned(ledger, ClockAt(2027, 1, 20, 9, 0), "20.00");
    again.recordCount = 3;  // not the same count, so only the pairs can tell
    const Ledger::Guard guard = ledger.CheckBeforeEncrypt(again);
    ASSERT_TRUE(guard.match);
    EXPECT_EQ(guard.match->rule, RepeatRule::MostPairs);
    EXPECT_EQ(guard.match->sharePercent, 100);
    EXPECT_EQ(guard.match->earlier.id, first.id);

    MarkConfirmedRepeat(again, *guard.match);
    ASSERT_TRUE(ledger.Record(again).empty());
    const LedgerRun kept = ledger.Runs({}).runs.front();
    EXPECT_TRUE(kept.confirmedRepeat);
    EXPECT_EQ(kept.repeatOf, first.id);

    // Another month's pay is let through.
    EXPECT_FALSE(ledger.CheckBeforeEncrypt(Planned(ledger, ClockAt(2027, 3, 20), "99")).match);

    ledger = Ledger::Open(folder.File("elsewhere.db"));  // closes the first, leaving one file
    const std::string bytes = folder.Read("ledger.db");
    for (const char* clear : {"6222020200112233", "6228480012345678901", "150050", "1500.50"})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
}

TEST_F(LedgerTest, AMissingKeyLeavesTheOldRunsPairsUncompared)
{
    {
        Ledger ledger = Ledger::Open(LedgerPath());
        LedgerRun run = Planned(ledger, ClockAt(2027, 1, 3));
        ASSERT_TRUE(ledger.Record(run).empty());
    }
    if (test::FilesKeepTheirAccessLists()) {
        EXPECT_TRUE(test::IsOwnerOnly(folder.File("ledger.key")));
    }
    std::filesystem::remove(folder.File("ledger.key"));

    Ledger ledger = Ledger::Open(LedgerPath());
    ASSERT_EQ(ledger.Notes().size(), 1u);
    EXPECT_EQ(GbkToUtf8(ledger.Notes()[0]),
        "台账密钥文件 " + folder.File("ledger.key") +
            " 不存在或已损坏，已新建密钥；此前记录的加密不能再按账号和金额比对。");
    LedgerRun samePairs = Planned(ledger, ClockAt(2027, 1, 4), "20.00");
    samePairs.recordCount = 3;
    EXPECT_FALSE(ledger.CheckBeforeEncrypt(samePairs).match);
    // The content rule needs no key.
    EXPECT_TRUE(ledger.CheckBeforeEncrypt(Planned(ledger, ClockAt(2027, 1, 4))).match);
}

TEST_F(LedgerTest, TellsARecordedFileThatMovedOrChanged)
{
    const std::string path = folder.Write("a.DAT", "bytes");
    Ledger ledger = Ledger::Open(LedgerPath());
    LedgerRun run = Planned(ledger, ClockAt(2027, 1, 3));
    EncryptOutcome outcome;
    outcome.datPath = path;
    AddWrittenFiles(run, outcome);
    EXPECT_EQ(StateOfRecordedFile(run.datPath, run.datSha256), RecordedFileState::Unchanged);
    folder.Write("a.DAT", "other bytes");
    EXPECT_EQ(StateOfRecordedFile(run.datPath, run.datSha256), RecordedFileState::Changed);
    std::filesystem::rename(path, folder.File("b.DAT"));
    EXPECT_EQ(StateOfRecordedFile(run.datPath, run.datSha256), RecordedFileState::Missing);
    EXPECT_EQ(GbkToUtf8(RecordedFileStateText(RecordedFileState::Missing)), "已移动或删除");
    EXPECT_EQ(GbkToUtf8(RecordedFileStateText(RecordedFileState::Changed)), "已被修改");
}

}  // namespace
}  // namespace tolvane
