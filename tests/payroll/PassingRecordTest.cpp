#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PayrollTestSupport.h"
#include "payroll/LineSplitter.h"
#include "payroll/RecordChecker.h"
#include "payroll/SeparatedLines.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"
#include "workbook/ReadProgress.h"

namespace tolvane {
namespace {

using test::Shown;

const TextList kPrefixes = {"6228"};

// Whether the whole checks of `line`, as the only record of a source, find
// nothing wrong with it.
bool PassesTheWholeChecks(const Text& line)
{
    ValidationState state;
    ResetResults(state);
    SeparatedLines source(state, kPrefixes);
    ReadTextLines(line + "\n", source);
    return state.m_records.size() == 1 && state.m_records.Entry(0).problems == 0;
}

TEST(PassingRecord, ALineIsFoundPassingExactlyWhenTheWholeChecksPassIt)
{
    const Text name = GBK("张三");
    const std::string sep = "~|";
    const Text good = "6228480012345678~|" + name + "~|1500.00";
    const Text cases[] = {
        good,
        "  6228480012345678\t~| " + name + " ~|1500.00 ",
        "6228480012345678~|" + name + "~|1500.00~|",
        "6228480012345678~|" + name + "~|1500.00~|note",
        "6228480012345678~|" + name + "~|1500.00~#x",
        "1234567890~|" + name + "~|1",
        "12345678901234567890123456~|" + name + "~|1",
        "123456789~|" + name + "~|1",
        "123456789012345678901234567~|" + name + "~|1",
        "6228.48001234~|" + name + "~|1",
        "6228480012345678a~|" + name + "~|1",
        "~|" + name + "~|1",
        "6228480012345678~|a~|1",
        "6228480012345678~|ab~|1",
        "6228480012345678~|" + Text(200, 'n') + "~|1",
        "6228480012345678~|" + Text(201, 'n') + "~|1",
        "6228480012345678~|" + name + "~|0",
        "6228480012345678~|" + name + "~|0.01",
        "6228480012345678~|" + name + "~|50000",
        "6228480012345678~|" + name + "~|50000.00",
        "6228480012345678~|" + name + "~|50000.01",
        "6228480012345678~|" + name + "~|12..",
        "6228480012345678~|" + name + "~|..5",
        "6228480012345678~|" + name + "~|.",
        "6228480012345678~|" + name + "~|.5",
        "6228480012345678~|" + name + "~|5.",
        "6228480012345678~|" + name + "~|1.234",
        "6228480012345678~|" + name + "~|1.5.",
        "6228480012345678~|" + name + "~|1.5x",
        "6228480012345678~|" + name + "~|1.x",
        "6228480012345678~|" + name + "~|0001.05",
        "6228480012345678~|" + name + "~|.05",
        "6228480012345678~|" + name + "~|49999.9",
        "6228480012345678~|" + name + "~|99999999999999999999999.99",
        "6228480012345678~|" + name + "~|-5",
        "6228480012345678~|" + name + "~|+5",
        "6228480012345678~|" + name + "~|1e3",
        "6228480012345678~|" + name + "~|",
        "6228480012345678~|" + name,
        "6228480012345678~|~|1",
        "6228480012345678",
        Text("6228480012345678~|a\0b~|1", 24),
        "6228480012345678~|" + name + "~|" + Text(300, '0') + "1",
        "6228480012345678~|" + Text(300, 'n') + "~|1",
    };
    // A line that passes, left to the whole checks: spaces inside the account.
    const Text leftToTheWholeChecks[] = {
        "6228 4800 1234 5678~|" + name + "~|1",
    };
    const PrefixTable prefixes(kPrefixes);
    for (const Text& line : cases) {
        SCOPED_TRACE(Shown(line));
        const std::optional<PassingRecord> found = FindPassingRecord(line, sep, prefixes);
        EXPECT_EQ(found.has_value(), PassesTheWholeChecks(line));
        if (!found)
            continue;
        const ValidationState state = test::ValidateText(line + "\n", kPrefixes);
        EXPECT_EQ(found->cents, state.m_totalCents);
        EXPECT_EQ(found->ownBank, state.m_ownBankCount == 1);
        EXPECT_EQ(Text(found->account) + "~|" + Text(found->name) + "~|" + Text(found->amount) + "\r\n",
            state.m_recordText);
        EXPECT_EQ(found->hash, AccountIndex::Hash(found->account));
    }
    for (const Text& line : leftToTheWholeChecks) {
        SCOPED_TRACE(Shown(line));
        EXPECT_TRUE(PassesTheWholeChecks(line));
        EXPECT_FALSE(FindPassingRecord(line, sep, prefixes));
    }
}

// Every line read counts toward the progress shown, and a cancelled load
// checks no record, on the one route every size of source takes.
TEST(TextReading, ProgressCountsEveryLineAndCancellingChecksNothing)
{
    Text source;
    for (int i = 0; i < 5'000; ++i)
        source += std::to_string(6228480000000000LL + i) + (i % 7 == 0 ? "~|x~|1\n\n" : "~|ab~|1.50\r\n");
    const auto lines = static_cast<uint64_t>(std::count(source.begin(), source.end(), '\n'));
    const auto read = [&] {
        ValidationState state;
        ResetResults(state);
        SeparatedLines separated(state, kPrefixes);
        ReadTextLines(source, separated);
        return state.m_records.CheckedCount();
    };
    {
        ReadProgress progress;
        const ScopedReadProgress installed(progress);
        EXPECT_EQ(read(), 5'000u);
        EXPECT_EQ(progress.rows.load(), lines);
    }
    {
        ReadProgress progress;
        progress.cancelled = true;
        const ScopedReadProgress installed(progress);
        EXPECT_EQ(read(), 0u);
    }
}

}  // namespace
}  // namespace tolvane
