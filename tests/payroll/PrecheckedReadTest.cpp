#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PayrollTestSupport.h"
#include "payroll/LineSplitter.h"
#include "payroll/PrecheckedRead.h"
#include "payroll/RecordChecker.h"
#include "payroll/SeparatedSource.h"
#include "payroll/ValidationSummary.h"
#include "workbook/ReadProgress.h"
#include "text/GbkLiteral.h"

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
    SeparatedSource source(state, kPrefixes);
    ReadTextLines(line + "\n", source);
    return state.m_records.size() == 1 && state.m_records.Entry(0).problems == 0;
}

TEST(PrecheckedRead, ALineIsFoundPassingExactlyWhenTheWholeChecksPassIt)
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
        "6228480012345678~|" + name + "~|-5",
        "6228480012345678~|" + name + "~|+5",
        "6228480012345678~|" + name + "~|1e3",
        "6228480012345678~|" + name + "~|",
        "6228480012345678~|" + name,
        "6228480012345678~|~|1",
        "6228480012345678",
        Text("6228480012345678~|a\0b~|1", 24),
    };
    // Lines that pass, left to the whole checks: spaces inside the account,
    // an amount too long to pack.
    const Text leftToTheWholeChecks[] = {
        "6228 4800 1234 5678~|" + name + "~|1",
        "6228480012345678~|" + name + "~|" + Text(300, '0') + "1",
        "6228480012345678~|" + Text(300, 'n') + "~|1",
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
        std::vector<PrecheckedLine> passed;
        PrecheckLines(line + "\n", sep, prefixes, passed);
        EXPECT_TRUE(passed.empty());
    }
}

// A source of every kind of line: records that pass, faults of each rule,
// accounts that repeat far apart, blank lines, lines over the bound, both
// line ends, and a last line with no line break.
Text MixedSource(int records)
{
    const Text name = GBK("张三丰");
    Text source;
    for (int i = 0; i < records; ++i) {
        Text account = std::to_string(6228480000000000LL + i);
        Text amount = std::to_string(1000 + i % 4000) + ".50";
        Text line;
        switch (i % 97) {
        case 3: account = std::to_string(6228480000000000LL + i / 3); break;  // repeats an earlier one
        case 11: account = "62284 80000" + std::to_string(i); break;
        case 17: account = "12345"; break;
        case 23: amount = "12.345"; break;
        case 29: amount = "12.3O"; break;
        case 31: amount = "0"; break;
        case 37: line = "  " + account + " ~| " + name + " ~|" + amount + "\t"; break;
        case 41: line = account + "~|" + name + "~|" + amount + "~|note"; break;
        case 43: line = ""; break;
        case 47: line = "a"; break;
        default: break;
        }
        if (i % 1009 == 500)
            line = account + "~|" + name + "~|" + Text(kMaxLineBytes, '0') + "1";  // over the bound
        if (i % 211 == 7)
            account = std::to_string(6228480000000000LL + i % 50);  // the same few accounts again and again
        if (line.empty() && i % 97 != 43)
            line = account + "~|" + (i % 89 == 5 ? Text("x") : name) + "~|" + amount;
        source += line + (i % 3 == 0 ? "\n" : "\r\n");
    }
    return source + "6228480000000001~|" + name + "~|1.00\r";
}

ValidationState Read(const Text& source, const PieceReading* reading)
{
    ValidationState state;
    ResetResults(state);
    {
        SeparatedSource lines(state, kPrefixes);
        if (reading)
            ReadSeparatedLines(ByteInput::InMemory(source), lines, *reading);
        else
            ReadLines(ByteInput::InMemory(source), lines);
    }
    SummarizeValidation(state);
    return state;
}

void ExpectTheSame(const ValidationState& got, const ValidationState& want, const Text& source)
{
    EXPECT_EQ(Shown(got.m_messageText), Shown(want.m_messageText));
    EXPECT_EQ(Shown(got.m_recordText), Shown(want.m_recordText));
    EXPECT_EQ(got.m_recordCount, want.m_recordCount);
    EXPECT_EQ(got.m_totalCents, want.m_totalCents);
    EXPECT_EQ(got.m_ownBankCount, want.m_ownBankCount);
    EXPECT_EQ(got.m_otherBankCount, want.m_otherBankCount);
    EXPECT_EQ(got.m_unlistedWarnings, want.m_unlistedWarnings);
    EXPECT_EQ(got.m_unlistedErrorLines, want.m_unlistedErrorLines);
    EXPECT_EQ(got.m_passed, want.m_passed);
    EXPECT_EQ(got.m_records.CheckedCount(), want.m_records.CheckedCount());
    ASSERT_EQ(got.m_records.size(), want.m_records.size());
    for (size_t i = 0; i < got.m_records.size(); ++i) {
        const RecordResult a = got.m_records.At(i, got.m_recordText);
        const RecordResult b = want.m_records.At(i, want.m_recordText);
        EXPECT_EQ(a.line, b.line) << "record " << i;
        EXPECT_EQ(a.status, b.status) << "record " << i;
        EXPECT_EQ(std::vector<int64_t>(a.sameAccount.begin(), a.sameAccount.end()),
            std::vector<int64_t>(b.sameAccount.begin(), b.sameAccount.end()))
            << "record " << i;
        EXPECT_EQ(Shown(got.m_records.Messages(i, got.m_recordText)),
            Shown(want.m_records.Messages(i, want.m_recordText)))
            << "record " << i;
    }
    // The duplicate index: every account with the same latest line.
    ASSERT_EQ(got.m_accountIndex.size(), want.m_accountIndex.size());
    for (int i = 0; i < 40'000; i += 7) {
        const Text account = std::to_string(6228480000000000LL + i);
        EXPECT_EQ(got.m_accountIndex.LatestLine(account), want.m_accountIndex.LatestLine(account)) << account;
    }
    EXPECT_NE(want.m_warningText, "");
    EXPECT_NE(want.m_errorText.find(GBK("该行长度超过65536字节!")), Text::npos);
    EXPECT_GT(source.size(), size_t {1} << 20);
}

// Lines found passing on other threads, whatever the pieces and however
// many threads, come to what one thread reading the lines gives: messages,
// their order, counts, record results, repeats across pieces.
TEST(PrecheckedRead, ManyThreadsComeToWhatOneGives)
{
    struct {
        size_t pieceBytes;
        unsigned threads;
    } const cases[] = {
        {4096, 3},           // lines over the bound span pieces
        {65536 + 7, 2},      // pieces that end inside a CR LF now and then
        {1 << 20, 7},
        {1000, 1},
    };
    // The last line left open, and ended: then a record found passing ahead is the last one.
    for (const Text& source : {MixedSource(30'000), MixedSource(30'000) + "\n"}) {
        const ValidationState one = Read(source, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pieceBytes << " bytes, " << c.threads << " threads, "
                                            << (source.back() == '\n' ? "ended" : "open"));
            const PieceReading reading {c.pieceBytes, 0, c.threads};
            ExpectTheSame(Read(source, &reading), one, source);
        }
    }
}

TEST(PrecheckedRead, ProgressAndCancellingStayWithTheReadingThread)
{
    const Text source = MixedSource(30'000);
    const PieceReading reading {4096, 0, 3};
    const auto lines = static_cast<uint64_t>(std::count(source.begin(), source.end(), '\n') + 1);
    {
        ReadProgress progress;
        const ScopedReadProgress installed(progress);
        const ValidationState state = Read(source, &reading);
        EXPECT_EQ(progress.rows.load(), lines);
        EXPECT_EQ(state.m_records.CheckedCount(), Read(source, nullptr).m_records.CheckedCount());
    }
    {
        ReadProgress progress;
        progress.cancelled = true;
        const ScopedReadProgress installed(progress);
        EXPECT_EQ(Read(source, &reading).m_records.CheckedCount(), 0u);
    }
}

}  // namespace
}  // namespace tolvane
