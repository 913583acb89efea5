// Every file the program writes, against each way a disk refuses a write:
// nothing half-written and no temporary file may remain, an earlier file of
// that name must survive untouched, and the failure must be reported (for
// config.dat only to the caller, which stays silent).

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ReliabilitySupport.h"
#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "output/EncryptPayroll.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

using namespace test;

// What a writer reported.
struct Report {
    bool written = false;  // config.dat written, or the .DAT file written
    bool formWritten = false;
    Text code;
    Text error;
};

enum class Fault {
    FullDisk,
    NoWritePermission,
    PathIsAFolder,
    MissingFolder
};

// One file the program writes: where it goes inside a folder, how it is
// written, and the largest file a "full" disk still takes: smaller than this
// file, so its write stops part-way, but not than a file written before it.
struct Writer {
    const char* name;
    const char* file;
    Report (*write)(const std::string& path);
    rlim_t fullAfterBytes;
};

Report WriteConfig(const std::string& path)
{
    TextCipher cipher;
    cipher.SetKey(FixedKeyText());
    // A long name, so the full disk stops the write in the middle of the file.
    return {WriteConfigFile(path, cipher, {"123461789", std::string(300, 'n')}).has_value(), false, {}, {}};
}

Report Encrypt(const std::string& datPath)
{
    const EncryptOutcome outcome = EncryptPayroll(PassedPayroll(datPath), GBK("某某公司"), test::kCodeClock);
    return {outcome.written, outcome.formWritten, outcome.code, outcome.error};
}

// Encrypts to pay.DAT; the file that is meant to fail is its form, pay.txt.
Report EncryptForForm(const std::string& formPath)
{
    return Encrypt(fs::path(formPath).replace_extension(".DAT").string());
}

const Writer kConfig {"config_dat", "config.dat", WriteConfig, 100};
const Writer kPayrollFile {"payroll_file", "pay.DAT", Encrypt, 100};
// The .DAT file of two records takes under 200 bytes, the form over 3000.
const Writer kForm {"form", "pay.txt", EncryptForForm, 1024};

// Runs the writer in a child process so the fault's conditions hold there
// only: a file-size limit stands in for a full disk, and root gives up its
// privileges so that permission bits count. Nothing when the child could
// not set itself up.
std::optional<Report> RunInChild(const Writer& writer, const std::string& path, Fault fault)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        bool ready = true;
        if (fault == Fault::FullDisk) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const rlimit limit {writer.fullAfterBytes, writer.fullAfterBytes};
            ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        if (fault == Fault::NoWritePermission && ::geteuid() == 0) {
            const gid_t nogroup = 65534;
            ready = ::setgroups(0, nullptr) == 0 && ::setgid(nogroup) == 0 && ::setuid(65534) == 0;
        }
        if (!ready)
            ::_exit(3);
        const Report report = writer.write(path);
        const std::string message = std::string {char('0' + report.written), char('0' + report.formWritten)} +
            report.code + '\n' + report.error;
        const bool sent = ::write(channel[1], message.data(), message.size()) == ssize_t(message.size());
        ::_exit(sent ? 0 : 4);  // no exit handlers: the parent owns the leak checks and the folders
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, size_t(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.size() < 3)
        return std::nullopt;
    const size_t lineEnd = message.find('\n');
    return Report {
        message[0] == '1', message[1] == '1', message.substr(2, lineEnd - 2), message.substr(lineEnd + 1)};
}

struct Case {
    const Writer* writer;
    Fault fault;
};

std::string CaseName(const Case& c)
{
    static const char* const faults[] = {"FullDisk", "NoWritePermission", "PathIsAFolder", "MissingFolder"};
    return std::string(c.writer->name) + "_" + faults[int(c.fault)];
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << CaseName(c);
}

class DiskFault : public testing::TestWithParam<Case> { };

TEST_P(DiskFault, LeavesNoPartialFileAndKeepsTheEarlierOne)
{
    const Writer& writer = *GetParam().writer;
    const Fault fault = GetParam().fault;
    Scratch root;
    fs::path folder = root.Path();
    if (fault == Fault::MissingFolder)
        folder /= "missing";
    if (fault == Fault::NoWritePermission) {
        folder /= "locked";
        fs::create_directory(folder);
    }
    const fs::path path = folder / writer.file;
    if (fault == Fault::PathIsAFolder)
        fs::create_directory(path);
    else if (fault != Fault::MissingFolder)
        WriteAll(path, "earlier file");
    if (fault == Fault::NoWritePermission) {
        fs::permissions(folder,
            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() != 0 && ::access(folder.c_str(), W_OK) == 0)
            GTEST_SKIP() << "this file system ignores permission bits";
    }
    const auto before = FolderState(root.Path());

    const std::optional<Report> report = RunInChild(writer, path.string(), fault);
    if (!report && fault == Fault::NoWritePermission)
        GTEST_SKIP() << "running as root without the right to switch to the user nobody";
    ASSERT_TRUE(report) << "the writer's child process did not finish";

    auto after = FolderState(root.Path());
    if (&writer == &kForm) {
        // The encrypted file stands and keeps its code; only its form failed.
        const fs::path dat = fs::path(path).replace_extension(".DAT");
        ASSERT_EQ(after.count(fs::relative(dat, root.Path()).string()), 1u);
        after.erase(fs::relative(dat, root.Path()).string());
        EXPECT_TRUE(report->written);
        EXPECT_EQ(report->code, "04207");
    } else {
        EXPECT_FALSE(report->written);
        EXPECT_EQ(report->code, "");
    }
    EXPECT_EQ(after, before) << "a file was left behind or an earlier one changed";
    EXPECT_FALSE(report->formWritten);
    if (&writer == &kConfig) {
        EXPECT_EQ(report->error, "");  // the program says nothing about its settings file
    } else {
        EXPECT_NE(report->error.find(Utf8ToGbk(path.string())), Text::npos) << GbkToUtf8(report->error);
    }
}

const Case kCases[] = {
    {&kConfig, Fault::FullDisk},
    {&kConfig, Fault::NoWritePermission},
    {&kConfig, Fault::PathIsAFolder},
    {&kConfig, Fault::MissingFolder},
    {&kPayrollFile, Fault::FullDisk},
    {&kPayrollFile, Fault::NoWritePermission},
    {&kPayrollFile, Fault::PathIsAFolder},
    {&kPayrollFile, Fault::MissingFolder},
    // The form goes beside the .DAT file, so it shares its folder's faults.
    {&kForm, Fault::FullDisk},
    {&kForm, Fault::PathIsAFolder},
};

INSTANTIATE_TEST_SUITE_P(Writers, DiskFault, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<Case>& testCase) { return CaseName(testCase.param); });

// ---------------------------------------------------------------------------
// Outputs named so that one of them would be the payroll source itself: the
// source may be the user's only copy, so nothing is written at all.

struct OverTheSource {
    const char* name;
    // Makes whatever the case needs beside the source `folder/pay.txt` and
    // returns the path of the encrypted file.
    std::string (*place)(const fs::path& folder);
    const char* replaced;  // the output said to be the source
};

const OverTheSource kOverTheSource[] = {
    // The form of pay.DAT is pay.txt.
    {"FormIsTheSource", [](const fs::path& folder) { return (folder / "pay.DAT").string(); },
        "柜台代发业务申请单"},
    {"PayrollFileIsTheSource", [](const fs::path& folder) { return (folder / "pay.txt").string(); },
        "加密文件"},
    {"PayrollFileIsAHardLinkToIt",
        [](const fs::path& folder) {
            fs::create_hard_link(folder / "pay.txt", folder / "copy.DAT");
            return (folder / "copy.DAT").string();
        },
        "加密文件"},
    {"FormIsALinkToIt",
        [](const fs::path& folder) {
            fs::create_symlink("pay.txt", folder / "june.txt");
            return (folder / "june.DAT").string();
        },
        "柜台代发业务申请单"},
    {"FolderReachedThroughALink",
        [](const fs::path& folder) {
            fs::create_directory_symlink(".", folder / "here");
            return (folder / "here/pay.txt").string();
        },
        "加密文件"},
};

class OutputOverTheSource : public testing::TestWithParam<OverTheSource> { };

TEST_P(OutputOverTheSource, IsRefusedBeforeAnythingIsWritten)
{
    Scratch folder;
    const std::string source = folder.Write("pay.txt",
        "6228480012345678~|" + GBK("张三") + "~|1500.00\n6217000012345679~|" + GBK("李四") + "~|2300.5\n");
    const std::string datPath = GetParam().place(folder.Path());
    ValidationState check;
    check.m_srcPath = source;
    RunValidation(check, ExcelSetting {}, {"6228"});
    ASSERT_TRUE(check.m_passed);
    check.m_unitNo = "123461789";
    check.m_outPath = datPath;
    const auto before = FolderState(folder.Path());

    const EncryptOutcome outcome = EncryptPayroll(check, GBK("某某公司"), test::kCodeClock);

    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.formWritten);
    EXPECT_EQ(outcome.code, "");
    const std::string error = GbkToUtf8(outcome.error);
    EXPECT_EQ(error.rfind(GetParam().replaced + std::string("与待加密数据文件相同："), 0), 0u) << error;
    EXPECT_NE(error.find("请更换加密后数据文件名或目录！"), std::string::npos) << error;
    EXPECT_EQ(FolderState(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputOverTheSource, testing::ValuesIn(kOverTheSource),
    [](const testing::TestParamInfo<OverTheSource>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tolvane
