#include "output/OutputFileName.h"

#include <gtest/gtest.h>

#include "support/FixedClock.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::ClockAt;

TEST(OutputFileName, JoinsUnitPrefixAndMinuteOfTheClock)
{
    const std::string name = OutputFileName("110060001", ClockAt(2025, 3, 7, 9, 5));
    EXPECT_EQ(name, "I00001100ZIRA070320250905.DAT");
    EXPECT_EQ(name.size(), 29u);
    EXPECT_EQ(OutputFileName("11", ClockAt(2025, 12, 31, 23, 59)), "I000011ZIRA311220252359.DAT");
}

TEST(OutputFileName, NeverLeavesTheChosenFolder)
{
    EXPECT_EQ(OutputFileName("../.6xxxx", ClockAt(2025, 1, 2, 3, 4)), "I0000.._.ZIRA020120250304.DAT");
    EXPECT_EQ(OutputFileName("a\\b/c", ClockAt(2025, 1, 2, 3, 4)), "I0000a_b_ZIRA020120250304.DAT");
}

TEST(OutputFileName, UnitBytesArriveAsUtf8)
{
    // "中文" is four GBK bytes: the name carries the characters, not the raw bytes.
    EXPECT_EQ(OutputFileName(GBK("中文12345"), ClockAt(2025, 1, 2, 3, 4)), "I0000中文ZIRA020120250304.DAT");
}

TEST(FormPath, ReplacesOnlyTheExtensionOfTheFileName)
{
    struct Case {
        const char* datPath;
        const char* formPath;
    } const cases[] = {
        {"/out/I00001100ZIRA070320250905.DAT", "/out/I00001100ZIRA070320250905.txt"},
        {"/out/pay.june.DAT", "/out/pay.june.txt"},
        {"/out/pay", "/out/pay.txt"},            // no extension: appended
        {"/out/v1.2/pay", "/out/v1.2/pay.txt"},  // a dot in a folder does not count
        {"pay", "pay.txt"},
        {"/out/pay.txt", "/out/pay.txt.txt"},  // never the encrypted file itself
        {"/out/pay.TXT", "/out/pay.TXT.txt"},
        {"/out/.DAT", "/out/.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormPathFor(c.datPath), c.formPath) << c.datPath;
}

// The print dialog's PDF goes beside the encrypted file, under its name.
TEST(FormPdfPath, TakesTheEncryptedFilesFolderAndName)
{
    struct Case {
        const char* datPath;
        const char* pdfPath;
    } const cases[] = {
        {"/home/clerk/代发/I00001100ZIRA070320250905.DAT", "/home/clerk/代发/I00001100ZIRA070320250905.pdf"},
        {"/out/v1.2/pay", "/out/v1.2/pay.pdf"},
        {"/out/pay.pdf", "/out/pay.pdf.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormPdfPathFor(c.datPath), c.pdfPath) << c.datPath;
}

}  // namespace
}  // namespace tolvane
