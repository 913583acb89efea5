#include <gtest/gtest.h>

#include "PayrollTestSupport.h"
#include "payroll/LineSplitter.h"
#include "payroll/RecordChecker.h"
#include "payroll/SeparatedLines.h"
#include "payroll/ValidationSummary.h"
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

TEST(TextRoute, EitherSeparatorIsFixedByTheFirstRecord)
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
        EXPECT_TRUE(state.m_passed) << c.what << ": " << Shown(state.m_messageText);
        EXPECT_EQ(state.m_recordCount, 1) << c.what;
    }
    const ValidationState both = ValidateText("6228480012345678~|" + GBK("张三") + "~#x~|1500\n");
    EXPECT_EQ(both.m_recordText, "6228480012345678~|" + GBK("张三") + "~#x~|1500\r\n");
}

TEST(TextRoute, FirstLineWithoutThreeOrFourFieldsStopsTheReading)
{
    for (const Text& first : {Text("a~|b~|c~|d~|e"), Text("a~|b"), Text("   "), Text("a~#b~#c~#d~#e")}) {
        const ValidationState state = ValidateText(first + "\n" + Good() + "\n");
        EXPECT_EQ(state.m_errorText, GBK("分隔符错误!总金额为0")) << first;
        EXPECT_EQ(state.m_messageText, GBK("验证失败！\r\n错误信息：\r\n分隔符错误!总金额为0"));
        EXPECT_EQ(state.m_recordText, "");
        EXPECT_FALSE(state.m_passed);
        EXPECT_EQ(state.m_totalText, "Error");
    }
}

TEST(TextRoute, BlankLinesAreSkippedAndNotCounted)
{
    const Text bad = "6228480012345678~|" + GBK("李") + "~|0";
    const ValidationState state = ValidateText("\n\n" + Good() + "\n\n\n" + bad + "\n\n");
    EXPECT_EQ(state.m_errorText, "[2" + GBK("行][") + bad + "]:\r\n" + GBK("\t工资金额错误!\r\n"));
    EXPECT_EQ(state.m_totalCents, 150000);
}

TEST(TextRoute, LaterLineWithTheOtherSeparatorIsOneShortRecord)
{
    const Text later = Good("6228480012345679", "~#");
    const ValidationState state = ValidateText(Good() + "\n" + later + "\n");
    EXPECT_EQ(state.m_errorText,
        "[2" + GBK("行][") + later + "]:\r\n" + GBK("\t账号长度错误!\r\n\t账号非数字\r\n") +
            GBK("\t姓名长度错误\r\n\t工资金额错误!\r\n"));
    // The missing fields read as empty texts.
    EXPECT_EQ(state.m_recordText.substr(state.m_recordText.find("\r\n") + 2), later + "~|~|\r\n");
}

// The record text separates its fields by "~|": a field of a "~#" line
// holding one fails, as a workbook cell holding one does, among the passing
// lines of a large source too. A "~#" inside a "~|" line splits nothing.
TEST(TextRoute, SeparatorOfTheRecordTextInsideAFieldFailsIt)
{
    struct {
        const char* what;
        Text line;
        Text messages;  // empty: the line passes
        const char* separator = "~#";
    } const cases[] = {
        {"in the name", "6222021234567890~#" + GBK("孙~|八") + "~#1500.00", GBK("\t姓名含有分隔符[~|]!\r\n")},
        {"in the account", "6222~|021234567890~#" + GBK("孙八") + "~#1500.00",
            GBK("\t账号含有分隔符[~|]!\r\n\t账号非数字\r\n")},
        {"in the amount", "6222021234567890~#" + GBK("孙八") + "~#1500~|.00",
            GBK("\t金额含有分隔符[~|]!\r\n\t金额非数字[1500~|.00]\r\n")},
        {"at the start of the name once trimmed", "6222021234567890~# ~|" + GBK("孙八") + "~#1500.00",
            GBK("\t姓名含有分隔符[~|]!\r\n")},
        {"in a fourth field, never written", "6222021234567890~#" + GBK("孙八") + "~#1500.00~#a~|b", ""},
        {"\"~#\" in a \"~|\" line", "6222021234567890~|" + GBK("孙~#八") + "~|1500.00", "", "~|"},
    };
    const Text filler = "6228480012345678~#" + GBK("张三") + "~#1.00\n";
    const Text fillerBar = "6228480012345678~|" + GBK("张三") + "~|1.00\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ValidationState state = ValidateText(c.line + "\n");
        EXPECT_EQ(state.m_passed, c.messages.empty()) << Shown(state.m_messageText);
        if (!c.messages.empty()) {
            EXPECT_EQ(Shown(state.m_errorText), Shown("[1" + GBK("行][") + c.line + "]:\r\n" + c.messages));
        }
        EXPECT_EQ(FindPassingRecord(c.line, c.separator, PrefixTable({})).has_value(), c.messages.empty());

        // Among the passing lines of a large source.
        const Text& fill = c.separator == std::string_view("~#") ? filler : fillerBar;
        Text large;
        while (large.size() < (size_t {1} << 20))
            large += fill;
        large += c.line + "\n" + fill;
        ValidationState ahead;
        ResetResults(ahead);
        {
            SeparatedLines lines(ahead, {});
            ReadLines(ByteInput::InMemory(large), lines);
        }
        SummarizeValidation(ahead);
        EXPECT_EQ(ahead.m_errorText.find(c.line) != Text::npos, !c.messages.empty());
        if (!c.messages.empty()) {
            EXPECT_NE(ahead.m_errorText.find(c.line + "]:\r\n" + c.messages), Text::npos);
        }
    }
}

TEST(TextRoute, CrBeforeLfIsNotPartOfTheLine)
{
    const Text bad = "6228480012345678~|" + GBK("李四") + "~|0";
    const ValidationState state = ValidateText(Good() + "\r\n" + bad + "\r\n");
    EXPECT_EQ(state.m_errorText.substr(0, state.m_errorText.find('\t')), "[2" + GBK("行][") + bad + "]:\r\n");
    EXPECT_EQ(state.m_accountIndex.LatestLine("6228480012345678").value_or("-"), bad);
}

TEST(TextRoute, UpperCaseWorkbookExtensionIsReadAsText)
{
    const ValidationState state = ValidateText(Good() + "\n", {}, "PAY.XLS");
    EXPECT_FALSE(state.m_fromExcel);
    EXPECT_TRUE(state.m_passed);
}

TEST(TextRoute, UnreadableSourceIsAFileWithoutLines)
{
    TempFolder dir;
    for (const std::string& path : {dir.File("missing.txt"), dir.File("")}) {
        ValidationState state;
        state.m_srcPath = path;
        EXPECT_EQ(RunValidation(state, ExcelSetting {}, {}), "");
        EXPECT_EQ(state.m_errorText, GBK("总金额为0")) << path;
        EXPECT_FALSE(state.m_passed);
    }
    EXPECT_EQ(ValidateText("\n\n\r\n\n").m_errorText, GBK("总金额为0")) << "a CR LF line is empty too";
}

TEST(TextRoute, LinesUpToTheBoundAreReadAndLongerOnesFailUnread)
{
    // A record line of `bytes` bytes whose long amount of leading zeros passes.
    auto line = [](size_t bytes) {
        const Text head = "6228480012345679~|" + GBK("李四") + "~|";
        const Text tail = "100";
        return head + Text(bytes - head.size() - tail.size(), '0') + tail;
    };
    const Text longLine = GBK("[2行]:\r\n\t该行长度超过65536字节!\r\n");
    struct {
        const char* what;
        Text source;  // the line under test between two good records
        Text errors;
    } const cases[] = {
        {"at the bound", Good() + "\n" + line(kMaxLineBytes) + "\n" + Good(), ""},
        {"at the bound before a CR", Good() + "\n" + line(kMaxLineBytes) + "\r\n" + Good(), ""},
        {"one byte over", Good() + "\n" + line(kMaxLineBytes + 1) + "\n" + Good(), longLine},
        {"across many read buffers", Good() + "\n" + line(20 << 20) + "\r\n" + Good(), longLine},
        // Before the separator is known, and as the last line without a line break.
        {"the first line", line(kMaxLineBytes + 1) + "\n" + Good() + "\n" + Good(),
            GBK("[1行]:\r\n\t该行长度超过65536字节!\r\n")},
        {"the last line", Good() + "\n" + Good() + "\n" + line(kMaxLineBytes + 1),
            GBK("[3行]:\r\n\t该行长度超过65536字节!\r\n")},
        {"the last line across read buffers", Good() + "\n" + Good() + "\n" + line(3 << 20),
            GBK("[3行]:\r\n\t该行长度超过65536字节!\r\n")},
    };
    for (const auto& c : cases) {
        const ValidationState state = ValidateText(c.source);
        EXPECT_EQ(state.m_errorText, c.errors) << c.what;
        EXPECT_EQ(state.m_recordCount, c.errors.empty() ? 3 : 0) << c.what;
        EXPECT_EQ(state.m_passed, c.errors.empty()) << c.what;
        EXPECT_GE(state.m_totalCents, 300000) << c.what;  // the records beside it count
    }

    // Zero bytes are ordinary bytes, in the record text and in the error header alike.
    const Text withZero = Text("6228480012345678~|a\0b~|0", 24);
    const ValidationState zero = ValidateText(withZero + "\n");
    EXPECT_EQ(zero.m_recordText, Text("6228480012345678~|a\0b~|0\r\n", 26));
    EXPECT_EQ(zero.m_errorText.substr(0, withZero.size() + 8), "[1" + GBK("行][") + withZero + "]:");

    // A CR LF split between two read buffers still ends the line.
    const size_t buffer = kReadPieceBytes;
    Text lines;
    while (lines.size() + 2 * Good().size() + 2 < buffer)
        lines += Good() + "\n";
    Text last = "6228480012345678~|";
    last.append(buffer - 1 - lines.size() - last.size() - 3, 'n');
    last += "~|0";  // its CR is the buffer's last byte
    const ValidationState split = ValidateText(lines + last + "\r\n" + Good() + "\n");
    EXPECT_NE(split.m_errorText.find("~|0]:\r\n"), Text::npos);
}

TEST(TextRoute, MessagesOfAHugeBrokenSourceAreCountedBeyondTheListedSize)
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
    EXPECT_FALSE(state.m_passed);
    // Past the record limit it could never be written: beside the records
    // within it, only those the listed messages name are kept, within a bound.
    EXPECT_LE(state.m_recordText.size(), size_t(kMaxRecords) * 6 + kMaxListedMessageBytes);
    EXPECT_LE(state.m_records.size(),
        size_t(kMaxRecords) + (state.m_warningText.size() + state.m_errorText.size()) / 14);
}

}  // namespace
}  // namespace tolvane
