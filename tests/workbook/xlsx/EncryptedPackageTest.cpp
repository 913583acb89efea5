// Encrypted packages: a workbook saved with the spreadsheet's built-in
// password opens like the package inside it; any other password, or an
// encryption this reader does not know, keeps the password message.
#include <gtest/gtest.h>

#include <functional>

#include "EncryptedPackages.h"
#include "HandMadePackage.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

using test::EncryptedStreams;
using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

const char* const kDefault = "VelvetSweatshop";

std::string PayrollZip()
{
    return ReadAll(std::string(TOLVANE_TEST_DATA) + "/xlsx/payroll.xlsx");
}

struct PackageCase {
    const char* name;
    std::function<EncryptedStreams(const std::string& zip)> encrypt;
    WorkbookStatus status;
};

const std::vector<PackageCase> kCases = {
    {"AgileWithTheDefaultPassword",
        [](const std::string& zip) { return test::EncryptAgile(zip, kDefault, 1000); }, WorkbookStatus::Ok},
    {"AgileWithARealPassword", [](const std::string& zip) { return test::EncryptAgile(zip, "secret", 1000); },
        WorkbookStatus::PasswordProtected},
    {"StandardWithTheDefaultPassword",
        [](const std::string& zip) { return test::EncryptStandard(zip, kDefault); }, WorkbookStatus::Ok},
    {"StandardWithARealPassword", [](const std::string& zip) { return test::EncryptStandard(zip, "secret"); },
        WorkbookStatus::PasswordProtected},
    {"AgileWithAnUnboundedSpinCount",
        [](const std::string& zip) {
            EncryptedStreams streams = test::EncryptAgile(zip, kDefault, 1000);
            const size_t at = streams.info.find("spinCount=\"1000\"");
            streams.info.replace(at, 16, "spinCount=\"4000000000\"");
            return streams;
        },
        WorkbookStatus::PasswordProtected},
    {"ExtensibleEncryption",
        [](const std::string& zip) {
            EncryptedStreams streams = test::EncryptStandard(zip, kDefault);
            streams.info[2] = 3;  // version 4.3
            return streams;
        },
        WorkbookStatus::PasswordProtected},
    {"AgilePackageCutShort",
        [](const std::string& zip) {
            EncryptedStreams streams = test::EncryptAgile(zip, kDefault, 1000);
            streams.package.resize(streams.package.size() / 2);
            return streams;
        },
        WorkbookStatus::Damaged},
    {"AgileDescriptionThatIsNoXml",
        [](const std::string& zip) {
            EncryptedStreams streams = test::EncryptAgile(zip, kDefault, 1000);
            streams.info.resize(streams.info.size() - 20);
            return streams;
        },
        WorkbookStatus::Damaged},
    {"StandardPackageLongerThanItsStream",
        [](const std::string& zip) {
            EncryptedStreams streams = test::EncryptStandard(zip, kDefault);
            streams.package[7] = 1;
            return streams;
        },
        WorkbookStatus::Damaged},
};

class EncryptedPackages : public ::testing::TestWithParam<PackageCase> { };

TEST_P(EncryptedPackages, OpenOnlyWithTheDefaultPassword)
{
    TempFolder folder;
    const std::string plainPath = folder.File("plain.xlsx");
    const std::string encryptedPath = folder.File("encrypted.xlsx");
    const std::string zip = PayrollZip();
    WriteAll(plainPath, zip);
    test::WriteEncryptedWorkbook(encryptedPath, GetParam().encrypt(zip));

    const test::SheetRead encrypted = test::ReadFirstSheet(encryptedPath);
    ASSERT_EQ(encrypted.status, GetParam().status);
    const std::string bytes = ReadAll(encryptedPath);
    const test::SheetRead fromMemory = test::ReadFirstSheet(ByteInput::InMemory(bytes, "encrypted.xlsx"));
    EXPECT_EQ(fromMemory.status, encrypted.status);
    EXPECT_EQ(fromMemory.cells.size(), encrypted.cells.size());
    if (GetParam().status == WorkbookStatus::Ok) {
        const test::SheetRead plain = test::ReadFirstSheet(plainPath);
        ASSERT_EQ(plain.status, WorkbookStatus::Ok);
        ASSERT_EQ(encrypted.cells.size(), plain.cells.size());
        for (size_t i = 0; i < plain.cells.size(); ++i) {
            EXPECT_EQ(encrypted.cells[i].value.text, plain.cells[i].value.text) << i;
            EXPECT_EQ(encrypted.cells[i].value.number, plain.cells[i].value.number) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Xlsx, EncryptedPackages, ::testing::ValuesIn(kCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Both encryptions take their hashes and AES from the crypto library: without
// it the workbook is one this installation cannot read, which the check
// reports as a missing Excel, and the program goes on.
TEST(EncryptedPackage, WithoutTheCryptoLibraryIsAWorkbookWithoutReader)
{
    TempFolder folder;
    const std::string zip = PayrollZip();
    const std::pair<const char*, EncryptedStreams> encryptions[] = {
        {"agile", test::EncryptAgile(zip, kDefault, 1000)},
        {"standard", test::EncryptStandard(zip, kDefault)},
    };
    for (const auto& [name, streams] : encryptions) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(std::string(name) + ".xlsx");
        test::WriteEncryptedWorkbook(path, streams);
        HideOnDemandLibrariesForTest("libcrypto");
        const test::SheetRead hidden = test::ReadFirstSheet(path);
        HideOnDemandLibrariesForTest("");
        EXPECT_EQ(hidden.status, WorkbookStatus::LibraryMissing);
        EXPECT_EQ(FailureOf(hidden.status), WorkbookFailure::NoReader);
        EXPECT_EQ(test::ReadFirstSheet(path).status, WorkbookStatus::Ok) << "read once the library is back";
    }
}

}  // namespace
}  // namespace tolvane
