#include "payroll/RecordListing.h"

#include <gtest/gtest.h>

#include <string>

#include "PayrollTestSupport.h"

namespace tolvane {
namespace {

using test::MixedPayroll;
using test::Shown;
using test::ValidateText;

TEST(RecordListing, StatusAndMarkedBytesPerRecord)
{
    const ValidationState state = MixedPayroll();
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

TEST(RecordListing, StatusOfAnErrorNamesItsFirstReason)
{
    const ValidationState mixed = MixedPayroll();
    const ValidationState shortShared = ValidateText(Utf8ToGbk("123~|张三~|100\n123~|李四~|200\n"));
    struct Case {
        const ValidationState& state;
        size_t index;
        const char* status;
    };
    const Case cases[] = {
        {mixed, 0, "警告：账号同第3笔"},
        // The account's fault comes before the amount's, as the messages list them.
        {mixed, 1, "错误：账号非数字"},
        {mixed, 3, "错误：姓名长度错误"},
        {shortShared, 0, "错误：账号长度错误；账号同第2笔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Shown(StatusText(c.state.m_records, c.index, c.state.m_recordText)), c.status);
    }
    EXPECT_TRUE(mixed.m_records.FirstReason(0, mixed.m_recordText).empty());
}

TEST(RecordListing, StatusNamesTheFirstTenOtherRecordsOfAnAccountAndCountsTheRest)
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

TEST(RecordListing, FilterByStatus)
{
    struct Case {
        RecordFilter filter;
        bool ok, warning, error;
    };
    for (const Case& c :
        {Case {RecordFilter::All, true, true, true}, Case {RecordFilter::Errors, false, false, true},
            Case {RecordFilter::Warnings, false, true, false}}) {
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Ok), c.ok);
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Warning), c.warning);
        EXPECT_EQ(FilterShows(c.filter, RecordStatus::Error), c.error);
    }
}

}  // namespace
}  // namespace tolvane
