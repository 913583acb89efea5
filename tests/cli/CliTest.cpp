#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "file/FolderLock.h"
#include "support/PassedPayroll.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

namespace fs = std::filesystem;

bool AllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

using CliRun = test::ProgramRun;

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteAll(folder.File("pay.txt"),
            Utf8ToGbk("6222020200112233~|张三~|1500.50\n"
                      "6228480012345678901~|李四~|20\n"));
        WriteAll(folder.File("bad.txt"), Utf8ToGbk("6222020200112233~|张三~|-3\n"));
        WriteAll(folder.File("bank.dat"), "622202,955880\n");
        fs::create_directory(folder.File("out"));
        WriteAll(folder.File("plain"), "a regular file");
#ifndef _WIN32
        ::mkfifo(folder.File("fifo.txt").c_str(), 0600);
#endif
    }

    // Runs the tool (or `program`) in the scratch folder; arguments are words
    // split at spaces, a quoted part kept whole.
    CliRun Cli(const std::string& arguments, const std::string& program = TOLVANE_CLI)
    {
        return test::RunProgram(program, test::SplitWords(arguments), folder.PathText());
    }

    // A copy of the tool that looks for the library `soname` ("libcrypto.so.")
    // under a name no system has, as if it were not installed.
    std::string CopyWithout(const std::string& soname)
    {
        std::string program = ReadAll(TOLVANE_CLI);
        size_t renamed = 0;
        for (size_t at = program.find(soname); at != std::string::npos;
             at = program.find(soname, at + 1), ++renamed)
            program[at + soname.size() - 5] = 'q';  // the letter before ".so."
        EXPECT_GT(renamed, 0u) << soname;
        const std::string path = folder.File("tolvane-cli-without");
        WriteAll(path, program);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    static nlohmann::json Json(const CliRun& run)
    {
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    size_t FilesIn(const std::string& dir) const
    {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder.File(dir)), fs::directory_iterator()));
    }

    TempFolder folder;
};

TEST_F(CliTest, CheckReportsWhatTheCheckScreenShows)
{
    const CliRun passed = Cli("check pay.txt");
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.out, "源文件编码：GBK\n总金额：1520.50\n总笔数：2\n验证信息：\n验证通过！\n");

    const nlohmann::json json = Json(Cli("check pay.txt --json"));
    EXPECT_EQ(json["passed"], true);
    EXPECT_EQ(json["recordCount"], 2);
    EXPECT_EQ(json["totalText"], "1520.50");
    EXPECT_EQ(json["totalCents"], 152050);
    EXPECT_EQ(json["ownBankCount"], 1);  // bank.dat of the working folder
    EXPECT_EQ(json["otherBankCount"], 1);
    EXPECT_EQ(json["message"], "验证通过！\r\n");
    EXPECT_EQ(json["sourceEncoding"], "GBK");

    const CliRun failed = Cli("check bad.txt --json --bank-dat plain");
    EXPECT_EQ(failed.status, 1);
    const nlohmann::json failure = Json(failed);
    EXPECT_EQ(failure["passed"], false);
    EXPECT_EQ(failure["recordCount"], 0);
    EXPECT_EQ(failure["totalText"], "Error");
    EXPECT_EQ(failure["ownBankCount"], 0);
    EXPECT_EQ(failure["message"].get<std::string>().rfind("验证失败！\r\n错误信息：\r\n[1行]", 0), 0u);
}

TEST_F(CliTest, ControlTotalsDecideTogetherWithTheRules)
{
    struct Case {
        const char* arguments;
        int status;
        const char* control;  // the line after the messages; empty when they match
    };
    const Case cases[] = {
        {"check pay.txt --expect-count 2 --expect-total 1,520.50", 0, ""},
        {"check pay.txt --expect-count 3", 1, "总笔数与预期不符：预期3笔，读取2笔，少1笔"},
        {"check pay.txt --expect-total 1520", 1, "总金额与预期不符：预期1520.00元，读取1520.50元，多0.50元"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --expect-count 1", 1,
            "总笔数与预期不符：预期1笔，读取2笔，多1笔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        const std::string control = c.control;
        if (control.empty())
            EXPECT_EQ(run.out.find("预期"), std::string::npos);
        else
            EXPECT_NE(run.out.find(control + "\n"), std::string::npos) << run.out;
    }
    EXPECT_EQ(FilesIn("out"), 0u);
    EXPECT_EQ(Json(Cli("check pay.txt --json --expect-count 3"))["controlTotalsMatch"], false);
}

// An unset variable in a script arrives as an empty figure; it must not turn the check off.
TEST_F(CliTest, BlankControlFiguresAreUsageErrors)
{
    struct Case {
        const char* arguments;
        const char* shown;  // on standard error
    } const cases[] = {
        {"check pay.txt --expect-count ''", "--expect-count: no record count given"},
        {"check pay.txt --expect-total ''", "--expect-total: no amount in yuan given"},
        {"check pay.txt --expect-count 2 --expect-total '  '", "--expect-total: no amount in yuan given"},
        {"check pay.txt --json --expect-count=' '", "--expect-count: no record count given"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --expect-total ''",
            "--expect-total: no amount in yuan given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    }
    EXPECT_EQ(FilesIn("out"), 0u);
}

TEST_F(CliTest, CheckWritesTheErrorList)
{
    for (const char* name : {"errors.csv", "errors.xlsx"}) {
        SCOPED_TRACE(name);
        const CliRun run = Cli(std::string("check bad.txt --errors-out ") + name);
        EXPECT_EQ(run.status, 1);
        const std::string written = ReadAll(folder.File(name));
        if (std::string(name).ends_with(".csv"))
            EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
        else
            EXPECT_EQ(written.substr(0, 2), "PK");
    }
    EXPECT_NE(ReadAll(folder.File("errors.csv"))
                  .find("6222020200112233,张三,-3,错误,金额非数字[-3]；工资金额错误!"),
        std::string::npos);
}

// The list's first line names the source, the unit when it is given, and the
// time of the export; a unit the encryption would refuse is refused here too.
TEST_F(CliTest, CheckNamesTheSourceAndTheUnitAtTheTopOfTheErrorList)
{
    struct Case {
        const char* arguments;
        int status;
        const char* title;  // the list's first line up to its time; null: no list
        const char* err;
    } const cases[] = {
        {"check bad.txt --errors-out errors.csv", 1, "数据来源：bad.txt　导出时间：", ""},
        {"check bad.txt --unit 110060001 --name 某某公司 --errors-out errors.csv", 1,
            "数据来源：bad.txt　代发单位：某某公司（110060001）　导出时间：", ""},
        {"check bad.txt --unit 11006000 --errors-out errors.csv", 2, nullptr,
            "代发业务单位编号有误，请核对后录入！\n"},
        {"check bad.txt --name '\xF0\xA0\xAE\xB7' --errors-out errors.csv", 2, nullptr,
            "代发工资单位名称中的字符[\xF0\xA0\xAE\xB7](U+20BB7)不能用GBK表示，请修改单位名称。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        fs::remove(folder.File("errors.csv"));
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        if (!c.title) {
            EXPECT_FALSE(fs::exists(folder.File("errors.csv")));
            continue;
        }
        const std::string csv = ReadAll(folder.File("errors.csv"));
        const std::string first = csv.substr(0, csv.find("\r\n"));
        const std::string title = std::string("\xEF\xBB\xBF") + c.title;
        ASSERT_EQ(first.substr(0, title.size()), title);
        const std::string time = first.substr(title.size());  // 2027-01-03 16:32
        EXPECT_EQ(time.size(), 16u) << time;
        EXPECT_EQ(csv.substr(first.size() + 2).rfind("笔号,行号,账号,姓名,金额,状态,信息\r\n", 0), 0u);
    }
}

// A sheet name the workbook lacks is told as the check screen tells it, with
// the sheets it has on a line of their own; the results keep the message alone.
TEST_F(CliTest, AMissingSheetIsToldWithTheSheetsTheWorkbookHas)
{
    const std::string book = "'" TOLVANE_TEST_DATA "/xlsx/payroll.xlsx' --sheet 工资";
    const CliRun run = Cli("check " + book);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
        "Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!\n"
        "本工作簿中的工作表：Sheet1、工资表、Empty、One\n");
    const nlohmann::json json = Json(Cli("check " + book + " --json"));
    EXPECT_EQ(json["message"],
        "验证失败！\r\n错误信息：\r\nExcel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!");
}

TEST_F(CliTest, PreviewShowsEveryRecordAsReadThenTheCheck)
{
    // UTF-8, a blank line, a repeated account and an amount that is not a number.
    WriteAll(folder.File("utf8.txt"),
        "6222020200112233~|张三~|1500.50\n\n 6222 0202 0011 2233~|李四~|2x\n6228480012345678~|王五~|20\n");
    const CliRun table = Cli("preview utf8.txt");
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.out,
        "笔号  行号  账号              姓名  金额     金额(分)  状态\n"
        "1     1     6222020200112233  张三  1500.50  150050    警告\n"
        "2     3     6222020200112233  李四  2x       200       错误\n"
        "\t账号[6222020200112233]重复!\n"
        "\t金额非数字[2x]\n"
        "3     4     6228480012345678  王五  20       2000      正常\n"
        "\n"
        "源文件编码：UTF-8\n"
        "总金额：Error\n"
        "总笔数：0\n"
        "验证信息：\n"
        "验证失败！\n"
        "警告信息：\n"
        "\t账号[6222020200112233]重复!\n"
        "错误信息：\n"
        "[2行][ 6222 0202 0011 2233~|李四~|2x]:\n"
        "\t金额非数字[2x]\n");

    const nlohmann::json json = Json(Cli("preview utf8.txt --json"));
    EXPECT_EQ(json["encoding"], "UTF-8");
    EXPECT_EQ(json["sourceEncoding"], "UTF-8");
    EXPECT_EQ(json["passed"], false);
    EXPECT_EQ(json["message"], Json(Cli("check utf8.txt --json"))["message"]);
    ASSERT_EQ(json["records"].size(), 3u);
    const nlohmann::json& second = json["records"][1];
    EXPECT_EQ(second["record"], 2);
    EXPECT_EQ(second["line"], 3);
    EXPECT_EQ(second["account"], "6222020200112233");
    EXPECT_EQ(second["name"], "李四");
    EXPECT_EQ(second["amount"], "2x");
    EXPECT_EQ(second["cents"], 200);
    EXPECT_EQ(second["status"], "error");
    EXPECT_EQ(second["messages"], "\t账号[6222020200112233]重复!\r\n\t金额非数字[2x]\r\n");
    EXPECT_EQ(second["faultyFields"], nlohmann::json::array({"amount"}));
    EXPECT_EQ(second["sameAccount"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(second["marks"][0]["offset"], 1);
    EXPECT_EQ(json["records"][0]["status"], "warning");
    EXPECT_EQ(json["records"][2]["status"], "ok");

    // A passing source exits as check does; a workbook's records carry their sheet rows.
    EXPECT_EQ(Cli("preview pay.txt").status, 0);
    const nlohmann::json sheet = Json(Cli("preview '" TOLVANE_TEST_DATA "/xlsx/payroll.xlsx' --json"));
    EXPECT_EQ(sheet["encoding"], "workbook");
    ASSERT_GE(sheet["records"].size(), 5u);
    EXPECT_EQ(sheet["records"][4]["record"], 5);
    EXPECT_EQ(sheet["records"][4]["line"], 6) << "an empty sheet row is no record";
}

// GBK names whose bytes are well-formed UTF-8 stay GBK; --encoding reads a
// source in the encoding the clerk names, whatever its content shows.
TEST_F(CliTest, EncodingIsToldByTheContentOrGivenByTheClerk)
{
    // 小谢 in GBK is D0A1 D0BB, "Сл" in UTF-8.
    WriteAll(folder.File("gbk.txt"), Utf8ToGbk("6222020200112233~|小谢~|1500.50\n"));
    // UTF-16LE without a mark, 张 being U+5F20.
    std::string utf16;
    for (const char c : std::string("6222020200112233~|#~|1\n"))
        utf16 += c == '#' ? std::string("\x20\x5F") : std::string {c, '\0'};
    WriteAll(folder.File("utf16.txt"), utf16);
    // 㐀 (U+3400) in UTF-8: neither reading holds a GB2312 character.
    WriteAll(folder.File("tie.txt"), "6222020200112233~|\xE3\x90\x80~|1\n");

    struct {
        const char* arguments;
        int status;
        const char* encoding;  // the JSON's
        const char* name;      // UTF-8, of the first record
    } const cases[] = {
        {"preview gbk.txt --json", 0, "GBK", "小谢"},
        {"preview gbk.txt --json --encoding gbk", 0, "GBK", "小谢"},
        {"preview gbk.txt --json --encoding utf-8", 0, "UTF-8", "Сл"},
        {"preview gbk.txt --json --encoding UTF-8", 0, "UTF-8", "Сл"},
        {"preview utf16.txt --json --encoding utf-16le", 0, "UTF-16LE", "张"},
        {"preview utf16.txt --json --encoding utf-16be", 1, "UTF-16BE", ""},
        {"preview tie.txt --json", 0, "GBK", ""},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
        const nlohmann::json json = Json(run);
        EXPECT_EQ(json["sourceEncoding"], c.encoding) << c.arguments;
        if (*c.name) {
            ASSERT_EQ(json["records"].size(), 1u) << c.arguments;
            EXPECT_EQ(json["records"][0]["name"], c.name) << c.arguments;
        }
    }

    // The text output says when the content could not tell, and not when the clerk chose.
    EXPECT_EQ(Cli("check tie.txt").out.rfind("源文件编码：GBK（无法确定，可改选）\n", 0), 0u);
    EXPECT_EQ(Cli("check tie.txt --encoding gbk").out.rfind("源文件编码：GBK\n", 0), 0u);
    EXPECT_EQ(Cli("check utf16.txt --encoding utf-16le").out.rfind("源文件编码：UTF-16LE\n", 0), 0u);

    // What encrypt writes is read in the encoding given.
    const CliRun refused = Cli("encrypt utf16.txt --unit 110060001 --name x --out-dir out --json");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(FilesIn("out"), 0u);
    const CliRun encrypted =
        Cli("encrypt utf16.txt --unit 110060001 --name x --out-dir out --json --encoding utf-16le");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const nlohmann::json written = Json(encrypted);
    const CliRun shown = Cli("show " + written["datPath"].get<std::string>() + " --unit 110060001 --code " +
        written["code"].get<std::string>() + " --json");
    EXPECT_EQ(Json(shown)["records"][0]["name"], "张");

    // Compare reads a source on either side in it; the encrypted side has no encoding.
    const std::string compare = "compare utf16.txt " + written["datPath"].get<std::string>() +
        " --unit 110060001 --code " + written["code"].get<std::string>();
    EXPECT_EQ(Cli(compare).status, 1);
    EXPECT_EQ(Cli(compare + " --encoding utf-16le").status, 0);
    EXPECT_EQ(Cli("compare gbk.txt gbk.txt --encoding latin1").status, 2);
}

// Control characters from a source reach the terminal escaped: a name that
// retitles the window or an account that clears the screen shows as text.
TEST_F(CliTest, ControlCharactersFromASourceArePrintedEscaped)
{
    // A passing source whose names hold ESC and BEL, and one whose account does and fails.
    WriteAll(folder.File("esc.txt"),
        Utf8ToGbk("6222020200112233~|张\x1B]0;x\x07三~|1500.50\n6228480012345678901~|李四\x1B[2J~|20\n"));
    WriteAll(folder.File("escbad.txt"), Utf8ToGbk("62220202\x1B[2J00112233~|张三~|1\n"));
    const CliRun encrypted = Cli("encrypt esc.txt --unit 110060001 --name x --out-dir out --json");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const std::string datPath = Json(encrypted)["datPath"];
    const std::string code = Json(encrypted)["code"];

    struct Case {
        std::string arguments;
        const char* shown;
    } const cases[] = {
        {"check escbad.txt", "[1行][62220202\\x1B[2J00112233~|"},
        {"preview esc.txt", "张\\x1B]0;x\\x07三  1500.50"},
        {"preview escbad.txt", "\t账号非数字"},
        {"show " + datPath + " --unit 110060001 --code " + code, "李四\\x1B[2J"},
        {"compare pay.txt esc.txt", "户名[张\\x1B]0;x\\x07三]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        EXPECT_EQ(std::count_if(run.out.begin(), run.out.end(),
                      [](char b) { return (b >= 0 && b < 0x20 && b != '\t' && b != '\n') || b == 0x7F; }),
            0)
            << run.out;
    }
    // JSON escapes them its own way.
    EXPECT_EQ(Json(Cli("preview esc.txt --json"))["records"][0]["name"], "张\x1B]0;x\x07三");
}

TEST_F(CliTest, OneAccountThroughoutListsTheFirstRecordsAndCountsThem)
{
    std::string source;
    for (int i = 0; i < 200; ++i)
        source += "6222020200112233~|张三~|" + std::to_string(100 + i) + "\n";
    WriteAll(folder.File("same.txt"), source);

    const nlohmann::json json = Json(Cli("preview same.txt --json"));
    ASSERT_EQ(json["records"].size(), 200u);
    const nlohmann::json& last = json["records"][199];
    EXPECT_EQ(last["sameAccount"], nlohmann::json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(last["sameAccountCount"], 200);

    EXPECT_EQ(Cli("check same.txt --errors-out same.csv").status, 0) << "repeats are warnings";
    const std::string csv = ReadAll(folder.File("same.csv"));
    EXPECT_NE(csv.find(",警告：账号同第1、2、3、4、5、6、7、8、9、10笔等199笔,"), std::string::npos);
    EXPECT_LT(csv.size(), 200u * 200u) << "every row names only ten others";
}

TEST_F(CliTest, EncryptedFileVerifiesWithTheCodeItPrints)
{
    const CliRun encrypted = Cli("encrypt pay.txt --unit 110060001 --name 测试单位 --out-dir out --json");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const nlohmann::json json = Json(encrypted);
    EXPECT_EQ(json["passed"], true);
    EXPECT_EQ(json["recordCount"], 2);
    const std::string datPath = json["datPath"];
    const std::string code = json["code"];
    ASSERT_EQ(datPath.size(), 4 + 29u) << datPath;
    EXPECT_EQ(datPath.substr(0, 17), "out/I00001100ZIRA");
    EXPECT_TRUE(AllDigits(datPath.substr(17, 12))) << datPath;
    EXPECT_EQ(datPath.substr(29), ".DAT");
    EXPECT_EQ(code.size(), 5u);
    EXPECT_TRUE(AllDigits(code)) << code;
    EXPECT_EQ(json["formPath"], datPath.substr(0, datPath.size() - 4) + ".txt");
    const std::string form = GbkToUtf8(ReadAll(folder.File(json["formPath"].get<std::string>())));
    EXPECT_NE(form.find("测试单位"), std::string::npos);
    EXPECT_NE(form.find(code), std::string::npos);

    const CliRun verified = Cli("verify " + datPath + " --unit 110060001 --code " + code);
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(verified.out, "验证成功\n");
    const CliRun wrongCode = Cli("verify " + datPath + " --unit 110060001 --code 1" + code.substr(1) + "x");
    EXPECT_EQ(wrongCode.status, 1);
    EXPECT_EQ(wrongCode.out, "验证失败\n");
    EXPECT_EQ(
        Json(Cli("verify " + datPath + " --unit 110060002 --code " + code + " --json"))["verified"], false);

    // The same pay a second time, which the ledger lets through only when asked.
    const CliRun named =
        Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out/ --file-name june.DAT --allow-repeat");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(fs::is_regular_file(folder.File("out/june.DAT")));
    EXPECT_TRUE(fs::is_regular_file(folder.File("out/june.txt")));
}

TEST_F(CliTest, EncryptWritesNothingUnlessUnitAndCheckPass)
{
    struct Case {
        const char* arguments;
        int status;
        const char* shown;  // on standard output for status 1, on standard error for 2
    } const cases[] = {
        {"encrypt pay.txt --unit 110010001 --name x --out-dir out", 1, "我行已推出跨行代发功能"},
        {"encrypt pay.txt --unit 11006000 --name x --out-dir out", 2, "代发业务单位编号有误，请核对后录入！"},
        {"encrypt pay.txt --unit '12|46abcd' --name x --out-dir out", 2,
            "代发业务单位编号有误，请核对后录入！"},
        {"encrypt bad.txt --unit 110060001 --name x --out-dir out", 1, "验证失败！"},
        {"encrypt pay.txt --unit 110060001 --name 北京𠮷野家公司 --out-dir out", 2,
            "代发工资单位名称中的字符[𠮷](U+20BB7)不能用GBK表示，请修改单位名称。"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name ../up.DAT", 2, "--file-name"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir plain", 2, "cannot create the folder plain:"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir plain/sub", 2,
            "cannot create the folder plain/sub"},
        {"encrypt out/pay.txt --unit 110060001 --name x --out-dir out --file-name pay.DAT", 2,
            "柜台代发业务申请单与待加密数据文件相同：out/pay.txt"},
        {"encrypt out/pay.txt --unit 110060001 --name x --out-dir out --file-name pay.txt", 2,
            "加密文件与待加密数据文件相同：out/pay.txt"},
        {"encrypt out/pay.txt --unit 110060001 --name x --out-dir out --file-name june.DAT --form-pdf "
         "out/pay.txt",
            2, "--form-pdf"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name june.DAT --form-pdf "
         "out/./june.DAT",
            2, "--form-pdf"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name june.DAT --form-pdf "
         "out/june.txt",
            2, "--form-pdf"},
    };
    // The source in the output folder itself, where the two cases that name it look for it.
    WriteAll(folder.File("out/pay.txt"), ReadAll(folder.File("pay.txt")));
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE((c.status == 1 ? run.out : run.err).find(c.shown), std::string::npos) << c.arguments << "\n"
                                                                                        << run.out << run.err;
    }
    EXPECT_EQ(FilesIn("out"), 1u);
    EXPECT_EQ(ReadAll(folder.File("out/pay.txt")), ReadAll(folder.File("pay.txt")));
    EXPECT_FALSE(fs::exists(folder.File("up.DAT")));
}

// No output takes a name the writers keep for themselves, nor goes over one
// of the run's inputs; each is refused before anything is written.
TEST_F(CliTest, OutputsAreNeverReservedNamesOrInputs)
{
    struct Case {
        const char* arguments;
        const char* shown;  // on standard error
    } const cases[] = {
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name .tolvane.lock",
            "加密文件不能使用本程序自用的文件名：out/.tolvane.lock"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name .tolvane-ABCDEFGH.tmp",
            "加密文件不能使用本程序自用的文件名："},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir . --file-name bank.dat",
            "加密文件与本行账号前缀文件相同：./bank.dat"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --form-pdf out/.tolvane.lock",
            "柜台代发业务申请单PDF不能使用本程序自用的文件名：out/.tolvane.lock"},
        {"encrypt pay.txt --unit 110060001 --name x --out-dir out --form-pdf ./bank.dat",
            "柜台代发业务申请单PDF与本行账号前缀文件相同："},
        {"check bad.txt --errors-out out/.tolvane.lock", "错误清单不能使用本程序自用的文件名："},
        {"check bad.txt --errors-out bad.txt", "错误清单与待加密数据文件相同：bad.txt"},
        {"check bad.txt --errors-out ./out/../bad.txt", "错误清单与待加密数据文件相同："},
        {"check bad.txt --errors-out bank.dat", "错误清单与本行账号前缀文件相同：bank.dat"},
        {"check bad.txt --bank-dat plain --errors-out plain", "错误清单与本行账号前缀文件相同：plain"},
        {"form-pdf pay.txt out/.tolvane-ABCDEFGH.tmp", "柜台代发业务申请单PDF不能使用本程序自用的文件名："},
    };
    const std::string source = ReadAll(folder.File("bad.txt"));
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.shown), std::string::npos) << c.arguments << "\n" << run.err;
    }
    EXPECT_EQ(FilesIn("out"), 0u);
    EXPECT_EQ(ReadAll(folder.File("bad.txt")), source);
    EXPECT_EQ(ReadAll(folder.File("bank.dat")), "622202,955880\n");
    EXPECT_EQ(ReadAll(folder.File("plain")), "a regular file");
}

// A lock another program holds is waited for a few seconds, then the
// write fails naming the folder; the lock is held through a second open
// file description of the lock file (on Windows, by the file layer's own lock).
TEST_F(CliTest, AFolderAnotherProgramWritesInIsSaidSo)
{
#ifdef _WIN32
    std::optional<FolderLock> held(std::in_place, folder.File("out"));
    ASSERT_TRUE(held->Held());
    const CliRun run = Cli("check bad.txt --errors-out out/errors.csv");
    held.reset();
#else
    const int lock = ::open(folder.File("out/.tolvane.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const CliRun run = Cli("check bad.txt --errors-out out/errors.csv");
    ::close(lock);
#endif
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("错误清单写入失败：out/errors.csv，文件夹out中另有程序正在写入，请稍后重试。"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder.File("out/errors.csv")));

    // A folder at the lock path is told as what it is.
    fs::remove(folder.File("out/.tolvane.lock"));
    fs::create_directory(folder.File("out/.tolvane.lock"));
    const CliRun blocked =
        Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name june.DAT");
    EXPECT_EQ(blocked.status, 2);
    EXPECT_NE(
        blocked.err.find("文件夹out中的.tolvane.lock是一个文件夹，请将其移走后重试。"), std::string::npos)
        << blocked.err;
}

// Only the first line of the prefix file counts: a long file with a short
// first line is read; a first line past the bound stops the run, and says
// it is not used rather than ignored.
TEST_F(CliTest, TheBankFileIsBoundedByItsFirstLine)
{
    WriteAll(folder.File("long.dat"), "622202\n" + std::string((1 << 20) + 10, '6'));
    const nlohmann::json json = Json(Cli("check pay.txt --json --bank-dat long.dat"));
    EXPECT_EQ(json["ownBankCount"], 1);

    WriteAll(folder.File("huge.dat"), std::string((1 << 20) + 1, '6') + "\n622202\n");
    const CliRun refused = Cli("check pay.txt --bank-dat huge.dat");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("不能使用"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("已忽略"), std::string::npos) << refused.err;
}

// A missing output folder is made, with every folder above it, and said.
TEST_F(CliTest, EncryptMakesTheOutputFolder)
{
    const CliRun run =
        Cli("encrypt pay.txt --unit 110060001 --name x --out-dir new/june --file-name june.DAT");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("created the folder new/june"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_regular_file(folder.File("new/june/june.DAT")));
    const CliRun again = Cli(
        "encrypt pay.txt --unit 110060001 --name x --out-dir new/june --file-name july.DAT --allow-repeat");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    // A refused source makes no folder.
    EXPECT_EQ(Cli("encrypt bad.txt --unit 110060001 --name x --out-dir never").status, 1);
    EXPECT_FALSE(fs::exists(folder.File("never")));
}

// The same pay a second time is refused before anything is written, whichever way it repeats.
TEST_F(CliTest, EncryptRefusesTheSamePayTwiceUnlessAllowed)
{
    ASSERT_EQ(Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name may.DAT").status, 0);
    // Another content with the same count and total: the records in the other order.
    WriteAll(folder.File("swapped.txt"),
        Utf8ToGbk("6228480012345678901~|李四~|20\n6222020200112233~|张三~|1500.50\n"));
    struct Case {
        const char* source;
        const char* clause;
    };
    const Case cases[] = {{"pay.txt", "内容相同"}, {"swapped.txt", "笔数和金额相同"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const CliRun refused = Cli(std::string("encrypt ") + c.source +
            " --unit 110060001 --name x --out-dir out --file-name june.DAT");
        EXPECT_EQ(refused.status, 1) << refused.err;
        EXPECT_EQ(FilesIn("out"), 2u) << "nothing written";
        const size_t at = refused.out.find("本单位已于");
        ASSERT_NE(at, std::string::npos) << refused.out;
        EXPECT_EQ(refused.out.substr(refused.out.find("加密过", at)),
            std::string("加密过") + c.clause +
                "的代发文件 may.DAT，再次提交将重复发放工资。\n如确需再次加密，请加上 --allow-repeat "
                "重新执行。\n");
    }
    const nlohmann::json json =
        Json(Cli("encrypt swapped.txt --unit 110060001 --name x --out-dir out --file-name june.DAT --json"));
    EXPECT_EQ(json["written"], false);
    EXPECT_EQ(json["repeatOf"]["rule"], "sameCountAndTotal");
    EXPECT_EQ(json["repeatOf"]["datPath"], test::NormalPath(folder.File("out/may.DAT")));
    // Another unit's pay is its own.
    EXPECT_EQ(Cli("encrypt pay.txt --unit 110060002 --name x --out-dir out --file-name other.DAT").status, 0);

    const CliRun allowed =
        Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out --file-name june.DAT --allow-repeat");
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    EXPECT_TRUE(fs::is_regular_file(folder.File("out/june.DAT")));
    EXPECT_NE(Cli("history").out.find("（确认重复加密）"), std::string::npos);
}

TEST_F(CliTest, HistoryListsTheRunsNewestFirstAndTellsAFileNoLongerAsWritten)
{
    EXPECT_EQ(Cli("history").out, "加密台账中没有相符的记录。\n");
    EXPECT_FALSE(fs::exists(folder.File("ledger.db"))) << "listing makes no ledger";
    ASSERT_EQ(
        Cli("encrypt pay.txt --unit 110060001 --name 甲单位 --out-dir out --file-name a.DAT").status, 0);
    ASSERT_EQ(
        Cli("encrypt bad.txt --unit 110060001 --name 甲单位 --out-dir out --file-name b.DAT").status, 1);
    const CliRun second =
        Cli("encrypt pay.txt --unit 110060002 --name 乙单位 --out-dir out --file-name c.DAT --json");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string code = Json(second)["code"];
    fs::rename(folder.File("out/a.DAT"), folder.File("a.DAT"));
    WriteAll(folder.File("out/c.txt"), "changed");

    const CliRun text = Cli("history");
    EXPECT_EQ(text.status, 0) << text.err;
    // The ledger keeps each path whole and in the system's form.
    const std::string out = test::NormalPath(folder.File("out/"));
    // The newest run first, after its time (19 bytes).
    const std::string newest = text.out.substr(0, text.out.find("\n\n") + 1);
    ASSERT_GT(newest.size(), 19u) << text.out;
    EXPECT_EQ(newest.substr(19),
        "  单位：110060002 乙单位\n  笔数：2  总金额：1520.50  验证码：" + code + "\n  加密文件：" + out +
            "c.DAT\n  申请单：" + out + "c.txt（已被修改）\n  源文件：" + folder.File("pay.txt") + "\n");
    EXPECT_NE(text.out.find("加密文件：" + out + "a.DAT（已移动或删除）\n"), std::string::npos) << text.out;

    const nlohmann::json json = Json(Cli("history --json --unit 110060001"));
    ASSERT_EQ(json["runs"].size(), 1u);
    EXPECT_EQ(json["runs"][0]["unitName"], "甲单位");
    EXPECT_EQ(json["runs"][0]["totalCents"], 152050);
    EXPECT_EQ(json["runs"][0]["datState"], "missing");
    EXPECT_EQ(json["runs"][0]["formState"], "unchanged");
    EXPECT_EQ(Json(Cli("history --json --month 1999-01"))["runs"].size(), 0u);
    EXPECT_EQ(Cli("history --month 2027-1").status, 2);
}

// A ledger that cannot be used never stops the pay going out.
TEST_F(CliTest, EncryptWithAnUnusableLedgerWritesTheFilesAndWarns)
{
    fs::create_directory(folder.File("shelf"));
    const CliRun run = Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out --ledger shelf");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FilesIn("out"), 2u);
    EXPECT_EQ(run.err,
        "加密台账 shelf 无法打开（不是普通文件）。\n本次未能检查是否重复加密。\n"
        "本次加密未能记入加密台账 shelf（不是普通文件），加密文件和申请单不受影响。\n");
}

#ifndef _WIN32
// Windows links these libraries into the tool: none is loaded when first needed.
// A copy of the tool whose workbook library has a name no system has: the
// check of a workbook ends with the install message, not with the loader's.
TEST_F(CliTest, AMissingWorkbookLibraryEndsTheCheckWithItsMessage)
{
    std::string program = ReadAll(TOLVANE_CLI);
    const std::string soname = "libzip.so.";
    size_t renamed = 0;
    for (size_t at = program.find(soname); at != std::string::npos;
         at = program.find(soname, at + 1), ++renamed)
        program[at + 5] = 'q';  // libziq.so.
    ASSERT_GT(renamed, 0u);
    WriteAll(folder.File("tolvane-cli"), program);
    ::chmod(folder.File("tolvane-cli").c_str(), 0700);

    const std::string errPath = folder.File("stderr.txt");
    FILE* pipe =
        ::popen(("cd '" + folder.Path().string() +
                    "' && ./tolvane-cli check '" TOLVANE_TEST_DATA "/xlsx/payroll.xlsx' 2>'" + errPath + "'")
                    .c_str(),
            "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadAll(errPath), "Excel未安装或者非正常安装，请重新安装后重试!\n");
    EXPECT_NE(out.find("验证信息：\n"), std::string::npos) << out;
}
#endif

#ifndef _WIN32
// Windows links these libraries into the tool: none is loaded when first needed.
// Each command that needs a missing library prints what it had and then
// the reason, and ends with status 2 instead of the loader's 127; what needs
// no such library works as before.
TEST_F(CliTest, AMissingLibraryEndsOnlyTheCommandsThatNeedIt)
{
    const CliRun encrypted = Cli("encrypt pay.txt --unit 110060001 --name x --out-dir out --json");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const std::string datPath = Json(encrypted)["datPath"];
    const std::string code = Json(encrypted)["code"];
    const std::string unitAndCode = " --unit 110060001 --code " + code;
    const std::string noCipher = "加密组件未安装或者非正常安装，请重新安装后重试！\n";
    fs::create_directory(folder.File("new"));

    struct Case {
        const char* soname;
        std::string arguments;
        int status;
        const char* shown;  // on standard output
        std::string told;   // on standard error
    } const cases[] = {
        {"libxlsxwriter.so.", "check bad.txt --errors-out errors.xlsx", 2, "验证信息：\n",
            "Excel工作簿组件未安装或者非正常安装，请改为导出CSV文件，或重新安装后重试！\n"},
        {"libxlsxwriter.so.", "check bad.txt --errors-out errors.csv", 1, "验证信息：\n", ""},
        {"libcrypto.so.", "encrypt pay.txt --unit 110060001 --name x --out-dir new", 2, "验证信息：\n",
            noCipher},
        {"libcrypto.so.", "verify " + datPath + unitAndCode, 2, "", noCipher},
        {"libcrypto.so.", "verify " + datPath + unitAndCode + " --json", 2, "", noCipher},
        {"libcrypto.so.", "show " + datPath + unitAndCode, 2, "", noCipher},
        {"libcrypto.so.", "show " + datPath + unitAndCode + " --json", 2, "", noCipher},
        {"libcrypto.so.", "compare " + datPath + " pay.txt --prev-unit 110060001 --prev-code " + code, 2, "",
            noCipher},
        {"libcrypto.so.", "check pay.txt", 0, "验证信息：\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.arguments);
        const CliRun run = Cli(c.arguments, CopyWithout(c.soname));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.told);
        if (*c.shown)
            EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        else
            EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(folder.File("errors.xlsx")));
    EXPECT_TRUE(fs::exists(folder.File("errors.csv")));
    EXPECT_TRUE(fs::is_empty(folder.File("new")));
}
#endif

TEST_F(CliTest, EachSubcommandsHelpGivesAnExample)
{
    for (const char* sub : {"check", "encrypt", "verify"}) {
        const CliRun help = Cli(std::string(sub) + " --help");
        EXPECT_EQ(help.status, 0) << sub;
        EXPECT_NE(help.out.find(std::string("Example:\n  tolvane-cli ") + sub + " "), std::string::npos)
            << help.out;
    }
}

TEST_F(CliTest, UsageAndFileProblemsExitWithTwo)
{
    WriteAll(folder.File("huge.dat"), std::string((1 << 20) + 1, '6'));
    const char* const cases[] = {
        "",
        "frobnicate",
        "check",
        "check missing.txt",
        "check pay.txt --account-col 0",
        "check pay.txt --name-col x",
        "check pay.txt --bank-dat missing.dat",
        "check pay.txt --bank-dat huge.dat",
#ifndef _WIN32
        // Windows has no FIFOs in folders.
        "check pay.txt --bank-dat fifo.txt",
        "check fifo.txt",
        "check /dev/zero",
        "encrypt fifo.txt --unit 110060001 --name x --out-dir out",
        "verify fifo.txt --unit 110060001 --code 00000",
#endif
        "check pay.txt --unknown",
        "check pay.txt --encoding latin1",
        "preview pay.txt --encoding",
        "check pay.txt --expect-count 2x",
        "check pay.txt --expect-total 1.234",
        "check bad.txt --errors-out missing/errors.csv",
        "preview missing.txt",
        "preview pay.txt --amount-col 256",
        "verify missing.DAT --unit 110060001 --code 00000",
        "verify pay.txt --unit 110060001",
        "encrypt pay.txt --unit 110060001 --out-dir out",
        "encrypt pay.txt --unit 110060001 --name x --out-dir ''",
        "show missing.DAT --unit 110060001 --code 00000",
        "show pay.txt --unit 110060001",
        "compare pay.txt missing.txt",
        "compare pay.txt",
        "compare pay.txt pay.txt --change-percent -1",
        "form-pdf missing.txt form.pdf",
        "form-pdf pay.txt",
        "form-pdf pay.txt ./pay.txt",
    };
    for (const char* arguments : cases) {
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_FALSE(run.err.empty()) << arguments;
    }
    const CliRun help = Cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

// Runs a program of poppler-utils on a PDF and returns what it printed.
std::string Poppler(const std::string& program, const std::string& arguments)
{
    std::string out;
#ifdef _WIN32
    (void)program;
    (void)arguments;
    return out;
#else
    FILE* pipe = ::popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    EXPECT_EQ(::pclose(pipe), 0) << program << " " << arguments << ": " << out;
    return out;
#endif
}

class ReadBackTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        const CliRun encrypted = Cli("encrypt pay.txt --unit 110060001 --name 测试单位 --out-dir out --json");
        ASSERT_EQ(encrypted.status, 0) << encrypted.err;
        const nlohmann::json json = Json(encrypted);
        datPath = json["datPath"];
        code = json["code"];
        formPath = json["formPath"];
    }

    std::string datPath;
    std::string code;
    std::string formPath;
};

TEST_F(ReadBackTest, ShowListsTheHeaderAndTheRecordsOnlyOfAFileThatVerifies)
{
    const CliRun shown = Cli("show " + datPath + " --unit 110060001 --code " + code);
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string header = shown.out.substr(0, shown.out.find("笔号"));
    EXPECT_EQ(header.substr(0, header.find("加密日期：")),
        "代发业务单位编号：110060001\n总笔数：2\n总金额：1520.50\n");
    EXPECT_NE(header.find("验证码：" + code + "\n"), std::string::npos);
    // Columns padded by screen width: a Chinese character takes two.
    EXPECT_EQ(shown.out.substr(shown.out.find("笔号")),
        "笔号  账号                 姓名     金额\n"
        "   1  6222020200112233     张三  1500.50\n"
        "   2  6228480012345678901  李四       20\n");

    const nlohmann::json json = Json(Cli("show " + datPath + " --unit 110060001 --code " + code + " --json"));
    EXPECT_EQ(json["verified"], true);
    EXPECT_EQ(json["unitNumber"], "110060001");
    EXPECT_EQ(json["recordCount"], 2);
    EXPECT_EQ(json["totalCents"], 152050);
    EXPECT_EQ(json["code"], code);
    EXPECT_EQ(json["date"].get<std::string>().size(), 8u);
    ASSERT_EQ(json["records"].size(), 2u);
    EXPECT_EQ(json["records"][0],
        nlohmann::json::parse(
            R"({"record":1,"account":"6222020200112233","name":"张三","amount":"1500.50","cents":150050})"));
    EXPECT_EQ(json["records"][1]["account"], "6228480012345678901");

    const std::string wrongCode = (code[0] == '9' ? "0" : "9") + code.substr(1);
    const CliRun refused = Cli("show " + datPath + " --unit 110060001 --code " + wrongCode);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "验证失败\n");
    EXPECT_EQ(Json(Cli("show " + datPath + " --unit 110060002 --code " + code + " --json")),
        nlohmann::json::parse(R"({"verified":false})"));
}

TEST_F(ReadBackTest, CompareExitsWithOneForFindingsAndListsThemByKind)
{
    WriteAll(folder.File("now.txt"),
        Utf8ToGbk("6222020200112233~|张三~|1500.50\n"
                  "6228480000000000~|李四~|20\n"
                  "6222020200999999~|王五~|40\n"));
    WriteAll(folder.File("raise.txt"),
        Utf8ToGbk("6222020200112233~|张三~|1500.50\n6228480012345678901~|李四~|40\n"));

    const CliRun same = Cli("compare pay.txt " + datPath + " --unit 110060001 --code " + code);
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_NE(same.out.find("与上期相比未发现变动。"), std::string::npos);

    const CliRun found = Cli("compare " + datPath + " now.txt --prev-unit 110060001 --prev-code " + code);
    EXPECT_EQ(found.status, 1) << found.err;
    EXPECT_LT(found.out.find("户名改付其他账号"), found.out.find("新增账号"));

    const nlohmann::json json =
        Json(Cli("compare " + datPath + " now.txt --prev-unit 110060001 --prev-code " + code + " --json"));
    EXPECT_EQ(json["findings"], true);
    ASSERT_EQ(json["diverted"].size(), 1u);
    EXPECT_EQ(json["diverted"][0]["name"], "李四");
    EXPECT_EQ(json["diverted"][0]["previous"][0]["account"], "6228480012345678901");
    EXPECT_EQ(json["diverted"][0]["current"][0]["account"], "6228480000000000");
    ASSERT_EQ(json["added"].size(), 2u);
    EXPECT_EQ(json["added"][1]["name"], "王五");
    ASSERT_EQ(json["gone"].size(), 1u);
    EXPECT_EQ(json["gone"][0]["record"], 2);
    EXPECT_EQ(json["previous"]["totalCents"], 152050);
    EXPECT_EQ(json["current"]["recordCount"], 3);
    EXPECT_EQ(json["difference"]["totalText"], "40.00");

    // 20 to 40 is up 100%: beyond the default 30%, not beyond 100% nor more than twice.
    const nlohmann::json raised = Json(Cli("compare pay.txt raise.txt --json"));
    ASSERT_EQ(raised["amountChanged"].size(), 1u);
    EXPECT_EQ(raised["amountChanged"][0]["previousCents"], 2000);
    EXPECT_EQ(raised["amountChanged"][0]["currentCents"], 4000);
    EXPECT_EQ(Cli("compare pay.txt raise.txt --change-percent 100").status, 0);

    const CliRun noCode = Cli("compare " + datPath + " now.txt");
    EXPECT_EQ(noCode.status, 2);
    EXPECT_NE(noCode.err.find("--prev-code"), std::string::npos);
    const CliRun wrongCode = Cli("compare now.txt " + datPath + " --unit 110060001 --code x" + code);
    EXPECT_EQ(wrongCode.status, 2);
    EXPECT_TRUE(wrongCode.out.empty());
}

// A source past the record limit is compared on its first records, and the comparison says so.
TEST_F(CliTest, CompareSaysWhenASideWasCut)
{
    std::string large;
    for (int i = 0; i < 3001; ++i)
        large += std::to_string(6222020200000000 + i) + "~|x~|1\n";
    WriteAll(folder.File("large.txt"), large);

    const CliRun text = Cli("compare pay.txt large.txt");
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(
        text.out.rfind("本期文件未通过验证。\n本期文件共3001笔，只比较了前3000笔。\n上期：总笔数 2，", 0), 0u)
        << text.out.substr(0, 300);
    EXPECT_NE(Cli("compare large.txt pay.txt").out.find("上期文件共3001笔，只比较了前3000笔。\n"),
        std::string::npos);

    const nlohmann::json json = Json(Cli("compare pay.txt large.txt --json"));
    EXPECT_EQ(json["current"]["recordCount"], 3000);
    EXPECT_EQ(json["current"]["recordsRead"], 3001);
    EXPECT_EQ(json["current"]["cut"], true);
    EXPECT_EQ(json["previous"]["recordsRead"], 2);
    EXPECT_EQ(json["previous"]["cut"], false);
    EXPECT_EQ(json["unlisted"]["added"], 0);
    EXPECT_EQ(json["added"].size(), 3000u);
}

TEST_F(ReadBackTest, TheFormPrintsOnOneA4PageWithItsValues)
{
#ifndef TOLVANE_HAVE_FORM_PDF
    GTEST_SKIP() << "this build has no form printer (the desktop program is not built)";
#endif
#ifdef _WIN32
    GTEST_SKIP() << "the PDF is read back with poppler's programs, which are not built for Windows";
#endif
    const CliRun encrypted = Cli("encrypt pay.txt --unit 110060001 --name 测试单位 --out-dir out --file-name "
                                 "june.DAT --form-pdf june.pdf --json --allow-repeat");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    EXPECT_EQ(Json(encrypted)["formPdfWritten"], true);
    const std::string juneCode = Json(encrypted)["code"];
    const std::string pdf = folder.File("june.pdf");

    const std::string info = Poppler("pdfinfo", "'" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = Poppler("pdftotext", "-layout '" + pdf + "' -");
    for (const std::string& value : {std::string("110060001"), std::string("june.DAT"), juneCode,
             std::string("1520.50"), std::string("代发合计笔数")})
        EXPECT_NE(text.find(value), std::string::npos) << value << " not in\n" << text;
    // The count is the only figure in its cell, right-aligned before the divider.
    EXPECT_NE(text.find(" 2 "), std::string::npos) << text;

    // The picture for a look at the alignment.
    fs::create_directories(TOLVANE_SCREENSHOT_DIR);
    Poppler(
        "pdftoppm", "-r 110 -png -singlefile '" + pdf + "' '" TOLVANE_SCREENSHOT_DIR "/application-form'");

    // A form written earlier prints the same.
    const CliRun again = Cli("form-pdf " + formPath + " earlier.pdf");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(Poppler("pdftotext", "'" + folder.File("earlier.pdf") + "' -").find(code), std::string::npos);

    // A PDF that cannot be written leaves nothing behind.
    const CliRun unwritable = Cli("form-pdf " + formPath + " out/none/x.pdf");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_FALSE(unwritable.err.empty());
    EXPECT_FALSE(fs::exists(folder.File("out/none")));
}

}  // namespace
}  // namespace tolvane
