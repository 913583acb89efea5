#include "text/TextUtils.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using namespace std::string_literals;

struct SplitCase {
    std::string text;
    std::string delimiter;
    TextList pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " at " << testing::PrintToString(c.delimiter);
}

class SplitTextTest : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitTextTest, GivesThePiecesBetweenDelimiters)
{
    const auto& c = GetParam();
    TextList pieces;
    SplitText(c.text, c.delimiter, pieces);
    EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTextTest,
    testing::Values(SplitCase {"a,b,c", ",", {"a", "b", "c"}}, SplitCase {"a,,c", ",", {"a", "", "c"}},
        SplitCase {",a", ",", {"", "a"}}, SplitCase {"a,", ",", {"a"}}, SplitCase {",", ",", {""}},
        SplitCase {"", ",", {}}, SplitCase {"abc", ",", {"abc"}},
        SplitCase {"a-|--|-b", "-|-", {"a", "", "b"}}, SplitCase {"123456789-|-", "-|-", {"123456789"}},
        // Occurrences do not overlap: the search goes on after the whole delimiter.
        SplitCase {"a~|||b", "||", {"a~", "|b"}},
        // Byte-wise: the trail byte of a double-byte character (here 0x7C) splits too.
        SplitCase {"a\x81|b", "|", {"a\x81", "b"}}, SplitCase {"a\0b\0"s, "\0"s, {"a", "b"}}));

TEST(SplitText, AppendsToTheList)
{
    TextList pieces {"kept"};
    SplitText("a,b", ",", pieces);
    SplitText("c,,", ",", pieces);
    EXPECT_EQ(pieces, (TextList {"kept", "a", "b", "c", ""}));
}

struct FileNameCase {
    std::string path;
    std::string baseName;
    std::string extension;
};

void PrintTo(const FileNameCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.path);
}

class SplitFileNameTest : public testing::TestWithParam<FileNameCase> { };

TEST_P(SplitFileNameTest, GivesBaseNameAndExtensionOfTheLastComponent)
{
    const auto& c = GetParam();
    auto parts = SplitFileName(c.path);
    EXPECT_EQ(parts.baseName, c.baseName);
    EXPECT_EQ(parts.extension, c.extension);
}

// "\x81\x5C" is one GBK character whose second byte is the byte of "\".
INSTANTIATE_TEST_SUITE_P(Cases, SplitFileNameTest,
    testing::Values(FileNameCase {"D:\\data\\pay.xlsx", "pay", "xlsx"},
        FileNameCase {"D:\\data\\pay.june.txt", "pay.june", "txt"},
        FileNameCase {"D:\\data\\pay", "pay", "pay"}, FileNameCase {"D:\\data.d\\pay", "pay", "pay"},
        FileNameCase {"pay.XLS", "pay", "XLS"}, FileNameCase {"/home/clerk/pay.xls", "pay", "xls"},
        FileNameCase {".hidden", "", "hidden"}, FileNameCase {"pay.", "pay", ""}, FileNameCase {"", "", ""},
        // A "/" anywhere wins over every "\".
        FileNameCase {"D:\\a/b\\c.txt", "b\\c", "txt"},
        FileNameCase {"D:\\data\\\x81\x5C.txt", "\x81\x5C", "txt"},
        FileNameCase {"D:\\\x81\x5C\x81\x5C", "\x81\x5C\x81\x5C", "\x81\x5C\x81\x5C"},
        // A lead byte with nothing after it stands alone.
        FileNameCase {"D:\\x\x81", "x\x81", "x\x81"},
        FileNameCase {"D:\\\xB9\xA4\xD7\xCA.txt", "\xB9\xA4\xD7\xCA", "txt"}));

struct TrimCase {
    std::string text;
    std::string trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text);
}

class TrimTextTest : public testing::TestWithParam<TrimCase> { };

TEST_P(TrimTextTest, RemovesWhiteSpaceAtBothEnds)
{
    const auto& c = GetParam();
    Text text = c.text;
    Text& result = TrimText(text);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, c.trimmed);
}

// "\xA1\xA1" is the double-byte ideographic space, which is never trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, TrimTextTest,
    testing::Values(TrimCase {"", ""}, TrimCase {"a", "a"}, TrimCase {" \t Zhang San\t\r\n", "Zhang San"},
        TrimCase {"\v\f12\x0D", "12"}, TrimCase {"\xA1\xA1name\xA1\xA1", "\xA1\xA1name\xA1\xA1"},
        TrimCase {" \xA1\xA1name\t", "\xA1\xA1name"}, TrimCase {"a\0 "s, "a\0"s},
        TrimCase {"\x85x\xA0", "\x85x\xA0"},
        // Nothing but white space trims to nothing.
        TrimCase {" ", ""}, TrimCase {" \t\r\n\v\f", ""}));

TEST(IsTrimSpace, HoldsForTheSixWhiteSpaceBytesOnly)
{
    for (int byte = 0; byte < 256; ++byte) {
        bool expected =
            byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
        EXPECT_EQ(IsTrimSpace(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
}

}  // namespace
}  // namespace tolvane
