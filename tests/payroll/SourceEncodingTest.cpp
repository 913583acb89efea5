#include <gtest/gtest.h>

#include "FakeSheetReader.h"
#include "PayrollTestSupport.h"
#include "payroll/TextRoute.h"
#include "text/CharsetConverter.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::TempFolder;

using test::Cell;
using test::FakeReaders;
using test::FakeWorkbook;
using test::Shown;
using test::ValidateText;

// Two records with Chinese names and a blank line between them, in UTF-8.
const char* const kPayroll = "6228480012345678~|张三~|1500.50\r\n\r\n6228480012345679~|欧阳娜娜~|20\r\n";

std::string Encode(const char* to, std::string_view utf8)
{
    CharsetConverter converter(to, "UTF-8");
    return converter.Convert(utf8, [](std::string_view, std::string&) { return size_t {1}; });
}

TEST(SourceEncoding, EveryEncodingGivesTheSameRecordText)
{
    struct {
        const char* what;
        std::string bytes;
        SourceEncoding read;
    } const cases[] = {
        {"GBK", Utf8ToGbk(kPayroll), SourceEncoding::Gbk},
        {"UTF-8", kPayroll, SourceEncoding::Utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + std::string(kPayroll), SourceEncoding::Utf8WithBom},
        {"UTF-16LE", "\xFF\xFE" + Encode("UTF-16LE", kPayroll), SourceEncoding::Utf16Le},
        {"UTF-16BE", "\xFE\xFF" + Encode("UTF-16BE", kPayroll), SourceEncoding::Utf16Be},
    };
    const Text expected = Utf8ToGbk("6228480012345678~|张三~|1500.50\r\n6228480012345679~|欧阳娜娜~|20\r\n");
    for (const auto& c : cases) {
        const ValidationState state = ValidateText(c.bytes);
        EXPECT_EQ(Shown(state.m_recordText), Shown(expected)) << c.what;
        EXPECT_TRUE(state.m_passed) << c.what << ": " << Shown(state.m_messageText);
        EXPECT_EQ(state.m_totalCents, 152050) << c.what;
        EXPECT_EQ(state.m_sourceEncoding, c.read) << c.what;
        ASSERT_EQ(state.m_records.size(), 2u) << c.what;
        EXPECT_EQ(state.m_records.At(1, state.m_recordText).line, 3) << c.what;
    }
}

TEST(SourceEncoding, GbkStaysGbkUnlessTheBytesAreUtf8WithCharactersBeyondAscii)
{
    struct {
        const char* what;
        std::string bytes;
        SourceEncoding read;
    } const cases[] = {
        {"ASCII only", "6228480012345678~|zhang san~|1500\n", SourceEncoding::Gbk},
        {"GBK Chinese", Utf8ToGbk("6228480012345678~|张三~|1500\n"), SourceEncoding::Gbk},
        // 涓 in GBK is E4 B8, which starts a UTF-8 sequence that the next byte breaks.
        {"GBK that starts like UTF-8", "6228480012345678~|\xE4\xB8\xAD\xCE~|1500\n", SourceEncoding::Gbk},
        {"UTF-8 cut off at the end", "6228480012345678~|a~|1\n\xE5\xBC", SourceEncoding::Gbk},
        {"overlong UTF-8", "6228480012345678~|\xC0\xAF\xC0\xAF~|1\n", SourceEncoding::Gbk},
        // The first read of a source is short: a character across its end.
        {"UTF-8 across the first read", std::string(4095 - 18, '\n') + "6228480012345678~|张三~|1\n",
            SourceEncoding::Utf8},
        {"UTF-8 after a megabyte of ASCII", std::string(1 << 20, '\n') + "6228480012345678~|张三~|1\n",
            SourceEncoding::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectTextEncoding(c.bytes), c.read) << c.what;
        TempFolder dir;
        EXPECT_EQ(DetectSourceEncoding(dir.Write("pay.txt", c.bytes)), c.read) << c.what;
    }
    EXPECT_EQ(DetectSourceEncoding("/nonexistent/pay.txt"), SourceEncoding::Gbk);
}

// The same bytes fed a byte at a time (the first three together, as a mark
// is told on the first piece) reach the same choice as fed at once.
EncodingChoice ChoiceByteByByte(std::string_view bytes)
{
    EncodingDetector detector;
    detector.Feed(bytes.substr(0, 3));
    for (size_t i = 3; i < bytes.size() && detector.Feed(bytes.substr(i, 1)); ++i) { }
    return detector.Choice();
}

std::string Record(std::string_view name)
{
    return "6228480012345678~|" + std::string(name) + "~|1500\n";
}

TEST(SourceEncoding, GbkWhoseBytesAreWellFormedUtf8StaysGbk)
{
    struct {
        const char* what;
        std::string bytes;
        SourceEncoding read;
        bool undecided;
    } const cases[] = {
        // GBK names that are well-formed UTF-8: Сл, Тл, л÷, л·, ֣Ҷ.
        {"GBK 小谢", Record(Utf8ToGbk("小谢")), SourceEncoding::Gbk, false},
        {"GBK 孝谢", Record(Utf8ToGbk("孝谢")), SourceEncoding::Gbk, false},
        {"GBK 谢梅", Record(Utf8ToGbk("谢梅")), SourceEncoding::Gbk, false},
        {"GBK 谢路", Record(Utf8ToGbk("谢路")), SourceEncoding::Gbk, false},
        {"GBK 郑叶", Record(Utf8ToGbk("郑叶")), SourceEncoding::Gbk, false},
        // 路路 reads as "··" in UTF-8: as many GB2312 characters, none of level 1.
        {"GBK 路路", Record(Utf8ToGbk("路路")), SourceEncoding::Gbk, false},
        {"GBK records all well-formed UTF-8", Record(Utf8ToGbk("小谢")) + Record(Utf8ToGbk("谢梅")),
            SourceEncoding::Gbk, false},
        {"UTF-8 张三", Record("张三"), SourceEncoding::Utf8, false},
        {"UTF-8 with a level-2 character", Record("亓官蓁"), SourceEncoding::Utf8, false},
        {"UTF-8 with a middle dot", Record("阿依古丽·买买提"), SourceEncoding::Utf8, false},
        {"UTF-8 with full-width brackets", Record("张三（退休）"), SourceEncoding::Utf8, false},
        {"UTF-8 records, one name outside GB2312", Record("张三") + Record("李\xF0\xA0\x80\x80"),
            SourceEncoding::Utf8, false},
        // é is no character of a Chinese payroll; in GBK the bytes are 茅.
        {"UTF-8 with a Latin letter", Record("Jos\xC3\xA9"), SourceEncoding::Gbk, false},
        {"ASCII only", Record("zhang san"), SourceEncoding::Gbk, false},
        // 㐀 (U+3400) is in neither GB2312 nor GBK; neither reading holds a GB2312 character.
        {"both readings alike", Record("\xE3\x90\x80"), SourceEncoding::Gbk, true},
        {"a byte-order mark decides", "\xEF\xBB\xBF" + Record(Utf8ToGbk("小谢")), SourceEncoding::Utf8WithBom,
            false},
        {"UTF-16LE mark", "\xFF\xFE" + Encode("UTF-16LE", Record("张三")), SourceEncoding::Utf16Le, false},
    };
    for (const auto& c : cases) {
        const EncodingChoice choice = DecideTextEncoding(c.bytes);
        EXPECT_EQ(choice.encoding, c.read) << c.what;
        EXPECT_EQ(choice.undecided, c.undecided) << c.what;
        const EncodingChoice piecewise = ChoiceByteByByte(c.bytes);
        EXPECT_EQ(piecewise.encoding, c.read) << c.what;
        EXPECT_EQ(piecewise.undecided, c.undecided) << c.what;

        const ValidationState state = ValidateText(c.bytes);
        EXPECT_EQ(state.m_sourceEncoding, c.read) << c.what;
        EXPECT_EQ(state.m_encodingUndecided, c.undecided) << c.what;
    }
    // Read as GBK, the names pass unchanged into the record text.
    for (const char* name : {"小谢", "孝谢", "谢梅", "谢路", "郑叶"}) {
        const ValidationState state = ValidateText(Record(Utf8ToGbk(name)));
        EXPECT_TRUE(state.m_passed) << name << ": " << Shown(state.m_messageText);
        EXPECT_EQ(Shown(state.m_recordText), "6228480012345678~|" + std::string(name) + "~|1500\r\n");
    }
    EXPECT_EQ(SourceEncodingLabel(SourceEncoding::Gbk, true), GBK("GBK（无法确定，可改选）"));
    EXPECT_EQ(SourceEncodingLabel(SourceEncoding::Gbk, false), "GBK");
}

TEST(SourceEncoding, SourceIsDecidedOnItsFirstMegabytes)
{
    // Past the bytes the choice is made on, a UTF-8 name changes nothing.
    const std::string late = std::string(EncodingDetector::kDecidingBytes, '\n') + Record("张三");
    EXPECT_EQ(DetectTextEncoding(late), SourceEncoding::Gbk);
    TempFolder dir;
    EXPECT_EQ(DetectSourceEncoding(dir.Write("pay.txt", late)), SourceEncoding::Gbk);
    // A character across the last byte weighed is no fault of the source.
    const std::string across =
        std::string(EncodingDetector::kDecidingBytes - Record("张").size() - 1, '\n') + Record("张三");
    EXPECT_EQ(DetectSourceEncoding(dir.Write("across.txt", across)), SourceEncoding::Utf8);
}

TEST(SourceEncoding, ChosenEncodingOverridesTheContent)
{
    struct {
        const char* what;
        std::string bytes;
        SourceEncoding readAs;
        SourceEncoding read;
        const char* errors;  // UTF-8; empty: the source passes
    } const cases[] = {
        {"UTF-8 read as GBK", Record("张三"), SourceEncoding::Gbk, SourceEncoding::Gbk, ""},
        {"UTF-8 with a Latin letter", Record("Jos\xC3\xA9"), SourceEncoding::Utf8, SourceEncoding::Utf8, ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Record("张三"), SourceEncoding::Utf8,
            SourceEncoding::Utf8WithBom, ""},
        {"UTF-16LE without a mark", Encode("UTF-16LE", Record("张三")), SourceEncoding::Utf16Le,
            SourceEncoding::Utf16Le, ""},
        {"UTF-16LE with its mark", "\xFF\xFE" + Encode("UTF-16LE", Record("张三")), SourceEncoding::Utf16Le,
            SourceEncoding::Utf16Le, ""},
        {"UTF-16BE without a mark", Encode("UTF-16BE", Record("张三")), SourceEncoding::Utf16Be,
            SourceEncoding::Utf16Be, ""},
        // Bytes the chosen encoding does not read fail their record, character by character.
        {"GBK 郑叶 read as UTF-8", Record(Utf8ToGbk("郑叶")), SourceEncoding::Utf8, SourceEncoding::Utf8,
            "[1行][6228480012345678~|??~|1500]:\r\n\t姓名中的字符[\xD6\xA3](U+05A3)不能用GBK表示!\r\n"
            "\t姓名中的字符[\xD2\xB6](U+04B6)不能用GBK表示!\r\n"},
        {"GBK 张三 read as UTF-8", Record(Utf8ToGbk("张三")), SourceEncoding::Utf8, SourceEncoding::Utf8,
            "[1行][6228480012345678~|????~|1500]:\r\n"
            "\t姓名中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"
            "\t姓名中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"
            "\t姓名中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"
            "\t姓名中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"},
        {"odd byte count read as UTF-16BE", Encode("UTF-16BE", "6228480012345678~|张三~|1500") + "\x31",
            SourceEncoding::Utf16Be, SourceEncoding::Utf16Be,
            "[1行][6228480012345678~|张三~|1500?]:\r\n"
            "\t金额中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n\t金额非数字[1500?]\r\n"},
    };
    for (const auto& c : cases) {
        const ValidationState state = ValidateText(c.bytes, {}, "pay.txt", c.readAs);
        EXPECT_EQ(state.m_sourceEncoding, c.read) << c.what;
        EXPECT_FALSE(state.m_encodingUndecided) << c.what;
        EXPECT_EQ(state.m_passed, *c.errors == '\0') << c.what << ": " << Shown(state.m_messageText);
        if (*c.errors)
            EXPECT_EQ(Shown(state.m_errorText), c.errors) << c.what;
        else
            EXPECT_EQ(state.m_records.size(), 1u) << c.what;
    }
    // A name read in the wrong encoding changes: the clerk sees it in the record text.
    EXPECT_EQ(Shown(ValidateText(Record("张三"), {}, "pay.txt", SourceEncoding::Gbk).m_recordText),
        "6228480012345678~|" + GbkToUtf8("张三") + "~|1500\r\n");
}

TEST(SourceEncoding, Utf16IsReadPieceByPieceWithoutSplittingACharacter)
{
    // Blank lines put the surrogate pair of U+20000 across the first megabyte.
    const std::string record = Encode("UTF-16LE", "6228480012345678~|李");
    const size_t blankUnits = ((size_t {1} << 20) - 2 - 2 - record.size()) / 2;
    std::string bytes = "\xFF\xFE" + Encode("UTF-16LE", std::string(blankUnits, '\n')) + record;
    ASSERT_EQ(bytes.size(), (size_t {1} << 20) - 2);
    bytes += Encode("UTF-16LE", "\xF0\xA0\x80\x80~|1\r\n6228480012345679~|王五~|2\r\n");
    const ValidationState state = ValidateText(bytes);
    EXPECT_EQ(Shown(state.m_errorText),
        "[1行][6228480012345678~|李?~|1]:\r\n\t姓名中的字符[𠀀](U+20000)不能用GBK表示!\r\n");
    ASSERT_EQ(state.m_records.size(), 2u);
    EXPECT_EQ(state.m_records.At(0, state.m_recordText).line, static_cast<int64_t>(blankUnits) + 1);
    EXPECT_EQ(state.m_records.At(1, state.m_recordText).status, RecordStatus::Ok);

    // A lone surrogate, and a last unit cut in half, are no characters GBK holds.
    const ValidationState broken = ValidateText("\xFF\xFE" + Encode("UTF-16LE", "6228480012345678~|李") +
        std::string("\x00\xD8", 2) + Encode("UTF-16LE", "~|1\n6228480012345679~|王五~|2") + "\x33");
    EXPECT_EQ(Shown(broken.m_errorText),
        "[1行][6228480012345678~|李?~|1]:\r\n\t姓名中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"
        "[2行][6228480012345679~|王五~|2?]:\r\n\t金额中的字符[\xEF\xBF\xBD](U+FFFD)不能用GBK表示!\r\n"
        "\t金额非数字[2?]\r\n");
}

TEST(SourceEncoding, ByteOrderMarkIsNoPartOfTheFirstAccount)
{
    const ValidationState state = ValidateText("\xEF\xBB\xBF"
                                               "6228480012345678~|zhang~|1\n");
    EXPECT_TRUE(state.m_passed) << Shown(state.m_messageText);
    EXPECT_EQ(state.m_recordText, "6228480012345678~|zhang~|1\r\n");
}

// A character GBK cannot hold fails its record and names itself; it never passes as "?".
TEST(OutsideGbk, TextSourceNamesTheFieldAndTheCharacter)
{
    // A euro sign and an emoji are nothing a Chinese payroll is written in:
    // the clerk names the encoding.
    const ValidationState state =
        ValidateText("6228480012345678~|李\xF0\xA0\x80\x80~|1500\n"    // U+20000 in the name
                     "622848001234567\xE2\x82\xAC~|王五~|1\n"          // the euro sign is GBK (0x80)
                     "6228480012345670~|赵六~|1~|\xF0\x9F\x98\x80\n",  // the unused fourth field
            {}, "pay.txt", SourceEncoding::Utf8);
    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(Shown(state.m_errorText),
        "[1行][6228480012345678~|李?~|1500]:\r\n\t姓名中的字符[𠀀](U+20000)不能用GBK表示!\r\n"
        "[2行][622848001234567€~|王五~|1]:\r\n\t账号非数字\r\n");

    const RecordResult first = state.m_records.At(0, state.m_recordText);
    EXPECT_EQ(first.status, RecordStatus::Error);
    EXPECT_TRUE(first.IsFaulty(RecordField::Name));
    EXPECT_FALSE(first.IsFaulty(RecordField::Account));
    ASSERT_EQ(first.marks.size(), 1u);
    EXPECT_EQ(first.marks[0].kind, RecordMark::Kind::OutsideGbk);
    EXPECT_EQ(first.marks[0].codePoint, U'\U00020000');
    EXPECT_EQ(first.name.substr(first.marks[0].offset, first.marks[0].length), "?");
    EXPECT_EQ(state.m_records.At(2, state.m_recordText).status, RecordStatus::Ok);
}

// A cell of many such characters names the first ten and counts the rest,
// so 3,000 long lines of them cannot list gigabytes.
TEST(OutsideGbk, ACellNamesTenCharactersAndCountsTheRest)
{
    std::string name;
    for (int i = 0; i < 25; ++i)
        name += "\xF0\xA0\x80\x80";  // U+20000
    const ValidationState state =
        ValidateText("6228480012345678~|李" + name + "~|1500\n", {}, "pay.txt", SourceEncoding::Utf8);
    const std::string errors = Shown(state.m_errorText);
    const std::string one = "\t姓名中的字符[𠀀](U+20000)不能用GBK表示!\r\n";
    size_t named = 0;
    for (size_t at = errors.find(one); at != std::string::npos; at = errors.find(one, at + one.size()))
        ++named;
    EXPECT_EQ(named, 10u) << errors;
    EXPECT_NE(errors.find(one + "\t姓名中另有15个字符不能用GBK表示!\r\n"), std::string::npos) << errors;
    // The marks still point at every one of them.
    EXPECT_EQ(state.m_records.At(0, state.m_recordText).marks.size(), 25u);
}

TEST(OutsideGbk, PositionFollowsTheTrimmedAccount)
{
    // Spaces before and inside the account go; the mark still points at its "?".
    const ValidationState state = ValidateText("  6228 4800 1234 56\xF0\xA0\x80\x80 ~|张三~|1\n");
    const RecordResult record = state.m_records.At(0, state.m_recordText);
    EXPECT_EQ(record.account, "62284800123456?");
    ASSERT_FALSE(record.marks.empty());
    EXPECT_EQ(record.marks[0].kind, RecordMark::Kind::OutsideGbk);
    EXPECT_EQ(record.marks[0].offset, 14u);
    EXPECT_NE(Shown(state.m_errorText).find("\t账号中的字符[𠀀](U+20000)不能用GBK表示!\r\n\t账号非数字\r\n"),
        std::string::npos)
        << Shown(state.m_errorText);
}

ValidationState ValidateWorkbook(const FakeWorkbook& workbook, const ExcelSetting& excel = {})
{
    TempFolder dir;
    ValidationState state;
    state.m_srcPath = dir.Write("pay.xlsx", std::string("PK\3\4", 4));
    EXPECT_EQ(RunValidation(state, excel, {}, FakeReaders(workbook)), "");
    return state;
}

TEST(OutsideGbk, WorkbookCellIsNamedByItsAddress)
{
    const FakeWorkbook workbook {{{"Sheet1",
        {Cell(3, 2, "6228480012345678"), Cell(3, 3, "张三"), Cell(3, 4, 1500.0),
            Cell(4, 2, "6228480012345679"),
            Cell(4, 3,
                "\xF0\xA0\x80\x80"
                "明"),
            Cell(4, 4, 20.0)}}}};
    const ValidationState state = ValidateWorkbook(workbook);
    EXPECT_FALSE(state.m_passed);
    EXPECT_EQ(state.m_sourceEncoding, SourceEncoding::Workbook);
    EXPECT_EQ(Shown(state.m_errorText),
        "[2行][6228480012345679~#?明~#20.]:\r\n\t姓名(C4单元格)中的字符[𠀀](U+20000)不能用GBK表示!\r\n");
    const RecordResult record = state.m_records.At(1, state.m_recordText);
    EXPECT_EQ(record.line, 4) << "the sheet row";
    EXPECT_EQ(record.marks.size(), 1u);
}

TEST(WorkbookCells, LineBreakOrSeparatorFailsItsRowAndNeverAddsARecord)
{
    struct {
        const char* name;  // UTF-8
        const char* message;
    } const cases[] = {
        {"张三\n李四", "\t姓名(B1单元格)含有换行符!\r\n"},
        {"张三\r\n", "\t姓名(B1单元格)含有换行符!\r\n"},
        {"张三~#李四", "\t姓名(B1单元格)含有分隔符[~#]!\r\n"},
        {"张三~|李四", "\t姓名(B1单元格)含有分隔符[~|]!\r\n"},
        // Longer names: the faults in the first eight bytes, past them, at the end.
        {"张三丰\n李四王五赵六", "\t姓名(B1单元格)含有换行符!\r\n"},
        {"张三丰李四\r王五赵六", "\t姓名(B1单元格)含有换行符!\r\n"},
        {"张三丰李四王五赵六~#", "\t姓名(B1单元格)含有分隔符[~#]!\r\n"},
        {"张三丰李四王五赵六钱~|", "\t姓名(B1单元格)含有分隔符[~|]!\r\n"},
    };
    for (const auto& c : cases) {
        const FakeWorkbook workbook {{{"Sheet1",
            {Cell(1, 1, "6228480012345678"), Cell(1, 2, c.name), Cell(1, 3, 1500.0),
                Cell(2, 1, "6228480012345679"), Cell(2, 2, "王五"), Cell(2, 3, 20.0)}}}};
        const ValidationState state = ValidateWorkbook(workbook);
        EXPECT_FALSE(state.m_passed) << c.name;
        ASSERT_EQ(state.m_records.size(), 2u) << c.name;
        const std::string errors = Shown(state.m_errorText);
        EXPECT_EQ(errors.rfind("[1行][6228480012345678~#", 0), 0u) << errors;
        EXPECT_NE(errors.find(std::string("]:\r\n") + c.message), std::string::npos) << errors;
        EXPECT_EQ(errors.find("[2行]"), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2)
            << "one header line, one message: " << errors;
        EXPECT_TRUE(state.m_records.At(0, state.m_recordText).IsFaulty(RecordField::Name));
    }
}

TEST(WorkbookCells, FirstRowWithoutAnAmountIsStillASeparatorError)
{
    const FakeWorkbook workbook {{{"Sheet1",
        {Cell(1, 1, "账号"), Cell(1, 2, "姓名"), Cell(2, 1, "6228480012345678"), Cell(2, 2, "张三"),
            Cell(2, 3, 1500.0)}}}};
    const ValidationState state = ValidateWorkbook(workbook);
    EXPECT_EQ(state.m_errorText, GBK("分隔符错误!总金额为0"));
    EXPECT_EQ(state.m_records.size(), 0u);
}

}  // namespace
}  // namespace tolvane
