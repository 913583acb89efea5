#include <filesystem>

#include <gtest/gtest.h>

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
        state.srcPath = (demo / name).string();
        state.outName = "demo-check";
        RunValidation(state, ExcelSetting {}, prefixes);
        EXPECT_TRUE(state.passed) << GbkToUtf8(state.messageText);
        EXPECT_EQ(state.recordCount, 8);
        EXPECT_EQ(state.totalCents, 4064463);
        EXPECT_EQ(state.ownBankCount, 5);
        EXPECT_TRUE(state.warningText.empty());
    }
}

}  // namespace
}  // namespace tolvane
