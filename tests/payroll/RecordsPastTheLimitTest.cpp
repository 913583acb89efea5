#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FakeSheetReader.h"
#include "PayrollTestSupport.h"
#include "payroll/AccountIndex.h"
#include "payroll/LineSplitter.h"
#include "payroll/MessageLineRecords.h"
#include "payroll/ReadFigures.h"
#include "payroll/SeparatedLines.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::Cell;
using test::FakeReaders;
using test::FakeWorkbook;
using test::Shown;
using test::TempFolder;

ValidationState ReadText(const Text& source)
{
    ValidationState state;
    ResetResults(state);
    {
        SeparatedLines lines(state, {"6228"});
        ReadLines(ByteInput::InMemory(source), lines);
    }
    SummarizeValidation(state);
    return state;
}

// One record of the payroll below, in UTF-8.
struct Fields {
    std::string account, name, amount;
};

// 5,000 records, with a blank line now and then so that lines and records
// differ: record 3,000 passes; past it, 3,001 and 4,000 break a rule, 3,003
// repeats record 10's account, and 3,600 repeats the account 3,500 brought
// in. Every other record past 3,000 has no message.
constexpr int kRecords = 5'000;

Fields RecordFields(int record)
{
    // An amount without a point reads the same from a cell and from a line.
    Fields fields {std::to_string(6228480000000000LL + record), "张三", "1"};
    if (record == 3'003)
        fields.account = std::to_string(6228480000000000LL + 10);
    if (record == 3'600)
        fields.account = std::to_string(6228480000000000LL + 3'500);
    if (record == 3'001)
        fields.amount = "0";
    if (record == 4'000)
        fields.name = "a";
    return fields;
}

Text PayrollText()
{
    Text source;
    for (int record = 1; record <= kRecords; ++record) {
        const Fields f = RecordFields(record);
        source += Utf8ToGbk(f.account + "~|" + f.name + "~|" + f.amount + "\n");
        if (record % 700 == 0)
            source += "\n";
    }
    return source;
}

std::vector<SheetCell> PayrollCells()
{
    std::vector<SheetCell> cells;
    for (int record = 1; record <= kRecords; ++record) {
        const Fields f = RecordFields(record);
        const auto row = static_cast<uint32_t>(record);
        cells.push_back(Cell(row, 1, f.account.c_str()));
        cells.push_back(Cell(row, 2, f.name.c_str()));
        cells.push_back(Cell(row, 3, f.amount.c_str()));
    }
    return cells;
}

ValidationState ReadWorkbook()
{
    FakeWorkbook book;
    book.sheets.push_back({"Sheet1", PayrollCells()});
    book.rowCountHint = kRecords;
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write("pay.xls", "x");
    EXPECT_EQ(RunValidation(state, ExcelSetting {}, {"6228"}, FakeReaders(book)), "");
    return state;
}

std::vector<int64_t> Numbers(std::span<const int64_t> records)
{
    return {records.begin(), records.end()};
}

// Past the record limit every record the messages name is kept with its
// own fields and number, and the others are let go; a text and a workbook
// keep the same ones, down to the records that share an account.
TEST(RecordsPastTheLimit, EverySourceKeepsTheRecordsTheMessagesName)
{
    struct {
        const char* route;
        ValidationState state;
    } const routes[] = {
        {"text", ReadText(PayrollText())},
        {"workbook", ReadWorkbook()},
    };
    struct Kept {
        int64_t record;
        RecordStatus status;
        std::vector<int64_t> sameAccount;
    };
    const Kept past[] = {
        {3'001, RecordStatus::Error, {}},
        {3'003, RecordStatus::Warning, {10, 3'003}},
        {3'600, RecordStatus::Warning, {3'500, 3'600}},
        {4'000, RecordStatus::Error, {}},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        const ValidationState& state = r.state;
        const RecordResults& records = state.m_records;
        EXPECT_FALSE(state.m_passed);
        ASSERT_EQ(records.size(), size_t(kMaxRecords) + std::size(past));
        for (int64_t record : {int64_t {1}, int64_t {10}, int64_t {kMaxRecords}}) {
            const RecordResult kept = records.At(static_cast<size_t>(record - 1), state.m_recordText);
            EXPECT_EQ(kept.record, record);
            EXPECT_EQ(Shown(kept.account), RecordFields(static_cast<int>(record)).account) << record;
        }
        EXPECT_EQ(Numbers(records.At(9, state.m_recordText).sameAccount), (std::vector<int64_t> {10, 3'003}));
        for (size_t i = 0; i < std::size(past); ++i) {
            const Kept& want = past[i];
            SCOPED_TRACE(want.record);
            const size_t index = size_t(kMaxRecords) + i;
            EXPECT_EQ(records.IndexOf(want.record), index);
            const RecordResult kept = records.At(index, state.m_recordText);
            const Fields fields = RecordFields(static_cast<int>(want.record));
            EXPECT_EQ(kept.record, want.record);
            EXPECT_EQ(Shown(kept.account), fields.account);
            EXPECT_EQ(Shown(kept.name), fields.name);
            EXPECT_EQ(Shown(kept.amount), fields.amount);
            EXPECT_EQ(kept.status, want.status);
            EXPECT_EQ(Numbers(kept.sameAccount), want.sameAccount);
            // The message area's lines lead to the record they speak of.
            EXPECT_GE(FirstMessageLine(MessageLineRecords(state), want.record), 0);
        }
        EXPECT_FALSE(records.IndexOf(3'500));
        EXPECT_FALSE(records.IndexOf(3'002));

        const ReadFigures figures = CountRead(records);
        EXPECT_EQ(Shown(ReadFiguresLine(figures)),
            "已读取5000笔，其中前3000笔：错误0笔，警告1笔，有效金额合计3000.00元");
        EXPECT_EQ(Shown(LeftOutLine(figures)), "……第3000笔以后另有1996笔无验证信息的记录未列出");
    }
}

// A file within the limit lists all its records and says nothing of any left out.
TEST(RecordsPastTheLimit, AFileWithinTheLimitLeavesNoRecordOut)
{
    Text source;
    for (int record = 1; record <= kMaxRecords; ++record)
        source += std::to_string(6228480000000000LL + record) + "~|ab~|1\n";
    const ValidationState state = ReadText(source);
    EXPECT_TRUE(state.m_passed);
    EXPECT_EQ(state.m_records.size(), size_t(kMaxRecords));
    EXPECT_EQ(CountRead(state.m_records).leftOut, 0);
    EXPECT_EQ(LeftOutLine(CountRead(state.m_records)), "");
}

// A line too long to be read is a record of its own, within the limit and
// past it: it has its entry, so the records after it keep their numbers.
TEST(RecordsPastTheLimit, ALineTooLongToReadHasItsRecord)
{
    const Text good = "6228480012345678~|" + GBK("张三") + "~|1.00";
    const Text bad = "6228480012345679~|a~|1.00";
    const Text tooLong(kMaxLineBytes + 1, '7');
    struct {
        const char* what;
        int before;  // good records before the long line
    } const cases[] = {
        {"within the limit", 1},
        {"past the limit", kMaxRecords + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text source;
        for (int i = 0; i < c.before; ++i)
            source += std::to_string(6228480000000000LL + i) + "~|ab~|1\n";
        source += "\n" + tooLong + "\n" + bad + "\n";
        const ValidationState state = ReadText(source);
        const int64_t longRecord = c.before + 1;
        const std::string header = "[" + std::to_string(longRecord) + "行]:\r\n\t该行长度超过65536字节!\r\n";
        EXPECT_NE(Shown(state.m_errorText).find(header), std::string::npos);

        const std::optional<size_t> longIndex = state.m_records.IndexOf(longRecord);
        ASSERT_TRUE(longIndex);
        const RecordResult unread = state.m_records.At(*longIndex, state.m_recordText);
        EXPECT_EQ(unread.status, RecordStatus::Error);
        EXPECT_EQ(unread.line, longRecord + 1);  // after the blank line
        EXPECT_EQ(unread.account, "");
        EXPECT_EQ(
            Shown(state.m_records.Messages(*longIndex, state.m_recordText)), "\t该行长度超过65536字节!\r\n");
        const std::vector<int64_t> lines = MessageLineRecords(state);
        EXPECT_GE(FirstMessageLine(lines, longRecord), 0);

        const std::optional<size_t> badIndex = state.m_records.IndexOf(longRecord + 1);
        ASSERT_TRUE(badIndex);
        const RecordResult after = state.m_records.At(*badIndex, state.m_recordText);
        EXPECT_EQ(after.account, "6228480012345679");
        EXPECT_EQ(after.name, "a");
        EXPECT_EQ(state.m_records.CheckedCount(), uint64_t(longRecord + 1));
    }
}

// A file within the record limit lists every message, however long its
// lines; past the limit a section stops at its bound and counts the rest.
TEST(RecordsPastTheLimit, EveryMessageOfAFileWithinTheLimitIsListed)
{
    const Text longName(1'500, 'n');
    const Text longAccount(1'500, 'x');  // not numeric, and the same throughout
    struct {
        const char* what;
        int records;
        bool repeatAccount;
        int64_t unlistedErrors, unlistedWarnings;
    } const cases[] = {
        {"errors of 3,000 long records", kMaxRecords, false, 0, 0},
        {"repeats of 3,000 long accounts", kMaxRecords, true, 0, 0},
        {"errors of 4,000 long records", 4'000, false, 1'000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text source;
        for (int record = 1; record <= c.records; ++record) {
            const Text account = c.repeatAccount ? longAccount : std::to_string(6228480000000000LL + record);
            source += account + "~|" + longName + "~|0\n";
        }
        const ValidationState state = ReadText(source);
        EXPECT_EQ(state.m_unlistedErrorLines, c.unlistedErrors);
        EXPECT_EQ(state.m_unlistedWarnings, c.unlistedWarnings);
        const Text lastHeader = "[" + std::to_string(kMaxRecords) + GBK("行][");
        EXPECT_NE(state.m_errorText.find(lastHeader), Text::npos);
        const bool anyUnlisted = c.unlistedErrors + c.unlistedWarnings > 0;
        EXPECT_EQ(state.m_messageText.find(GBK("未列出")) != Text::npos, anyUnlisted);
        if (c.repeatAccount) {
            const Text repeat = GBK("\t账号[") + longAccount + GBK("]重复!\r\n");
            size_t count = 0;
            for (size_t at = state.m_warningText.find(repeat); at != Text::npos;
                 at = state.m_warningText.find(repeat, at + 1))
                ++count;
            EXPECT_EQ(count, size_t(kMaxRecords - 1));
        }
    }
}

// The duplicate index holds a bounded number of accounts; once it is full
// the messages say so, once, and the accounts it holds still warn.
TEST(RecordsPastTheLimit, AFullDuplicateIndexIsSaidOnce)
{
    const auto account = [](uint64_t i) { return std::to_string(6228480000000000ULL + i); };
    const Text& full = GBK("\t……账号过多，其后新出现的账号未检查是否重复\r\n");
    struct {
        const char* what;
        uint64_t distinct;
        bool said;
    } const cases[] = {
        {"as many accounts as it holds", AccountIndex::kMaxAccounts, false},
        {"one account more", AccountIndex::kMaxAccounts + 1, true},
        {"a few more", AccountIndex::kMaxAccounts + 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Text source;
        source.reserve(c.distinct * 24 + 64);
        for (uint64_t i = 0; i < c.distinct; ++i)
            source += account(i) + "~|ab~|1\n";
        // The first account repeats; so do the last ones, which the index may not hold.
        source += account(0) + "~|ab~|1\n";
        for (uint64_t i = c.distinct - 3; i < c.distinct; ++i)
            source += account(i) + "~|ab~|1\n";
        const ValidationState state = ReadText(source);
        EXPECT_NE(state.m_warningText.find(GBK("\t账号[") + account(0) + GBK("]重复!\r\n")), Text::npos);
        const size_t at = state.m_warningText.find(full);
        EXPECT_EQ(at != Text::npos, c.said);
        if (at != Text::npos) {
            EXPECT_EQ(state.m_warningText.find(full, at + 1), Text::npos);
        }
        EXPECT_NE(state.m_errorText.find(GBK("总笔数超过3000笔")), Text::npos);
    }
}

}  // namespace
}  // namespace tolvane
