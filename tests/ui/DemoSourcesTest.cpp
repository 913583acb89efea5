#include <gtest/gtest.h>

#include <filesystem>

#include "app/SettingsFiles.h"
#include "payroll/RunValidation.h"
#include "text/GbkConvert.h"

namespace tolvane {
namespace {

// The samples handed out in demo.zip must pass the program's own checks,
// in every layout, with the same records.
TEST(DemoSources, EverySamplePassesWithTheSameTotals)
{
    const std::filesystem::path demo = TOLVANE_DEMO_DIR;
    if (!std::filesystem::exists(demo / "payroll.xls"))
        GTEST_SKIP() << "demo sources not built in " << demo;

    TextList prefixes;
    ReadBankFile(TOLVANE_BANK_FILE, prefixes);
    ASSERT_FALSE(prefixes.empty());

    for (const char* name :
        {"payroll-tilde-bar.txt", "payroll-tilde-hash.txt", "payroll.xlsx", "payroll.xls"}) {
        SCOPED_TRACE(name);
        ValidationState state;
        state.m_srcPath = (demo / name).string();
        state.m_outName = "demo-check";
        RunValidation(state, ExcelSetting {}, prefixes);
        EXPECT_TRUE(state.m_passed) << GbkToUtf8(state.m_messageText);
        EXPECT_EQ(state.m_recordCount, 8);
        EXPECT_EQ(state.m_totalCents, 4064463);
        EXPECT_EQ(state.m_ownBankCount, 5);
        EXPECT_TRUE(state.m_warningText.empty());
    }
}

}  // namespace
}  // namespace tolvane
