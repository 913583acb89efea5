#include "text/Gb18030FourByte.h"

#include <gtest/gtest.h>

#include <string>

#include "text/CharsetConverter.h"
#include "text/GbkConvert.h"
#include "text/Utf8.h"

namespace tolvane {

namespace {

struct KnownForm {
    char32_t c;
    const char* form;  // empty for none
};
const KnownForm kKnownForms[] = {
    {0x0080, "\x81\x30\x81\x30"},  // the first
    {0x00A5, "\x81\x30\x84\x36"},
    {0x20AC, ""},                  // GBK's one-byte euro sign
    {0x4E00, ""},                  // two bytes in GBK
    {0x1E3F, ""},                  // two bytes in GB18030, none in GBK
    {0xFFFF, "\x84\x31\xA4\x39"},  // the last of the first plane
    {0x10000, "\x90\x30\x81\x30"},
    {0x10FFFF, "\xE3\x32\x9A\x35"},
    {0x110000, ""},
    {0x41, ""},
};

TEST(Gb18030FourByte, GivesThePublishedFormsAndReadsThemBack)
{
    for (const KnownForm& known : kKnownForms) {
        const std::string form = Gb18030FourByteOf(known.c);
        EXPECT_EQ(form, known.form) << CodePointName(known.c);
        char32_t back = 0;
        EXPECT_EQ(CodePointOfGb18030FourByte(form, back), !form.empty()) << CodePointName(known.c);
        if (!form.empty()) {
            EXPECT_EQ(back, known.c);
        }
    }
    char32_t c = 0;
    for (const char* none : {"\x84\x31\xA5\x30", "\xE3\x32\x9A\x36", "\x81\x30\x81", "\x81\x41\x81\x30"})
        EXPECT_FALSE(CodePointOfGb18030FourByte(none, c)) << none;
}

// The ranges agree with the system's GB18030 converter for every character
// of the first plane, both ways.
TEST(Gb18030FourByte, AgreesWithTheConverterOnTheWholeFirstPlane)
{
    CharsetConverter to("GB18030", "UTF-8");
    CharsetConverter from("UTF-8", "GB18030");
    ASSERT_TRUE(to.IsOpen());
    const auto none = [](std::string_view rest, std::string&) { return rest.size(); };
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string utf8;
        AppendUtf8(utf8, c);
        const std::string converted = to.Convert(utf8, none);
        const std::string ours = Gb18030FourByteOf(c);
        if (converted.size() == 4 || !ours.empty()) {
            ASSERT_EQ(ours, converted) << CodePointName(c);
            ASSERT_EQ(from.Convert(ours, none), utf8) << CodePointName(c);
        }
    }
}

}  // namespace

}  // namespace tolvane
