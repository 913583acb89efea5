#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <sqlite3.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/ondemand/OnDemandLibrary.h"
#include "ledger/Ledger.h"
#include "ledger/LedgerSteps.h"
#include "ledger/PlannedRun.h"
#include "output/EncryptPayroll.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using test::ClockAt;
using test::TempFolder;

class LedgerFaultTest : public ::testing::Test {
protected:
    ValidationState Check()
    {
        ValidationState check = test::PassedPayroll(
            {{"6222020200112233", "A", "15.00", 1500}}, "123461789", folder.Path().string(), "pay.DAT");
        check.m_srcPath = folder.Write("pay.txt", check.m_recordText);
        return check;
    }

    // Records one run; empty when it was kept.
    std::string RecordOne(Ledger& ledger)
    {
        LedgerRun run = PlannedRun(Check(), "x", ClockAt(2027, 1, 3), ledger);
        return GbkToUtf8(ledger.Record(run));
    }

    size_t RunsIn(const std::string& path)
    {
        Ledger ledger = Ledger::Open(path);
        EXPECT_EQ(ledger.Access(), LedgerAccess::ReadWrite);
        return ledger.Runs({}).runs.size();
    }

    std::string Notes(const Ledger& ledger)
    {
        std::string all;
        for (const Text& note : ledger.Notes())
            all += GbkToUtf8(note) + "\n";
        return all;
    }

    // Runs `sql` on the ledger through a connection of its own.
    void Execute(const std::string& path, const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::string LedgerPath() const { return folder.File("ledger.db"); }

    TempFolder folder;
};

TEST_F(LedgerFaultTest, ADamagedLedgerIsSetAsideAndANewOneBegun)
{
    struct Case {
        const char* name;
        bool fromARealLedger;  // overwrite the middle of a used ledger instead of writing the bytes
        std::string bytes;
    };
    const Case cases[] = {
        {"not a database", false, "payroll notes, no database\n"},
        {"a database header and garbage", false,
            std::string("SQLite format 3\0", 16) + std::string(4080, 'x')},
        {"pages overwritten", true, std::string(4096, '\x5a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder here;
        const std::string path = here.File("ledger.db");
        if (c.fromARealLedger) {
            Execute(path,
                "CREATE TABLE t (a, b); CREATE INDEX t_a ON t (a); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                "ALL "
                "SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO t SELECT i, hex(randomblob(40)) FROM n;");
            std::string bytes = here.Read("ledger.db");
            bytes.replace(3 * 4096, c.bytes.size(), c.bytes);
            here.Write("ledger.db", bytes);
        } else {
            here.Write("ledger.db", c.bytes);
        }
        const std::string damaged = here.Read("ledger.db");

        Ledger ledger = Ledger::Open(path);
        EXPECT_EQ(ledger.Access(), LedgerAccess::ReadWrite);
        std::string setAside;
        for (const std::string& name : here.Entries())
            if (name.rfind("ledger.db.damaged-", 0) == 0)
                setAside = name;
        ASSERT_EQ(setAside.size(), std::string("ledger.db.damaged-YYYYMMDD-HHMMSS").size());
        EXPECT_EQ(here.Read(setAside), damaged);
        EXPECT_EQ(Notes(ledger),
            "加密台账 " + path + " 已损坏，已改名为 " + here.File(setAside) + " 留存，并新建了台账。\n");
        LedgerRun run = PlannedRun(Check(), "x", ClockAt(2027, 1, 3), ledger);
        EXPECT_TRUE(ledger.Record(run).empty());
    }
}

TEST_F(LedgerFaultTest, ALedgerThatCannotBeWrittenNeverStopsTheRunButSaysSo)
{
    // Missing folder, a folder in the ledger's place, a newer program's
    // ledger, SQLite not installed.
    fs::create_directory(folder.File("a-folder.db"));
    Execute(folder.File("newer.db"), "PRAGMA user_version = 2");
    struct Case {
        std::string path;
        LedgerAccess access;
        std::string note;  // what the opening says
        std::string reason;
        bool withoutSqlite = false;
    };
    const Case cases[] = {
        {folder.File("missing/ledger.db"), LedgerAccess::Unavailable,
            "加密台账 " + folder.File("missing/ledger.db") +
                " 无法打开（台账文件或其文件夹不存在，或没有权限）。\n",
            "台账文件或其文件夹不存在，或没有权限"},
        {folder.File("a-folder.db"), LedgerAccess::Unavailable,
            "加密台账 " + folder.File("a-folder.db") + " 无法打开（不是普通文件）。\n", "不是普通文件"},
        {folder.File("newer.db"), LedgerAccess::Newer,
            "加密台账 " + folder.File("newer.db") + " 由较新版本的程序建立，本程序不能使用。\n",
            "台账由较新版本的程序建立"},
        {LedgerPath(), LedgerAccess::Unavailable,
            "加密台账 " + LedgerPath() + " 无法打开（台账组件未安装或者非正常安装）。\n",
            "台账组件未安装或者非正常安装", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = fs::is_regular_file(c.path) ? test::ReadAll(c.path) : "";
        HideOnDemandLibrariesForTest(c.withoutSqlite ? "libsqlite3" : "");
        Ledger ledger = Ledger::Open(c.path);
        HideOnDemandLibrariesForTest("");
        EXPECT_EQ(ledger.Access(), c.access);
        EXPECT_EQ(Notes(ledger), c.note);
        LedgerRun run = PlannedRun(Check(), "x", ClockAt(2027, 1, 3), ledger);
        const Ledger::Guard guard = ledger.CheckBeforeEncrypt(run);
        EXPECT_FALSE(guard.match);
        EXPECT_EQ(GbkToUtf8(guard.note), "本次未能检查是否重复加密。");
        EXPECT_EQ(GbkToUtf8(ledger.Record(run)),
            "本次加密未能记入加密台账 " + c.path + "（" + c.reason + "），加密文件和申请单不受影响。");
        if (!before.empty()) {
            EXPECT_EQ(test::ReadAll(c.path), before) << "left as it was";
        }
    }
}

TEST_F(LedgerFaultTest, AReadOnlyLedgerStillGuardsButRecordsNothing)
{
    {
        Ledger ledger = Ledger::Open(LedgerPath());
        ASSERT_EQ(RecordOne(ledger), "");
    }
    Ledger::Options reading;
    reading.readOnly = true;
    Ledger ledger = Ledger::Open(LedgerPath(), reading);
    EXPECT_EQ(ledger.Access(), LedgerAccess::ReadOnly);
    LedgerRun run = PlannedRun(Check(), "x", ClockAt(2027, 1, 4), ledger);
    EXPECT_TRUE(ledger.CheckBeforeEncrypt(run).match);
    EXPECT_EQ(GbkToUtf8(ledger.Record(run)),
        "本次加密未能记入加密台账 " + LedgerPath() + "（台账文件不可写），加密文件和申请单不受影响。");
    EXPECT_EQ(RunsIn(LedgerPath()), 1u);
}

TEST_F(LedgerFaultTest, ALedgerLockedPastTheBusyTimeoutIsNotWaitedFor)
{
    {
        Ledger ledger = Ledger::Open(LedgerPath());
        ASSERT_EQ(RecordOne(ledger), "");
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(LedgerPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Ledger::Options options;
    options.busyTimeoutMs = 100;
    Ledger ledger = Ledger::Open(LedgerPath(), options);
    EXPECT_EQ(ledger.Access(), LedgerAccess::ReadWrite);
    // Reading goes on beside another program's write.
    LedgerRun run = PlannedRun(Check(), "x", ClockAt(2027, 1, 4), ledger);
    EXPECT_TRUE(ledger.CheckBeforeEncrypt(run).match);
    EXPECT_EQ(GbkToUtf8(ledger.Record(run)),
        "本次加密未能记入加密台账 " + LedgerPath() + "（台账正被其他程序使用），加密文件和申请单不受影响。");

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(ledger.Record(run).empty()) << "recorded once the lock is gone";
}

// The killed writer's work: encrypts into `folder`, then records the run in
// its ledger and dies at `step`, before the row is done.
void EncryptAndDieAt(const std::string& folder, LedgerStep step, void (*die)())
{
    ValidationState check =
        test::PassedPayroll({{"6222020200112233", "A", "15.00", 1500}}, "123461789", folder, "pay.DAT");
    Ledger ledger = Ledger::Open(folder + "/ledger.db");
    LedgerRun run = PlannedRun(check, "x", ClockAt(2027, 1, 3), ledger);
    const EncryptOutcome outcome = EncryptPayroll(check, "x", ClockAt(2027, 1, 3));
    if (!outcome.formWritten)
        return;
    AddWrittenFiles(run, outcome);
    SetLedgerStepHook([step, die](LedgerStep reached) {
        if (reached == step)
            die();
    });
    (void)ledger.Record(run);
}

#ifdef _WIN32
constexpr const char* kChildFolder = "TOLVANE_TEST_KILLED_IN";
constexpr const char* kChildStep = "TOLVANE_TEST_KILLED_AT";
constexpr int kKilledStatus = 99;

// The writer the kill test starts: this program again, running only this
// case, with the folder and the step in its environment; elsewhere it skips.
TEST(LedgerFaultChild, EncryptsAndIsKilledWhileRecording)
{
    const char* folder = std::getenv(kChildFolder);
    const char* step = std::getenv(kChildStep);
    if (folder == nullptr || step == nullptr)
        GTEST_SKIP() << "started by the kill test only";
    EncryptAndDieAt(folder, static_cast<LedgerStep>(std::atoi(step)),
        [] { TerminateProcess(GetCurrentProcess(), kKilledStatus); });
    std::_Exit(4);
}

// Runs the writer in a process of its own, killed at `step`; true when it died there.
bool KilledWhileRecording(const std::string& folder, LedgerStep step)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string program = Utf8FromPath(std::filesystem::path(std::wstring(self, length)));
    _putenv_s(kChildFolder, folder.c_str());
    _putenv_s(kChildStep, std::to_string(static_cast<int>(step)).c_str());
    const test::ProgramRun run =
        test::RunProgram(program, {"--gtest_filter=LedgerFaultChild.EncryptsAndIsKilledWhileRecording"});
    _putenv_s(kChildFolder, "");
    _putenv_s(kChildStep, "");
    EXPECT_EQ(run.status, kKilledStatus) << run.out << run.err;
    return run.status == kKilledStatus;
}
#else
// Runs the writer in a forked child, killed at `step`; true when it died there.
bool KilledWhileRecording(const std::string& folder, LedgerStep step)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        EncryptAndDieAt(folder, step, [] { ::raise(SIGKILL); });
        ::_exit(4);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    return WIFSIGNALED(status);
}
#endif

TEST_F(LedgerFaultTest, AKillAfterTheFilesStandLeavesThemAndALedgerThatOpens)
{
    for (const LedgerStep step : {LedgerStep::Opened, LedgerStep::RowWritten}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempFolder here;
        const std::string path = here.File("ledger.db");
        {
            Ledger ledger = Ledger::Open(path);  // one run before, so the ledger is not new
            ASSERT_EQ(RecordOne(ledger), "");
        }
        ASSERT_TRUE(KilledWhileRecording(here.PathText(), step));
        EXPECT_TRUE(fs::is_regular_file(here.File("pay.DAT")));
        EXPECT_TRUE(fs::is_regular_file(here.File("pay.txt")));
        Ledger ledger = Ledger::Open(path);
        EXPECT_EQ(ledger.Access(), LedgerAccess::ReadWrite);
        EXPECT_EQ(Notes(ledger), "");
        EXPECT_EQ(ledger.Runs({}).runs.size(), 1u) << "the killed run left no half row";
        EXPECT_EQ(RecordOne(ledger), "");
    }
}

}  // namespace
}  // namespace tolvane
