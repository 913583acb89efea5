#include <gtest/gtest.h>

#include "PayrollTestSupport.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::Shown;
using test::TempFolder;
using test::ValidateText;

// A record that passes every rule, in GBK.
Text Good(const char* account = "6228480012345678", const char* separator = "~|")
{
    return Text(account) + separator + GBK("张三") + separator + "1500.00";
}

TEST(TextSource, EitherSeparatorIsFixedByTheFirstRecord)
{
    struct {
        const char* what;
        Text source;
    } const cases[] = {
        {"three fields by ~|", Good() + "\n"},
        {"~# with a trailing separator", Good("6228480012345678", "~#") + "~#\n"},
        {"four fields, the fourth unused", Good() + "~|note\n"},
        {"~| is tried before ~#", "6228480012345678~|" + GBK("张三") + "~#x~|1500\n"},
    };
    for (const auto& c : cases) {
        const ValidationState state = ValidateText(c.source);
        EXPECT_EQ(state.m_passed, 1) << c.what << ": " << Shown(state.m_messageText);
        EXPECT_EQ(state.m_recordCount, 1) << c.what;
    }
    const ValidationState both = ValidateText("6228480012345678~|" + GBK("张三") + "~#x~|1500\n");
    EXPECT_EQ(both.m_recordText, "6228480012345678~|" + GBK("张三") + "~#x~|1500\r\n");
}

TEST(TextSource, FirstLineWithoutThreeOrFourFieldsStopsTheReading)
{
    for (const Text& first : {Text("a~|b~|c~|d~|e"), Text("a~|b"), Text("   "), Text("a~#b~#c~#d~#e")}) {
        const ValidationState state = ValidateText(first + "\n" + Good() + "\n");
        EXPECT_EQ(state.m_errorText, GBK("分隔符错误!总金额为0")) << first;
        EXPECT_EQ(state.m_messageText, GBK("验证失败！\r\n错误信息：\r\n分隔符错误!总金额为0"));
        EXPECT_EQ(state.m_recordText, "");
        EXPECT_EQ(state.m_passed, 0);
        EXPECT_EQ(state.m_totalText, "Error");
    }
}

TEST(TextSource, BlankLinesAreSkippedAndNotCounted)
{
    const Text bad = "6228480012345678~|" + GBK("李") + "~|0";
    const ValidationState state = ValidateText("\n\n" + Good() + "\n\n\n" + bad + "\n\n");
    EXPECT_EQ(state.m_errorText, "[2" + GBK("行][") + bad + "]:\r\n" + GBK("\t工资金额错误!\r\n"));
    EXPECT_EQ(state.m_totalCents, 150000);
}

TEST(TextSource, LaterLineWithTheOtherSeparatorIsOneShortRecord)
{
    const Text later = Good("6228480012345679", "~#");
    const ValidationState state = ValidateText(Good() + "\n" + later + "\n");
    EXPECT_EQ(state.m_errorText,
        "[2" + GBK("行][") + later + "]:\r\n" + GBK("\t账号长度错误!\r\n\t账号非数字\r\n") +
            GBK("\t姓名长度错误\r\n\t工资金额错误!\r\n"));
    // The missing fields read as empty texts.
    EXPECT_EQ(state.m_recordText.substr(state.m_recordText.find("\r\n") + 2), later + "~|~|\r\n");
}

TEST(TextSource, CrBeforeLfIsNotPartOfTheLine)
{
    const Text bad = "6228480012345678~|" + GBK("李四") + "~|0";
    const ValidationState state = ValidateText(Good() + "\r\n" + bad + "\r\n");
    EXPECT_EQ(state.m_errorText.substr(0, state.m_errorText.find('\t')), "[2" + GBK("行][") + bad + "]:\r\n");
    EXPECT_EQ(state.m_accountIndex.LatestLine("6228480012345678").value_or("-"), bad);
}

TEST(TextSource, UpperCaseWorkbookExtensionIsReadAsText)
{
    const ValidationState state = ValidateText(Good() + "\n", {}, "PAY.XLS");
    EXPECT_EQ(state.m_fromExcel, 0);
    EXPECT_EQ(state.m_passed, 1);
}

TEST(TextSource, UnreadableSourceIsAFileWithoutLines)
{
    TempFolder dir;
    for (const std::string& path : {dir.File("missing.txt"), dir.File("")}) {
        ValidationState state;
        state.m_srcPath = path;
        EXPECT_EQ(RunValidation(state, ExcelSetting {}, {}), "");
        EXPECT_EQ(state.m_errorText, GBK("总金额为0")) << path;
        EXPECT_EQ(state.m_passed, 0);
    }
    EXPECT_EQ(ValidateText("\n\n\r\n\n").m_errorText, GBK("总金额为0")) << "a CR LF line is empty too";
}

TEST(TextSource, HugeLinesZeroBytesAndLinesAcrossReadBuffers)
{
    // A 20 MB name passes (names have no upper limit) and crosses many read buffers.
    const Text longName(20 << 20, 'a');
    const ValidationState big = ValidateText(Good() + "\n6228480012345679~|" + longName + "~|100\n");
    EXPECT_EQ(big.m_passed, 1) << Shown(big.m_errorText.substr(0, 200));
    EXPECT_EQ(big.m_totalCents, 160000);

    // Zero bytes are ordinary bytes, in the record text and in the error header alike.
    const Text withZero = Text("6228480012345678~|a\0b~|0", 24);
    const ValidationState zero = ValidateText(withZero + "\n");
    EXPECT_EQ(zero.m_recordText, Text("6228480012345678~|a\0b~|0\r\n", 26));
    EXPECT_EQ(zero.m_errorText.substr(0, withZero.size() + 8), "[1" + GBK("行][") + withZero + "]:");

    // A CR LF split between two read buffers still ends the line.
    const size_t buffer = 1 << 20;
    Text first = "6228480012345678~|";
    first.append(buffer - 1 - first.size() - 3, 'n');
    first += "~|0";  // its CR is the buffer's last byte
    const ValidationState split = ValidateText(first + "\r\n" + Good() + "\n");
    EXPECT_NE(split.m_errorText.find("~|0]:\r\n"), Text::npos);
}

TEST(TextSource, MessagesOfAHugeBrokenSourceAreCountedBeyondTheListedSize)
{
    // Each of these records breaks three rules and duplicates the empty
    // account; past a few megabytes the rest is counted, not listed.
    constexpr int kRecords = 200'000;
    Text source;
    for (int i = 0; i < kRecords; ++i)
        source += "~|~|~|\n";
    const ValidationState state = ValidateText(source);

    EXPECT_LT(state.m_errorText.size(), kMaxListedMessageBytes + 200);
    EXPECT_LT(state.m_warningText.size(), kMaxListedMessageBytes + 200);
    EXPECT_GT(state.m_unlistedErrorLines, 0);
    const Text unlisted =
        GBK("……另有") + std::to_string(state.m_unlistedErrorLines) + GBK("行的错误信息未列出\r\n");
    EXPECT_TRUE(state.m_errorText.ends_with(unlisted + GBK("总笔数超过3000笔总金额为0")));
    EXPECT_EQ(state.m_passed, 0);
    EXPECT_EQ(state.m_recordText.size(), size_t(kRecords) * 6);  // every record keeps its line
}

}  // namespace
}  // namespace tolvane
