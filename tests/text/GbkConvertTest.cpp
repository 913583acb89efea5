#include "text/GbkConvert.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "text/CharsetConverter.h"

namespace tolvane {
namespace {

using namespace std::string_literals;

const std::string kReplacement = "\xEF\xBF\xBD";

struct KnownText {
    std::string utf8;
    std::string gbk;
};

void PrintTo(const KnownText& c, std::ostream* os)
{
    *os << testing::PrintToString(c.gbk);
}

class GbkKnownTextTest : public testing::TestWithParam<KnownText> { };

TEST_P(GbkKnownTextTest, ConvertsBothWays)
{
    EXPECT_EQ(Utf8ToGbk(GetParam().utf8), GetParam().gbk);
    EXPECT_EQ(GbkToUtf8(GetParam().gbk), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkKnownTextTest,
    testing::Values(KnownText {"", ""}, KnownText {"abc 123~|", "abc 123~|"},
        KnownText {"张三", "\xD5\xC5\xC8\xFD"}, KnownText {"某某公司", "\xC4\xB3\xC4\xB3\xB9\xAB\xCB\xBE"},
        KnownText {"\xE3\x80\x80，", "\xA1\xA1\xA3\xAC"},  // ideographic space, full-width comma
        KnownText {"a\0张"s, "a\0\xD5\xC5"s}));

struct OneWayCase {
    std::string in;
    std::string out;
};

void PrintTo(const OneWayCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.in);
}

class Utf8ToGbkReplacementTest : public testing::TestWithParam<OneWayCase> { };

TEST_P(Utf8ToGbkReplacementTest, MarksWhatGbkCannotHoldWithAQuestionMark)
{
    EXPECT_EQ(Utf8ToGbk(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToGbkReplacementTest,
    testing::Values(OneWayCase {"a\xF0\x9F\x98\x80z", "a?z"},  // emoji
        OneWayCase {"\xE0\xB8\x81", "?"},                      // Thai letter
        OneWayCase {"a\x80z", "a?z"},                          // stray continuation byte
        OneWayCase {"\xFF\xFE", "??"},                         // never valid in UTF-8
        OneWayCase {"\xE5\xBC\xA0\xE4", "\xD5\xC5?"}));        // cut off at the end

class GbkToUtf8ReplacementTest : public testing::TestWithParam<OneWayCase> { };

TEST_P(GbkToUtf8ReplacementTest, MarksInvalidBytesWithTheReplacementCharacter)
{
    EXPECT_EQ(GbkToUtf8(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, GbkToUtf8ReplacementTest,
    testing::Values(OneWayCase {"\xFF", kReplacement},
        OneWayCase {"a\x81 b", "a" + kReplacement + " b"},   // lead byte without a trail byte
        OneWayCase {"\xD5\xC5\x81", "张" + kReplacement}));  // cut off at the end

// Texts of characters below 0x80 alone skip the converter; each must come
// out as the converter itself gives it, in both directions.
TEST(GbkConvert, TextsBelow0x80ComeOutAsTheConverterGivesThem)
{
    std::string every;
    for (int c = 0; c < 0x80; ++c)
        every += static_cast<char>(c);
    CharsetConverter toGbk("GBK", "UTF-8");
    CharsetConverter toUtf8("UTF-8", "GBK");
    ASSERT_TRUE(toGbk.IsOpen() && toUtf8.IsOpen());
    const auto noFault = [](std::string_view, std::string&) {
        ADD_FAILURE() << "no byte below 0x80 is a fault";
        return size_t {1};
    };
    for (const std::string& text : {every, "\x7F"s, "0123456789~|"s, "\0"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(Utf8ToGbk(text), toGbk.Convert(text, noFault));
        EXPECT_EQ(GbkToUtf8(text), toUtf8.Convert(text, noFault));
        std::vector<Unconvertible> unconvertible;
        EXPECT_EQ(Utf8ToGbk(text, unconvertible), text);
        EXPECT_TRUE(unconvertible.empty());
    }
}

TEST(GbkConvert, LongTextsConvertCompletely)
{
    std::string utf8;
    for (int i = 0; i < 10000; ++i)
        utf8 += "张a";
    const Text gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk.size(), 30000u);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(GbkConvert, EveryDoubleByteCharacterRoundTrips)
{
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const Text gbk {static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = GbkToUtf8(gbk);
            if (utf8.find(kReplacement) != std::string::npos)
                continue;  // not a character of the converter's table
            ++checked;
            EXPECT_EQ(Utf8ToGbk(utf8), gbk) << std::hex << lead << " " << trail;
        }
    }
    // GBK defines well over twenty thousand double-byte characters.
    EXPECT_GT(checked, 20000);
}

}  // namespace
}  // namespace tolvane
