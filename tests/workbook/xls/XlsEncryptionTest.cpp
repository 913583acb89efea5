// Workbooks encrypted under FILEPASS: those saved with the spreadsheet's
// built-in password open as if they were not encrypted; any other password
// keeps them closed.
#include <gtest/gtest.h>

#include "EncryptedXls.h"
#include "XlsTestFiles.h"
#include "base/ondemand/OnDemandLibrary.h"

namespace tolvane::test {
namespace {

// Long enough that its records cross several 1024-byte key blocks, with a
// shared string, a sheet name and a text cell to decrypt.
std::vector<Rec> Globals()
{
    return {{0x00FC, Body().U32(1).U32(1).U16(4).U8(0).Raw("name")}};
}
std::vector<SheetSpec> Sheets()
{
    std::vector<Rec> records {LabelSst(0, 0, 0), LabelWide(0, 1, u"张三")};
    for (uint16_t row = 1; row <= 150; ++row)
        records.push_back(Number(row, 0, row * 1.5));
    return {{SheetName(u"工资"), records}};
}

struct EncryptionCase {
    const char* name;
    XlsEncryption method;
    const char* password;
    WorkbookStatus status;
};

const EncryptionCase kCases[] = {
    {"Rc4WithTheDefaultPassword", XlsEncryption::Rc4, "VelvetSweatshop", WorkbookStatus::Ok},
    {"Rc4WithARealPassword", XlsEncryption::Rc4, "secret", WorkbookStatus::PasswordProtected},
    {"CryptoApiWithTheDefaultPassword", XlsEncryption::CryptoApi128, "VelvetSweatshop", WorkbookStatus::Ok},
    {"CryptoApi40BitWithTheDefaultPassword", XlsEncryption::CryptoApi40, "VelvetSweatshop",
        WorkbookStatus::Ok},
    {"CryptoApiWithARealPassword", XlsEncryption::CryptoApi128, "secret", WorkbookStatus::PasswordProtected},
    {"XorWithTheDefaultPassword", XlsEncryption::Xor, "VelvetSweatshop", WorkbookStatus::Ok},
    {"XorExcel95RecordWithTheDefaultPassword", XlsEncryption::XorExcel95, "VelvetSweatshop",
        WorkbookStatus::Ok},
    {"XorWithARealPassword", XlsEncryption::Xor, "secret", WorkbookStatus::PasswordProtected},
};

class XlsEncryptionCases : public ::testing::TestWithParam<EncryptionCase> { };

TEST_P(XlsEncryptionCases, OpenOnlyWithTheDefaultPassword)
{
    TempFolder dir;
    const std::string plainPath = dir.File("plain.xls");
    const std::string encryptedPath = dir.File("encrypted.xls");
    WriteCompoundFile(plainPath, "Workbook", WorkbookStream(Globals(), Sheets()));
    WriteCompoundFile(encryptedPath, "Workbook",
        EncryptedWorkbookStream(Globals(), Sheets(), GetParam().method, GetParam().password));

    const ReadResult plain = ReadWorkbook(plainPath);
    ASSERT_EQ(plain.status, WorkbookStatus::Ok);
    const ReadResult encrypted = ReadWorkbook(encryptedPath);
    ASSERT_EQ(encrypted.status, GetParam().status);
    if (GetParam().status == WorkbookStatus::Ok) {
        EXPECT_EQ(encrypted.names, plain.names);
        EXPECT_EQ(encrypted.sheets, plain.sheets);
    }
    const std::string bytes = ReadAll(encryptedPath);
    const ReadResult fromMemory = ReadWorkbook(ByteInput::InMemory(bytes, "encrypted.xls"));
    EXPECT_EQ(fromMemory.status, encrypted.status);
    EXPECT_EQ(fromMemory.sheets, encrypted.sheets);
}

INSTANTIATE_TEST_SUITE_P(Xls, XlsEncryptionCases, ::testing::ValuesIn(kCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Only RC4 through CryptoAPI needs the crypto library (for SHA-1); without
// it such a workbook has no reader here, while the older encryptions, which
// need only our own MD5 and RC4, still open.
TEST(XlsEncryption, WithoutTheCryptoLibraryOnlyCryptoApiWorkbooksHaveNoReader)
{
    const struct {
        XlsEncryption method;
        WorkbookStatus status;
    } cases[] = {
        {XlsEncryption::CryptoApi128, WorkbookStatus::LibraryMissing},
        {XlsEncryption::CryptoApi40, WorkbookStatus::LibraryMissing},
        {XlsEncryption::Rc4, WorkbookStatus::Ok},
        {XlsEncryption::Xor, WorkbookStatus::Ok},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        const std::string path = dir.File("encrypted.xls");
        WriteCompoundFile(
            path, "Workbook", EncryptedWorkbookStream(Globals(), Sheets(), c.method, "VelvetSweatshop"));
        HideOnDemandLibrariesForTest("libcrypto");
        const ReadResult hidden = ReadWorkbook(path);
        HideOnDemandLibrariesForTest("");
        EXPECT_EQ(hidden.status, c.status);
        EXPECT_EQ(ReadWorkbook(path).status, WorkbookStatus::Ok) << "read once the library is back";
    }
}

// Writers may pad the stream with zeros after the last sheet's EOF, in a
// length no record fits: the records end there, and so does the decryption.
TEST(XlsEncryption, ZeroPaddingAfterTheLastSheetIsNotARecord)
{
    TempFolder dir;
    const std::string plainPath = dir.File("plain.xls");
    WriteCompoundFile(plainPath, "Workbook", WorkbookStream(Globals(), Sheets()));
    const ReadResult plain = ReadWorkbook(plainPath);
    ASSERT_EQ(plain.status, WorkbookStatus::Ok);
    for (const XlsEncryption method : {XlsEncryption::Rc4, XlsEncryption::CryptoApi128, XlsEncryption::Xor}) {
        for (const size_t padding : {2, 4, 1734}) {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << ", " << padding << " bytes");
            Bytes stream = EncryptedWorkbookStream(Globals(), Sheets(), method, "VelvetSweatshop");
            stream.resize(stream.size() + padding, 0);
            const std::string path = dir.File("padded.xls");
            WriteCompoundFile(path, "Workbook", stream);
            const ReadResult padded = ReadWorkbook(path);
            ASSERT_EQ(padded.status, WorkbookStatus::Ok);
            EXPECT_EQ(padded.sheets, plain.sheets);
        }
    }
    // A record that runs past the stream before the last EOF still damages it.
    Bytes cut = EncryptedWorkbookStream(Globals(), Sheets(), XlsEncryption::Rc4, "VelvetSweatshop");
    cut.resize(cut.size() - 6);
    const std::string path = dir.File("cut.xls");
    WriteCompoundFile(path, "Workbook", cut);
    EXPECT_EQ(ReadWorkbook(path).status, WorkbookStatus::Damaged);
}

TEST(XlsEncryption, UnknownEncryptionKeepsThePasswordMessage)
{
    // CryptoAPI with AES (not used by any .xls writer) and a FILEPASS cut short.
    const Rec kinds[] = {
        {0x002F,
            Body()
                .U16(1)
                .U16(4)
                .U16(2)
                .U32(4)
                .U32(34)
                .U32(4)
                .U32(0)
                .U32(0x660E)
                .U32(0x8004)
                .U32(128)
                .U32(0x18)
                .U32(0)
                .U32(0)
                .U16(0)
                .U32(16)
                .Raw(Bytes(16 + 16, 1))
                .U32(20)
                .Raw(Bytes(20, 2))},
        {0x002F, Body().U16(1).U16(1).U16(1).Raw(Bytes(10, 0))},
        {0x002F, Body().U16(2)},
    };
    for (const Rec& filePass : kinds) {
        TempFolder dir;
        const std::string path = dir.File("book.xls");
        WriteCompoundFile(path, "Workbook", WorkbookStream({filePass}, Sheets()));
        EXPECT_EQ(ReadWorkbook(path).status, WorkbookStatus::PasswordProtected);
    }
}

}  // namespace
}  // namespace tolvane::test
