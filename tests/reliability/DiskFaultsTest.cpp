// Every file the program writes, against each way a disk refuses a write:
// nothing half-written and no temporary file may remain, an earlier file of
// that name must survive untouched, and the failure must be reported (for
// config.dat only to the caller, which stays silent).

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string_view>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ReliabilitySupport.h"
#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "file/FileSteps.h"
#include "file/FolderLock.h"
#include "output/EncryptPayroll.h"
#include "support/FileStepFault.h"
#include "support/UnderWine.h"
#include "text/GbkConvert.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane {
namespace {

using namespace test;

#ifndef _WIN32
// A full disk comes from a file-size limit, a folder without write permission
// from a switch to the user nobody, a killed writer from a stopped forked
// child and a file's mode from the umask: all of them POSIX's alone.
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

    // A form that cannot be written keeps its encrypted file from being put in place too.
    EXPECT_FALSE(report->written);
    EXPECT_EQ(report->code, "");
    EXPECT_EQ(FolderState(root.Path()), before) << "a file was left behind or an earlier one changed";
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
// A writer killed at any step of its work. Each run forks a child that
// encrypts over an earlier pair and stops itself at one step of the file
// layer; while it is stopped the folder's lock must be held, and once it is
// killed no form may stand beside an encrypted file its code does not
// verify. The next run must then leave the pair and nothing else.

const char* StepName(FileStep step)
{
    switch (step) {
    case FileStep::Locked:
        return "Locked";
    case FileStep::WritingTemp:
        return "WritingTemp";
    case FileStep::TempWritten:
        return "TempWritten";
    case FileStep::RemovingOld:
        return "RemovingOld";
    case FileStep::PuttingInPlace:
        return "PuttingInPlace";
    case FileStep::InPlace:
        return "InPlace";
    }
    return "?";
}

LocalClock ClockWithCode(int second, int millisecond)
{
    return ClockAt(2025, 12, 24, 10, 30, second, millisecond);
}

// The earlier pair's code, the killed writer's and the next run's.
const Text kCodes[] = {"04207", "09913", "00521"};

// Whether the form at `formPath`, if there is one, holds a code that verifies `datPath`.
void ExpectMatchingPair(const std::string& datPath, const std::string& formPath)
{
    if (!fs::exists(formPath))
        return;
    ASSERT_TRUE(fs::exists(datPath)) << "a form without its encrypted file";
    const std::string form = ReadAll(formPath);
    const auto code = std::find_if(std::begin(kCodes), std::end(kCodes),
        [&](const Text& c) { return form.find(c) != std::string::npos; });
    ASSERT_NE(code, std::end(kCodes)) << "a form without a known code";
    EXPECT_TRUE(VerifyEncryptedFile(datPath, "123461789", *code)) << "the form's code " << *code;
}

TEST(KilledWriter, LeavesNoFormBesideAFileItDoesNotVerifyAndTheNextRunCleansUp)
{
    std::vector<std::string> stops;
    for (int stopAt = 1;; ++stopAt) {
        Scratch folder;
        const std::string datPath = folder.File("pay.DAT");
        const std::string formPath = folder.File("pay.txt");
        ASSERT_TRUE(EncryptPayroll(PassedPayroll(datPath), GBK("某某公司"), kCodeClock).formWritten);

        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            int reached = 0;
            SetFileStepHook([&](FileStep step, const std::string& path) {
                if (++reached == stopAt) {
                    const std::string name =
                        std::string(StepName(step)) + " " + fs::path(path).filename().string();
                    if (::write(channel[1], name.data(), name.size()) != ssize_t(name.size()))
                        ::_exit(4);
                    ::close(channel[1]);
                    ::raise(SIGSTOP);
                }
                return 0;
            });
            const EncryptOutcome outcome =
                EncryptPayroll(PassedPayroll(datPath), GBK("某某公司"), ClockWithCode(13, 99));
            ::_exit(outcome.formWritten ? 0 : 5);
        }
        ::close(channel[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        if (WIFEXITED(status)) {
            ::close(channel[0]);
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer failed after " << stopAt - 1 << " steps";
            break;
        }
        ASSERT_TRUE(WIFSTOPPED(status));
        std::string step(256, '\0');
        step.resize(size_t(std::max<ssize_t>(0, ::read(channel[0], step.data(), step.size()))));
        ::close(channel[0]);
        stops.push_back(step);
        SCOPED_TRACE("killed at " + step);

        const int lock = ::open(folder.File(kFolderLockName).c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(lock, 0) << "no lock file";
        EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0) << "a second writer could start now";
        ::close(lock);
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        ExpectMatchingPair(datPath, formPath);
        const EncryptOutcome next =
            EncryptPayroll(PassedPayroll(datPath), GBK("某某公司"), ClockWithCode(21, 5));
        EXPECT_TRUE(next.formWritten) << GbkToUtf8(next.error);
        EXPECT_EQ(folder.Entries(), (std::vector<std::string> {"pay.DAT", "pay.txt"}));
        EXPECT_TRUE(VerifyEncryptedFile(datPath, "123461789", "00521"));
    }
    // Both temporary files, the removal of the earlier form and both renames were among the stops.
    EXPECT_NE(std::find(stops.begin(), stops.end(), "TempWritten pay.txt"), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), "RemovingOld pay.txt"), stops.end());
    EXPECT_NE(std::find(stops.begin(), stops.end(), "InPlace pay.DAT"), stops.end());
}

// ---------------------------------------------------------------------------
// The permissions of what is written: a new file's come from the umask, an
// earlier regular file keeps its own, and a link at the path hands on
// nothing of its target's, least of all a set-user-ID bit.

struct ModeCase {
    const char* name;
    mode_t umask;
    // Puts whatever stands at `folder/pay.DAT` before the write.
    void (*place)(const fs::path& folder);
    mode_t expected;  // of pay.DAT afterwards
};

const ModeCase kModes[] = {
    {"NewFileUnderUmask022", 022, [](const fs::path&) {}, 0644},
    {"NewFileUnderUmask077", 077, [](const fs::path&) {}, 0600},
    {"EarlierFileKeepsItsMode", 022,
        [](const fs::path& folder) {
            WriteAll(folder / "pay.DAT", "earlier");
            fs::permissions(folder / "pay.DAT", fs::perms(0640));
        },
        0640},
    {"EarlierSetUserIdFileLosesTheBit", 022,
        [](const fs::path& folder) {
            WriteAll(folder / "pay.DAT", "earlier");
            ::chmod((folder / "pay.DAT").c_str(), 04755);
        },
        0755},
    {"LinkToASetUserIdProgram", 022,
        [](const fs::path& folder) {
            WriteAll(folder / "program", "#!/bin/sh\n");
            ::chmod((folder / "program").c_str(), 04755);
            fs::create_symlink("program", folder / "pay.DAT");
        },
        0644},
};

class FileMode : public testing::TestWithParam<ModeCase> { };

TEST_P(FileMode, ComesFromTheUmaskOrTheEarlierFileItself)
{
    const ModeCase& c = GetParam();
    Scratch folder;
    c.place(folder.Path());
    const mode_t saved = ::umask(c.umask);
    const EncryptOutcome outcome =
        EncryptPayroll(PassedPayroll(folder.File("pay.DAT")), GBK("某某公司"), kCodeClock);
    ::umask(saved);
    ASSERT_TRUE(outcome.formWritten) << GbkToUtf8(outcome.error);

    struct stat dat { };
    ASSERT_EQ(::lstat(folder.File("pay.DAT").c_str(), &dat), 0);
    EXPECT_TRUE(S_ISREG(dat.st_mode)) << "a link at the path is replaced, not written through";
    EXPECT_EQ(dat.st_mode & 07777, c.expected);
    struct stat form { };
    ASSERT_EQ(::stat(folder.File("pay.txt").c_str(), &form), 0);
    EXPECT_EQ(form.st_mode & 07777, 0666 & ~c.umask);
    struct stat program { };
    if (::stat(folder.File("program").c_str(), &program) == 0) {
        EXPECT_EQ(program.st_mode & 07777, 04755u);
        EXPECT_EQ(folder.Read("program"), "#!/bin/sh\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, FileMode, testing::ValuesIn(kModes),
    [](const testing::TestParamInfo<ModeCase>& testCase) { return std::string(testCase.param.name); });

#endif

// ---------------------------------------------------------------------------
// Why a write failed, in words the user can act on: a full disk or quota, a
// name too long for the file system, and otherwise the folder or its rights.
// The longest legal name must not fail for the temporary file's sake.

struct WhyCase {
    const char* name;
    std::string datName;  // inside the test's folder
    FileStep failingStep;
    const char* failingFile;  // where the step fails, or nullptr for no injected fault
    int code;
    const char* said;  // the whole message after the path; nullptr when both files are written
    const char* about;
};

const WhyCase kWhy[] = {
    {"DiskFull", "pay.DAT", FileStep::WritingTemp, "pay.DAT", ENOSPC, "，磁盘空间不足，请清理磁盘后重试！",
        "加密文件"},
#ifdef EDQUOT  // Windows has no quotas of this kind
    {"QuotaExceededByTheForm", "pay.DAT", FileStep::WritingTemp, "pay.txt", EDQUOT,
        "，磁盘空间不足，请清理磁盘后重试！", "柜台代发业务申请单"},
#endif
    {"DeviceError", "pay.DAT", FileStep::WritingTemp, "pay.DAT", EIO,
        "，请检查目录是否存在及是否有写入权限！", "加密文件"},
    {"MissingFolder", "missing/pay.DAT", FileStep::Locked, nullptr, 0,
        "，请检查目录是否存在及是否有写入权限！", "加密文件"},
    {"NameTooLong", std::string(252, 'n') + ".DAT", FileStep::Locked, nullptr, 0,
        "，文件名过长，请缩短加密后数据文件名！", "加密文件"},
    // Without an extension the form's name is four bytes longer.
    {"FormNameTooLong", std::string(253, 'n'), FileStep::Locked, nullptr, 0,
        "，文件名过长，请缩短加密后数据文件名！", "柜台代发业务申请单"},
#ifndef _WIN32  // Windows has no FIFOs in folders
    {"PathIsAFifo", "pay.fifo", FileStep::Locked, nullptr, 0, "，请检查目录是否存在及是否有写入权限！",
        "加密文件"},
#endif
    {"LongestLegalName", std::string(251, 'n') + ".DAT", FileStep::Locked, nullptr, 0, nullptr, nullptr},
};

void PrintTo(const WhyCase& c, std::ostream* out)
{
    *out << c.name;
}

class WriteFailureMessage : public testing::TestWithParam<WhyCase> { };

TEST_P(WriteFailureMessage, SaysWhy)
{
    const WhyCase& c = GetParam();
    if (UnderWine() && std::string_view(c.name).ends_with("NameTooLong"))
        GTEST_SKIP()
            << "wine says a name past 255 characters is not found (ERROR_FILE_NOT_FOUND), not too long";
    Scratch folder;
    const std::string datPath = folder.File(c.datName);
#ifndef _WIN32
    if (c.datName == "pay.fifo") {
        ASSERT_EQ(::mkfifo(datPath.c_str(), 0600), 0);
    }
#endif
    std::optional<FileStepFault> fault;
    if (c.failingFile)
        fault.emplace(c.failingStep, folder.File(c.failingFile), c.code);
    const EncryptOutcome outcome = EncryptPayroll(PassedPayroll(datPath), GBK("某某公司"), kCodeClock);
    fault.reset();

    if (!c.said) {
        EXPECT_TRUE(outcome.formWritten) << GbkToUtf8(outcome.error);
        EXPECT_TRUE(VerifyEncryptedFile(datPath, "123461789", outcome.code));
        return;
    }
    EXPECT_FALSE(outcome.written);
    const std::string failedPath = std::string(c.about) == "加密文件" ? outcome.datPath : outcome.formPath;
    EXPECT_EQ(GbkToUtf8(outcome.error), c.about + std::string("写入失败：") + failedPath + c.said);
    std::error_code tooLong;
    EXPECT_EQ(folder.Entries().size(), fs::exists(datPath, tooLong) ? 1u : 0u) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFailureMessage, testing::ValuesIn(kWhy),
    [](const testing::TestParamInfo<WhyCase>& testCase) { return std::string(testCase.param.name); });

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
#ifndef _WIN32  // Windows makes links only for administrators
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
#endif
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
