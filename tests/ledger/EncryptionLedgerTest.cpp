#include "ledger/EncryptionLedger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/LedgerTexts.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

using test::ClockAt;
using test::TempFolder;

class EncryptionLedgerTest : public ::testing::Test {
protected:
    ValidationState Check()
    {
        ValidationState check =
            test::PassedPayroll({{"6222020200112233", Utf8ToGbk("张三"), "1500.50", 150050}}, "123461789",
                folder.Path().string(), "pay.DAT");
        check.m_srcPath = folder.Write("pay.txt", check.m_recordText);
        return check;
    }

    // What the encryption leaves once the file stands.
    EncryptOutcome Written(const std::string& name)
    {
        EncryptOutcome outcome;
        outcome.written = true;
        outcome.code = "04207";
        outcome.datPath = folder.Write(name, "encrypted");
        return outcome;
    }

    std::string LedgerPath() const { return folder.File("ledger.db"); }

    TempFolder folder;
    const LocalClock clock = ClockAt(2027, 1, 3, 16, 32, 5);
};

TEST_F(EncryptionLedgerTest, ASecondRunOfTheSamePayIsAskedAboutAndKeptAsConfirmed)
{
    {
        EncryptionLedger first(LedgerPath(), Check(), Utf8ToGbk("某某公司"), clock);
        EXPECT_FALSE(first.Match());
        EXPECT_TRUE(first.RepeatQuestionText().empty());
        first.Record(Written("I00001234ZIRA030120271632.DAT"));
        EXPECT_TRUE(first.TakeNotes().empty());
    }
    EncryptionLedger second(LedgerPath(), Check(), Utf8ToGbk("某某公司"), clock);
    ASSERT_TRUE(second.Match());
    EXPECT_EQ(GbkToUtf8(second.RepeatQuestionText()),
        "本单位已于2027年1月3日16:32加密过内容相同的代发文件 I00001234ZIRA030120271632.DAT，"
        "再次提交将重复发放工资。确定要再次加密吗？");
    second.ConfirmRepeat();
    second.Record(Written("I00001234ZIRA030120271633.DAT"));
    EXPECT_TRUE(second.TakeNotes().empty());

    const std::vector<LedgerRun> runs = Ledger::Open(LedgerPath()).Runs({}).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].confirmedRepeat);
    EXPECT_EQ(runs[0].repeatOf, runs[1].id);
    EXPECT_FALSE(runs[1].confirmedRepeat);
}

TEST_F(EncryptionLedgerTest, EveryNoteIsToldOnceInOneText)
{
    // A folder where the ledger should be: it opens, guards and records nothing.
    std::filesystem::create_directory(LedgerPath());
    EncryptionLedger ledger(LedgerPath(), Check(), Utf8ToGbk("某某公司"), clock);
    EXPECT_FALSE(ledger.Match());
    ledger.Record(Written("pay.DAT"));
    const std::string told = GbkToUtf8(ledger.TakeNotes());
    EXPECT_NE(told.find(GbkToUtf8(LedgerUnguardedText())), std::string::npos) << told;
    EXPECT_NE(told.find("本次加密未能记入加密台账"), std::string::npos) << told;
    // One note a line, none twice.
    const size_t lines = static_cast<size_t>(std::count(told.begin(), told.end(), '\n')) + 1;
    EXPECT_EQ(lines, 3u) << told;
    EXPECT_TRUE(ledger.TakeNotes().empty()) << "told once";
}

TEST_F(EncryptionLedgerTest, WithoutAPathNothingIsKeptOrTold)
{
    EncryptionLedger ledger({}, Check(), Utf8ToGbk("某某公司"), clock);
    EXPECT_FALSE(ledger.Match());
    ledger.ConfirmRepeat();
    ledger.Record(Written("pay.DAT"));
    EXPECT_TRUE(ledger.TakeNotes().empty());
    EXPECT_FALSE(std::filesystem::exists(LedgerPath()));
}

}  // namespace
}  // namespace tolvane
