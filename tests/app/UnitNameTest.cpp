#include "app/UnitName.h"

#include <gtest/gtest.h>

#include "text/GbkConvert.h"

namespace tolvane {
namespace {

TEST(UnitName, NamesTheFirstCharacterGbkCannotHold)
{
    const struct {
        const char* name;
        const char* problem;  // UTF-8; empty when the name can go on the form
    } cases[] = {
        {"北京某某有限公司", ""},
        {"", ""},
        {"ABC (China) Ltd.", ""},
        {"北京𠮷野家公司", "代发工资单位名称中的字符[𠮷](U+20BB7)不能用GBK表示，请修改单位名称。"},
        {"😀公司𠮷", "代发工资单位名称中的字符[😀](U+1F600)不能用GBK表示，请修改单位名称。"},
        // Bytes that are no UTF-8 would reach the form as "?" as well.
        {"公司\xff", "代发工资单位名称中的字符(U+FFFD)不能用GBK表示，请修改单位名称。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbkToUtf8(UnitNameProblem(c.name)), c.problem) << c.name;
}

}  // namespace
}  // namespace tolvane
