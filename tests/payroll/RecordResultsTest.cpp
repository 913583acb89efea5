#include <gtest/gtest.h>

#include <vector>

#include "PayrollTestSupport.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::TempFolder;

using test::Shown;
using test::TempFolder;
using test::ValidateText;

// What the record table shows of each record, beside the message area.
struct Expected {
    int64_t line;
    const char* account;  // as the record text holds it, UTF-8
    int64_t cents;
    RecordStatus status;
    uint8_t faultyFields;  // bit (1 << field)
    const char* messages;  // UTF-8
    std::vector<int64_t> sameAccount;
};

constexpr uint8_t kAccount = 1, kName = 2, kAmount = 4;

TEST(RecordResults, EveryRecordCarriesWhatTheMessagesSayOfIt)
{
    const ValidationState state =
        ValidateText(Utf8ToGbk("6228480012345678~|张三~|1500.50\n"  // 1
                               "\n"                            // skipped: records keep their physical line
                               "62284800~|李四~|20\n"          // 2 account too short
                               "6228480012345678~|王五~|3\n"   // 3 repeats 1
                               "62284800123x5670~|z~|1.234\n"  // 4 account, name and amount
                               "\r\n"
                               "\n"
                               "6228480012345678~|钱七~|-1\n"       // 5 repeats 1, and an amount out of range
                               "6228480012345679~|孙八~|1a2b\n"));  // 6 amount not numeric
    const Expected expected[] = {
        {1, "6228480012345678", 150050, RecordStatus::Warning, 0, "", {1, 3, 5}},
        {3, "62284800", 2000, RecordStatus::Error, kAccount, "\t账号长度错误!\r\n", {}},
        {4, "6228480012345678", 300, RecordStatus::Warning, 0, "\t账号[6228480012345678]重复!\r\n",
            {1, 3, 5}},
        {5, "62284800123x5670", 100, RecordStatus::Error, kAccount | kName | kAmount,
            "\t账号非数字\r\n\t姓名长度错误\r\n\t金额[1.234]小数超长!\r\n", {}},
        {8, "6228480012345678", -100, RecordStatus::Error, kAmount,
            "\t账号[6228480012345678]重复!\r\n\t金额非数字[-1]\r\n\t工资金额错误!\r\n", {1, 3, 5}},
        {9, "6228480012345679", 100, RecordStatus::Error, kAmount, "\t金额非数字[1a2b]\r\n", {}},
    };
    ASSERT_EQ(state.m_records.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const RecordResult record = state.m_records.At(i, state.m_recordText);
        EXPECT_EQ(record.record, static_cast<int64_t>(i) + 1);
        EXPECT_EQ(record.line, e.line) << "record " << i + 1;
        EXPECT_EQ(Shown(record.account), e.account) << "record " << i + 1;
        EXPECT_EQ(record.cents, e.cents) << "record " << i + 1;
        EXPECT_EQ(record.status, e.status) << "record " << i + 1;
        EXPECT_EQ(record.faultyFields, e.faultyFields) << "record " << i + 1;
        EXPECT_EQ(Shown(state.m_records.Messages(i, state.m_recordText)), e.messages) << "record " << i + 1;
        EXPECT_EQ(std::vector<int64_t>(record.sameAccount.begin(), record.sameAccount.end()), e.sameAccount)
            << "record " << i + 1;
    }

    // The error section is the failing records' headers and their error lines, unchanged.
    Text errors;
    const char* const lines[] = {"62284800~|李四~|20", "62284800123x5670~|z~|1.234",
        "6228480012345678~|钱七~|-1", "6228480012345679~|孙八~|1a2b"};
    const int64_t numbers[] = {2, 4, 5, 6};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        errors += "[" + std::to_string(numbers[i]) + GBK("行][") + Utf8ToGbk(lines[i]) + "]:\r\n";
        Text own = state.m_records.Messages(static_cast<size_t>(numbers[i] - 1), state.m_recordText);
        const Text repeat = GBK("\t账号[6228480012345678]重复!\r\n");
        if (own.starts_with(repeat))
            own.erase(0, repeat.size());
        errors += own;
    }
    EXPECT_EQ(Shown(state.m_errorText), Shown(errors));
    EXPECT_EQ(
        Shown(state.m_warningText), "\t账号[6228480012345678]重复!\r\n\t账号[6228480012345678]重复!\r\n");
}

TEST(RecordResults, MarksPointAtTheRefusedBytesOfTheRecordText)
{
    const ValidationState state = ValidateText("62x8480012-45678~|zhang~|1a.5b\n");
    const RecordResult record = state.m_records.At(0, state.m_recordText);
    struct {
        RecordField field;
        std::string_view bytes;
    } const expected[] = {
        {RecordField::Account, "x"},
        {RecordField::Account, "-"},
        {RecordField::Amount, "a"},
        {RecordField::Amount, "b"},
    };
    ASSERT_EQ(record.marks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const RecordMark& mark = record.marks[i];
        EXPECT_EQ(mark.kind, RecordMark::Kind::NotNumeric);
        EXPECT_EQ(mark.field, expected[i].field) << i;
        const std::string_view field = mark.field == RecordField::Account ? record.account : record.amount;
        EXPECT_EQ(field.substr(mark.offset, mark.length), expected[i].bytes) << i;
    }
}

TEST(RecordResults, NoRecordsWithoutRecordLinesAndAFreshStartOnEveryRun)
{
    EXPECT_TRUE(ValidateText("").m_records.empty());
    // A first line without three or four fields stops the reading before any record.
    EXPECT_TRUE(ValidateText("6228480012345678~|zhang\n6228480012345679~|li~|1\n").m_records.empty());

    // A second run over the same state starts afresh.
    ValidationState state = ValidateText("6228480012345678~|zhang~|1\n6228480012345678~|li~|1\n");
    ASSERT_EQ(state.m_records.size(), 2u);
    TempFolder dir;
    state.m_srcPath = dir.Write("again.txt", "6228480012345678~|wang~|2\n");
    RunValidation(state, ExcelSetting {}, {});
    ASSERT_EQ(state.m_records.size(), 1u);
    const RecordResult record = state.m_records.At(0, state.m_recordText);
    EXPECT_EQ(record.status, RecordStatus::Ok);
    EXPECT_TRUE(record.sameAccount.empty());
    EXPECT_EQ(record.name, "wang");
}

}  // namespace
}  // namespace tolvane
