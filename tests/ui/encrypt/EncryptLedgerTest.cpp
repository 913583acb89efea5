#include <filesystem>
#include <functional>

#include <QPushButton>

#include "ledger/Ledger.h"
#include "support/FileBytes.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"

namespace tolvane {
namespace {

using test::TempFolder;

// "执行加密" with the ledger beside config.dat in the working folder.
class EncryptLedgerTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        saved = ApplicationValues();
        ApplicationValues().g_workDir = folder.Path().string();
        ApplicationValues().g_unitName = GBK("某某公司");
        ApplicationValues().g_ownBankPrefixes.clear();
        platform.clock = test::ClockAt(2024, 3, 5, 9, 7, 7, 42);
    }
    void TearDown() override { ApplicationValues() = saved; }

    // The same source checked again, to be written as `name`.
    std::unique_ptr<CTolvaneCheck> Checked(const std::string& name)
    {
        auto check = std::make_unique<CTolvaneCheck>();
        ValidationState& state = check->State();
        state.m_unitNo = "123461234";
        state.m_srcPath = folder.Write("pay.txt", Utf8ToGbk("6228480012345678~|张三~|1500\n"));
        state.m_outDir = folder.Path().string() + "/";
        state.m_outName = name;
        state.m_outPath = state.m_outDir + name;
        check->RunValidation();
        check->show();
        return check;
    }

    void EncryptOnce()
    {
        auto first = Checked("I00001234ZIRA050320240907.DAT");
        first->OnEncrypt();
        ASSERT_TRUE(std::filesystem::exists(first->State().m_outPath));
        ASSERT_TRUE(platform.questions.empty());
        platform.messages.clear();
    }

    std::vector<LedgerRun> Runs() { return Ledger::Open(folder.File("ledger.db")).Runs({}).runs; }

    AppValues saved;
    ScriptedPlatform platform;
    ScopedPlatform scoped {platform};
    TempFolder folder;
};

TEST_F(EncryptLedgerTest, TheSamePayAgainIsAskedAboutBeforeAnythingIsWritten)
{
    EncryptOnce();
    const Text question = GBK("本单位已于2024年3月5日9:07加密过内容相同的代发文件 "
                              "I00001234ZIRA050320240907.DAT，再次提交将重复发放工资。确定要再次加密吗？");

    // 取消: nothing written, the screen as it was.
    auto again = Checked("I00001234ZIRA050320240908.DAT");
    QPushButton* encrypt = test::Child<QPushButton>(*again, "encryptButton");
    encrypt->click();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text, question);
    EXPECT_EQ(platform.questions[0].caption, GBK("提示"));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(again->State().m_outPath));
    EXPECT_TRUE(encrypt->isEnabled());
    EXPECT_EQ(Runs().size(), 1u);

    // 确定: written, and kept as a repeat the clerk confirmed.
    platform.nextGoOns = {true};
    encrypt->click();
    EXPECT_EQ(platform.questions.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(again->State().m_outPath));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("加密成功！\r\n验证码为：04207"));
    const std::vector<LedgerRun> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].confirmedRepeat);
    EXPECT_EQ(runs[0].repeatOf, runs[1].id);
    EXPECT_EQ(runs[0].datPath, test::NormalPath(again->State().m_outPath));
}

// A ledger that cannot be used never stops the files; after the success box
// one more box tells the clerk what became of the record.
TEST_F(EncryptLedgerTest, ALedgerThatCannotBeUsedStillEncryptsAndSaysSo)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& ledger)> spoil;
        const char* told;
    };
    const Case cases[] = {
        {"damaged", [](const std::string& ledger) { test::WriteAll(ledger, std::string(4096, 'x')); },
            "已损坏，已改名为"},
        {"a folder in its place",
            [](const std::string& ledger) { std::filesystem::create_directory(ledger); },
            "本次加密未能记入加密台账"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder work;
        ApplicationValues().g_workDir = work.Path().string();
        c.spoil(work.File("ledger.db"));
        platform.messages.clear();
        auto check = Checked("I00001234ZIRA050320240907.DAT");
        check->OnEncrypt();
        EXPECT_TRUE(std::filesystem::exists(check->State().m_outPath));
        EXPECT_TRUE(std::filesystem::exists(folder.File("I00001234ZIRA050320240907.txt")));
        ASSERT_EQ(platform.messages.size(), 2u);
        EXPECT_EQ(platform.messages[0].text, GBK("加密成功！\r\n验证码为：04207"));
        EXPECT_NE(GbkToUtf8(platform.messages[1].text).find(c.told), std::string::npos)
            << GbkToUtf8(platform.messages[1].text);
        EXPECT_TRUE(platform.questions.empty());
        std::filesystem::remove(check->State().m_outPath);
    }
}

}  // namespace
}  // namespace tolvane
