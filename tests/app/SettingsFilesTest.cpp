#include "app/SettingsFiles.h"

#include <gtest/gtest.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

using test::TempFolder;
using namespace std::string_literals;

class ConfigFileTest : public testing::Test {
protected:
    ConfigFileTest() { m_cipher.SetKey("mornglade"); }

    std::string Path() const { return m_folder.File("config.dat"); }
    UnitSettings Read() const { return ReadConfigFile(Path(), m_cipher); }
    void WriteRecord(std::string_view record) const
    {
        m_folder.Write("config.dat", *m_cipher.Encrypt(record));
    }

    TempFolder m_folder;
    TextCipher m_cipher;
};

TEST_F(ConfigFileTest, WritesTheEncipheredRecordAndReadsItBack)
{
    struct {
        UnitSettings settings;
        size_t fileSize;
    } cases[] = {
        {{"", ""}, 16},               // quit at once: "-|-" alone
        {{"123456789", "ABCD"}, 16},  // exactly one block, no padding
        {{"123456789", GBK("某某公司")}, 32},
        {{"123456789", GBK("北京某某科技有限公司第一分公司")}, 48},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteConfigFile(Path(), m_cipher, c.settings));
        const std::string bytes = m_folder.Read("config.dat");
        EXPECT_EQ(bytes.size(), c.fileSize);
        EXPECT_EQ(bytes, m_cipher.Encrypt(c.settings.unitNumber + "-|-" + c.settings.unitName));

        const UnitSettings back = Read();
        EXPECT_EQ(back.unitNumber, c.settings.unitNumber);
        EXPECT_EQ(back.unitName, c.settings.unitName);
    }
}

// Without the cipher's library the program still starts and ends: config.dat
// reads as if there were none, and the one on disk is left as it was.
TEST_F(ConfigFileTest, AMissingCryptoLibraryReadsNothingAndWritesNothing)
{
    ASSERT_TRUE(WriteConfigFile(Path(), m_cipher, {"123456789", GBK("某某公司")}));
    const std::string before = m_folder.Read("config.dat");
    HideOnDemandLibrariesForTest("libcrypto");
    const UnitSettings read = Read();
    const Result<void> written = WriteConfigFile(Path(), m_cipher, {"987654321", "Other"});
    HideOnDemandLibrariesForTest("");
    EXPECT_EQ(read.unitNumber, "");
    EXPECT_EQ(read.unitName, "");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, ErrorKind::Unavailable);
    EXPECT_EQ(m_folder.Read("config.dat"), before);
    EXPECT_EQ(Read().unitNumber, "123456789");
}

TEST_F(ConfigFileTest, TakesTheFieldsByTheSplitRules)
{
    struct {
        std::string record;
        std::string unitNumber;
        std::string unitName;
    } cases[] = {
        {"123456789-|-A-|-B", "123456789", "A"},  // a name holding the separator comes back cut
        {"123456789", "123456789", ""}, {"123456789-|-", "123456789", ""}, {"-|-Name", "", "Name"},
        {"12\0"
         "34-|-AB\0CD"s,
            "12", "AB"},  // each field ends at its first zero byte
    };
    for (const auto& c : cases) {
        WriteRecord(c.record);
        const UnitSettings back = Read();
        EXPECT_EQ(back.unitNumber, c.unitNumber) << c.record;
        EXPECT_EQ(back.unitName, c.unitName) << c.record;
    }
}

TEST_F(ConfigFileTest, AMissingEmptyOrDamagedFileGivesWhatItHolds)
{
    EXPECT_EQ(Read().unitNumber, "");

    m_folder.Write("config.dat", "");
    EXPECT_EQ(Read().unitNumber, "");
    EXPECT_EQ(Read().unitName, "");

    // Not a multiple of the block size, and not our key: read without complaint.
    m_folder.Write("config.dat", "\x01\x02\x03garbage that is not a ciphertext\xFF");
    EXPECT_NO_FATAL_FAILURE(Read());

    // Longer than any file we write: treated as damaged.
    std::string tooLong = *m_cipher.Encrypt("123456789-|-" + std::string(1100, 'N'));
    m_folder.Write("config.dat", tooLong);
    EXPECT_EQ(Read().unitNumber, "");
    EXPECT_EQ(Read().unitName, "");

    std::filesystem::remove(Path());
    std::filesystem::create_directory(Path());
    EXPECT_EQ(Read().unitNumber, "");
}

TEST_F(ConfigFileTest, CutsAnOverlongNameAtACharacter)
{
    Text longName;
    for (int i = 0; i < 600; ++i)
        longName += GBK("某");
    ASSERT_TRUE(WriteConfigFile(Path(), m_cipher, {"123456789", longName}));
    EXPECT_EQ(m_folder.Read("config.dat").size(), 1024u);

    const UnitSettings back = Read();
    EXPECT_EQ(back.unitNumber, "123456789");
    EXPECT_EQ(back.unitName.size(), 1010u);  // 1023 bytes of record, whole characters only
    EXPECT_EQ(back.unitName, longName.substr(0, 1010));
}

TEST_F(ConfigFileTest, AFailedWriteReportsFalseAndLeavesNothing)
{
    EXPECT_FALSE(WriteConfigFile(m_folder.File("missing/config.dat"), m_cipher, {"123456789", "A"}));
    EXPECT_FALSE(WriteConfigFile(Path(), TextCipher(), {"123456789", "A"}));
    EXPECT_TRUE(m_folder.Entries().empty());
}

struct BankCase {
    std::string content;
    TextList prefixes;
};

void PrintTo(const BankCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.content);
}

class BankFileTest : public testing::TestWithParam<BankCase> { };

TEST_P(BankFileTest, TakesThePrefixesOfTheFirstLine)
{
    TempFolder folder;
    folder.Write("bank.dat", GetParam().content);
    TextList prefixes {"earlier"};
    ReadBankFile(folder.File("bank.dat"), prefixes);
    TextList expected {"earlier"};
    expected.insert(expected.end(), GetParam().prefixes.begin(), GetParam().prefixes.end());
    EXPECT_EQ(prefixes, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BankFileTest,
    testing::Values(BankCase {"622200,622848", {"622200", "622848"}},
        BankCase {"622200,,622848", {"622200", "", "622848"}},
        BankCase {"622200,622848,", {"622200", "622848"}},
        BankCase {"622200,622848\n955880\n", {"622200", "622848"}},
        BankCase {"622200,622848\r\n955880\r\n", {"622200", "622848"}},
        BankCase {" 622200,622848 ", {" 622200", "622848 "}},
        BankCase {"622200\r", {"622200\r"}},  // only a CR before a line feed ends the line
        BankCase {"\n622200", {}}, BankCase {"\r\n622200", {}}, BankCase {"", {}}));

// Only the first line counts, so only its length is bounded: what follows
// it may be as long as it likes.
TEST(BankFile, AFirstLineBeyondAMebibyteIsRefusedWithoutPrefixes)
{
    const std::string atBound = "622200," + std::string(kMaxBankLineBytes - 7, '9');
    struct {
        const char* what;
        std::string content;
        BankFileRead read;
        size_t prefixes;
    } const cases[] = {
        {"at the bound", atBound, BankFileRead::Done, 2},
        {"one line one byte over", atBound + "9", BankFileRead::TooLarge, 0},
        {"a short first line in a file over the bound", "622200\n" + atBound + "99", BankFileRead::Done, 1},
        {"a line over the bound after a CRLF", "622200,955880\r\n" + atBound + "9", BankFileRead::Done, 2},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.Write("bank.dat", c.content);
        TextList prefixes;
        EXPECT_EQ(ReadBankFile(folder.File("bank.dat"), prefixes), c.read) << c.what;
        EXPECT_EQ(prefixes.size(), c.prefixes) << c.what;
    }
    // Bytes in memory are held to the same bound.
    TextList prefixes;
    EXPECT_EQ(ReadBankFile(ByteInput::InMemory(atBound + "9"), prefixes), BankFileRead::TooLarge);
    // The program goes on without the file, the tool stops: each says which.
    EXPECT_NE(BankFileIgnoredText().find(GBK("已忽略")), Text::npos);
    EXPECT_EQ(BankFileRefusedText().find(GBK("已忽略")), Text::npos);
    EXPECT_NE(BankFileRefusedText().find(GBK("不能使用")), Text::npos);
}

TEST(BankFile, AMissingFileOrAFolderGivesNoPrefix)
{
    TempFolder folder;
    TextList prefixes;
    // Both are told apart from an empty file, which is a list of no prefixes.
    EXPECT_EQ(ReadBankFile(folder.File("bank.dat"), prefixes), BankFileRead::NotFound);
    EXPECT_EQ(ReadBankFile(folder.File(""), prefixes), BankFileRead::NotFound);
    EXPECT_TRUE(prefixes.empty());
    folder.Write("bank.dat", "");
    EXPECT_EQ(ReadBankFile(folder.File("bank.dat"), prefixes), BankFileRead::Done);
    EXPECT_TRUE(prefixes.empty());
}

}  // namespace
}  // namespace tolvane
