#include <filesystem>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "ShellFixture.h"
#include "ledger/EncryptionLedger.h"
#include "output/EncryptPayroll.h"
#include "output/OutputFileName.h"
#include "support/FixedClock.h"
#include "support/PassedPayroll.h"
#include "support/TempFolder.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/history/CHistoryDlg.h"
#include "ui/platform/QtText.h"
#include "ui/records/CRecordsDialog.h"
#include "ui/records/RecordTableModel.h"
#include "ui/shell/CFileMain.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using test::ButtonNamed;
using test::Click;
using test::ModalScript;

class HistoryDialogTest : public ShellTest {
protected:
    HistoryDialogTest() { ApplicationValues().g_workDir = folder.Path().string(); }

    // Encrypts a payroll of unit `unit` as the check screen does, recorded in the ledger.
    EncryptOutcome Encrypt(const Text& unit, const LocalClock& clock, const char* amount = "1500.00")
    {
        const std::string name = OutputFileName(unit, clock);
        ValidationState check = test::PassedPayroll(
            {{"6228480012345678", Utf8ToGbk("张三"), amount, static_cast<int64_t>(std::stod(amount) * 100)}},
            unit, folder.Path().string(), name);
        check.m_srcPath = folder.Write("pay-" + name + ".txt", check.m_recordText);
        EncryptionLedger ledger(folder.File("ledger.db"), check, GBK("某某公司"), clock);
        EncryptOutcome outcome = EncryptPayroll(check, GBK("某某公司"), clock);
        EXPECT_TRUE(outcome.written) << GbkToUtf8(outcome.error);
        ledger.Record(outcome);
        EXPECT_TRUE(ledger.TakeNotes().empty());
        return outcome;
    }

    // The table's cells, row by row.
    static std::vector<std::vector<QString>> Shown(CHistoryDlg& dialog)
    {
        QAbstractItemModel* model = test::Child<QTableView>(dialog, "runsView")->model();
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < model->columnCount(); ++column)
                rows.back().push_back(model->index(row, column).data().toString());
        }
        return rows;
    }

    static bool Enabled(CHistoryDlg& dialog, const char* text)
    {
        return ButtonNamed(dialog, QString::fromUtf8(text))->isEnabled();
    }

    test::TempFolder folder;
};

TEST_F(HistoryDialogTest, ListsTheRunsNewestFirstAndSaysWhichFileMoved)
{
    Encrypt("123461234", test::ClockAt(2023, 12, 5, 9, 7, 7, 42), "1234567.80");
    const EncryptOutcome moved = Encrypt("123461234", test::ClockAt(2024, 1, 5, 9, 7, 8, 42));
    Encrypt("123461789", test::ClockAt(2024, 1, 6, 10, 0, 9, 42));
    std::filesystem::rename(moved.datPath, folder.File("elsewhere.DAT"));

    CHistoryDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("历史记录"));
    const std::vector<std::vector<QString>> rows = Shown(dialog);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], QStringLiteral("2024-01-06 10:00"));
    EXPECT_EQ(rows[0][1], QStringLiteral("123461789 某某公司"));
    EXPECT_EQ(rows[1][5], QStringLiteral("I00001234ZIRA050120240907.DAT（已移动或删除）"));
    EXPECT_EQ(rows[2],
        (std::vector<QString> {QStringLiteral("2023-12-05 09:07"), QStringLiteral("123461234 某某公司"),
            QStringLiteral("1"), QStringLiteral("1,234,567.80"), QStringLiteral("04207"),
            QStringLiteral("I00001234ZIRA051220230907.DAT")}));
    EXPECT_FALSE(test::Child<QLabel>(dialog, "emptyLabel")->isVisible());

    // The moved file can no longer be verified, read or compared.
    dialog.SelectRow(1);
    EXPECT_TRUE(Enabled(dialog, "打开所在文件夹"));
    for (const char* button : {"验证", "查看内容", "与上期对比"})
        EXPECT_FALSE(Enabled(dialog, button)) << button;

    // Two units: both filters offered, and together they narrow the list.
    QComboBox* months = test::Child<QComboBox>(dialog, "monthCombo");
    QComboBox* units = test::Child<QComboBox>(dialog, "unitCombo");
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(months->count(), 3);  // 全部, 2024-01, 2023-12
    months->setCurrentIndex(1);
    EXPECT_EQ(Shown(dialog).size(), 2u);
    units->setCurrentIndex(units->findText(QStringLiteral("123461234")));
    ASSERT_EQ(Shown(dialog).size(), 1u);
    EXPECT_EQ(Shown(dialog)[0][0], QStringLiteral("2024-01-05 09:07"));
}

TEST_F(HistoryDialogTest, AnEmptyLedgerSaysSo)
{
    CHistoryDlg dialog;
    dialog.show();
    EXPECT_TRUE(Shown(dialog).empty());
    QLabel* empty = test::Child<QLabel>(dialog, "emptyLabel");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("加密台账中没有相符的记录。"));
    EXPECT_FALSE(test::Child<QComboBox>(dialog, "unitCombo")->isVisible());
    for (const char* button : {"打开所在文件夹", "验证", "查看内容", "打印申请单", "与上期对比"})
        EXPECT_FALSE(Enabled(dialog, button)) << button;
    EXPECT_FALSE(std::filesystem::exists(folder.File("ledger.db"))) << "looking makes no ledger";
}

TEST_F(HistoryDialogTest, EachButtonOpensItsScreenForTheSelectedRun)
{
    Encrypt("123461234", test::ClockAt(2023, 12, 5, 9, 7, 7, 42), "1200.00");
    const EncryptOutcome latest = Encrypt("123461234", test::ClockAt(2024, 1, 5, 9, 7, 8, 42));
    CFileMain menu;
    menu.show();

    ModalScript script;
    script.On<CHistoryDlg>([&](CHistoryDlg& dialog) {
        EXPECT_FALSE(menu.isVisible());
        EXPECT_FALSE(test::Child<QComboBox>(dialog, "unitCombo")->isVisible());
        Click(dialog, QStringLiteral("打开所在文件夹"));
        platform.desktopOpens = false;
        Click(dialog, QStringLiteral("打开所在文件夹"));
        Click(dialog, QStringLiteral("打印申请单"));
        Click(dialog, QStringLiteral("验证"));
        Click(dialog, QStringLiteral("查看内容"));
        Click(dialog, QStringLiteral("与上期对比"));
        // The first run has none before it.
        dialog.SelectRow(1);
        EXPECT_FALSE(Enabled(dialog, "与上期对比"));
        dialog.accept();
    });
    script.On<CFileVerify>([&](CFileVerify& verify) {
        EXPECT_EQ(verify.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->text(),
            QStringLiteral("123461234"));
        EXPECT_EQ(
            verify.findChild<QLineEdit*>(QStringLiteral("verifyCodeEdit"))->text(), ToQString(latest.code));
        EXPECT_EQ(verify.findChild<QLineEdit*>(QStringLiteral("filePathEdit"))->text(),
            QDir::toNativeSeparators(PathToQString(latest.datPath)));
        Click(verify, QStringLiteral("验证"));
        verify.reject();
    });
    script.On<CRecordsDialog>([&](CRecordsDialog& records) {
        EXPECT_EQ(records.Model().rowCount(), 1);
        records.accept();
    });
    script.On<CCompareDialog>([&](CCompareDialog& compare) {
        const QString report =
            compare.findChild<QPlainTextEdit*>(QStringLiteral("reportEdit"))->toPlainText();
        EXPECT_TRUE(report.contains(QStringLiteral("1,200.00")) || report.contains(QStringLiteral("1200.00")))
            << report.toStdString();
        compare.accept();
    });
    Click(menu, QStringLiteral("历史记录"));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(menu.isVisible());

    const std::string folderPath = folder.Path().string();
    EXPECT_EQ(platform.opened, (std::vector<std::string> {folderPath, folderPath}));
    EXPECT_EQ(platform.messagePaths, std::vector<std::string> {folderPath});
    ASSERT_EQ(platform.prints.size(), 1u);
    EXPECT_EQ(platform.prints[0].title, GBK("柜台代发业务申请单"));
    EXPECT_EQ(test::NormalPath(platform.prints[0].pdfPath), test::NormalPath(FormPdfPathFor(latest.datPath)));
    EXPECT_FALSE(platform.prints[0].pdf.isEmpty());
    ASSERT_EQ(platform.messages.size(), 2u);  // the folder's, then the verification's
    EXPECT_EQ(platform.messages[1].text, GBK("验证成功"));
}

}  // namespace
}  // namespace tolvane
