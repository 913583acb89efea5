#include "payroll/RecordView.h"

#include <string>

#include <gtest/gtest.h>

#include "PayrollTestSupport.h"
#include "payroll/ControlTotals.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::Shown;
using test::ValidateText;

// Record 2 has a letter O among the digits of its account and amount; 1 and 3
// share an account; 4 breaks the name and range rules.
const char* const kMixedSource =
    "6228480012345678~|张三~|1500\n"
    "62883200003112O7~|李四~|12O0\n"
    "6228480012345678~|王五~|100\n"
    "6228480012345679~|a~|50000.01\n";

ValidationState Mixed()
{
    return ValidateText(Utf8ToGbk(kMixedSource));
}

TEST(RecordView, StatusAndMarkedBytesPerRecord)
{
    const ValidationState state = Mixed();
    ASSERT_EQ(state.m_records.size(), 4u);
    struct Case {
        size_t index;
        const char* status;
        std::vector<std::pair<uint32_t, uint32_t>> account, amount;
    };
    const Case cases[] = {
        {0, "警告：账号同第3笔", {}, {}},
        {1, "错误", {{14, 1}}, {{2, 1}}},
        {2, "警告：账号同第1笔", {}, {}},
        {3, "错误", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const RecordResult record = state.m_records.At(c.index, state.m_recordText);
        EXPECT_EQ(Shown(StatusText(record)), c.status);
        EXPECT_EQ(MarkedBytes(record, RecordField::Account), c.account);
        EXPECT_EQ(MarkedBytes(record, RecordField::Amount), c.amount);
        EXPECT_TRUE(MarkedBytes(record, RecordField::Name).empty());
    }
}

TEST(RecordView, StatusNamesTheFirstTenOtherRecordsOfAnAccountAndCountsTheRest)
{
    // Thirteen records share one account; a list of all others at every
    // record would grow with the square of a sheet's records.
    std::string source;
    for (int i = 0; i < 13; ++i)
        source += "6228480012345678~|张三~|" + std::to_string(100 + i) + "\n";
    const ValidationState state = ValidateText(Utf8ToGbk(source));
    ASSERT_EQ(state.m_records.size(), 13u);
    struct Case {
        size_t index;
        const char* status;
    };
    const Case cases[] = {
        {0, "警告：账号同第2、3、4、5、6、7、8、9、10、11笔等12笔"},
        {10, "警告：账号同第1、2、3、4、5、6、7、8、9、10笔等12笔"},
        {12, "警告：账号同第1、2、3、4、5、6、7、8、9、10笔等12笔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Shown(StatusText(state.m_records.At(c.index, state.m_recordText))), c.status);
    }

    // Ten others are all named, with no count.
    source.clear();
    for (int i = 0; i < 11; ++i)
        source += "6228480012345678~|张三~|" + std::to_string(100 + i) + "\n";
    const ValidationState eleven = ValidateText(Utf8ToGbk(source));
    EXPECT_EQ(Shown(StatusText(eleven.m_records.At(0, eleven.m_recordText))),
        "警告：账号同第2、3、4、5、6、7、8、9、10、11笔");
}

TEST(RecordView, FiguresOfWhatWasReadStandBesideAFailedCheck)
{
    const ValidationState state = Mixed();
    EXPECT_FALSE(state.m_passed);
    const ReadFigures figures = CountRead(state.m_records);
    EXPECT_EQ(figures.records, 4);
    EXPECT_EQ(figures.errors, 2);
    EXPECT_EQ(figures.warnings, 2);
    EXPECT_EQ(figures.validCents, 160000);
    EXPECT_EQ(Shown(ReadFiguresLine(figures)), "已读取4笔，错误2笔，警告2笔，有效金额合计1600.00元");
}

TEST(RecordView, FiguresSayWhenNotEveryRecordWasKept)
{
    // A text source keeps the results of its first 3,000 records only.
    std::string source;
    for (int i = 0; i < 3002; ++i)
        source += std::to_string(6228480000000000LL + i) + (i == 0 ? "~|a~|1\n" : "~|zhang~|1\n");
    const ValidationState state = ValidateText(source);
    const ReadFigures figures = CountRead(state.m_records);
    EXPECT_EQ(figures.records, 3002);
    EXPECT_EQ(figures.kept, 3000);
    EXPECT_EQ(Shown(ReadFiguresLine(figures)), "已读取3002笔，其中前3000笔：错误1笔，警告0笔，有效金额合计2999.00元");
    EXPECT_TRUE(CheckControlTotals(state, ControlTotals {3002, std::nullopt}).matches);
}

// An expected total is compared with every amount read, not with the valid
// ones: the line names that figure too, as the control check's message does.
TEST(RecordView, FiguresNameTheAmountAnExpectedTotalIsComparedWith)
{
    std::string many;
    for (int i = 0; i < 3002; ++i)
        many += std::to_string(6228480000000000LL + i) + (i == 0 ? "~|a~|1\n" : "~|zhang~|1\n");
    struct Case {
        const char* what;
        ValidationState state;
        const char* line;
        const char* control;
    };
    const Case cases[] = {
        {"errors among the records", Mixed(),
            "已读取4笔，错误2笔，警告2笔，读取金额合计51612.01元，有效金额合计1600.00元",
            "总金额与预期不符：预期1600.00元，读取51612.01元，多50012.01元"},
        // The figure covers every record read, not only the kept ones.
        {"not every record kept", ValidateText(many),
            "已读取3002笔，读取金额合计3002.00元，其中前3000笔：错误1笔，警告0笔，有效金额合计2999.00元",
            "总金额与预期不符：预期1600.00元，读取3002.00元，多1402.00元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Shown(ReadFiguresLine(CountRead(c.state.m_records), c.state.m_totalCents)), c.line);
        EXPECT_EQ(
            Shown(CheckControlTotals(c.state, ControlTotals {std::nullopt, 160000}).message), c.control);
    }
}

TEST(RecordView, FilterByStatus)
{
    struct Case {
        RecordFilter filter;
        bool ok, warning, error;
    };
    for (const Case& c : {Case {RecordFilter::All, true, true, true}, Case {RecordFilter::Errors, false, false, true},
             Case {RecordFilter::Warnings, false, true, false}}) {
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Ok), c.ok);
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Warning), c.warning);
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Error), c.error);
    }
}

TEST(RecordView, EveryMessageLineNamesItsRecord)
{
    const ValidationState state = Mixed();
    // 验证失败！ / 警告信息： / the repeat of record 3 / 错误信息： / record 2's header and
    // two messages / record 4's header and two messages / the empty line after the last break.
    const std::vector<int64_t> lines = MessageLineRecords(state);
    EXPECT_EQ(lines, (std::vector<int64_t> {0, 0, 3, 0, 2, 2, 2, 4, 4, 4, 0}))
        << Shown(state.m_messageText);
    EXPECT_EQ(FirstMessageLine(lines, 3), 2);
    EXPECT_EQ(FirstMessageLine(lines, 2), 4);
    EXPECT_EQ(FirstMessageLine(lines, 4), 7);
    EXPECT_EQ(FirstMessageLine(lines, 1), -1);
}

TEST(RecordView, ARawLineWithALoneCarriageReturnTakesTwoLines)
{
    const ValidationState state = ValidateText(Utf8ToGbk("6228480012345678~|张\r三~|0\n6228480012345679~|李四~|-1\n"));
    // 验证失败！ / 错误信息： / "[1行][6228480012345678~|张" / "三~|0]:" / its message /
    // record 2's header and its two messages / the empty line after the last break.
    EXPECT_EQ(MessageLineRecords(state), (std::vector<int64_t> {0, 0, 1, 1, 1, 2, 2, 2, 0}))
        << Shown(state.m_messageText);
}

TEST(RecordView, FileWideErrorsBelongToNoRecord)
{
    // A zero amount fails the record and the file: "总金额为0" follows the
    // record's messages without a line break of its own.
    const ValidationState state = ValidateText(Utf8ToGbk("6228480012345678~|张三~|0\n"));
    const std::vector<int64_t> lines = MessageLineRecords(state);
    ASSERT_EQ(lines.size(), 5u) << Shown(state.m_messageText);
    EXPECT_EQ(lines[2], 1);
    EXPECT_EQ(lines[4], 0);  // "总金额为0"
}

TEST(ControlTotals, ParseWhatTheClerkTyped)
{
    struct Case {
        const char* text;
        bool valid;
        std::optional<int64_t> count, cents;
    };
    const Case cases[] = {
        {"", true, std::nullopt, std::nullopt},
        {"  ", true, std::nullopt, std::nullopt},
        {" 3000 ", true, 3000, 300000},
        {"1,234.5", false, std::nullopt, 123450},
        {"1234567.89", false, std::nullopt, 123456789},
        {"12,34", false, std::nullopt, std::nullopt},
        {"1.234", false, std::nullopt, std::nullopt},
        {"-5", false, std::nullopt, std::nullopt},
        {"12a", false, std::nullopt, std::nullopt},
        {"99999999999999999999", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool countValid = false, centsValid = false;
        EXPECT_EQ(ParseExpectedCount(c.text, countValid), c.count);
        EXPECT_EQ(ParseExpectedCents(c.text, centsValid), c.cents);
        EXPECT_EQ(countValid, c.valid || c.count.has_value());
        EXPECT_EQ(centsValid, c.valid || c.cents.has_value());
    }
}

TEST(ControlTotals, SayWhichFigureDiffersAndByHowMuch)
{
    const ValidationState state = ValidateText(Utf8ToGbk("6228480012345678~|张三~|1500\n6228480012345679~|李四~|100\n"));
    ASSERT_TRUE(state.m_passed);
    struct Case {
        std::optional<int64_t> count, cents;
        const char* message;  // empty when they match
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, ""},
        {2, 160000, ""},
        {3, std::nullopt, "总笔数与预期不符：预期3笔，读取2笔，少1笔"},
        {std::nullopt, 160050, "总金额与预期不符：预期1600.50元，读取1600.00元，少0.50元"},
        {1, 100000, "总笔数与预期不符：预期1笔，读取2笔，多1笔；总金额与预期不符：预期1000.00元，读取1600.00元，多600.00元"},
    };
    for (const Case& c : cases) {
        const ControlCheck check = CheckControlTotals(state, ControlTotals {c.count, c.cents});
        EXPECT_EQ(Shown(check.message), c.message);
        EXPECT_EQ(check.matches, std::string(c.message).empty());
    }
}

}  // namespace
}  // namespace tolvane
