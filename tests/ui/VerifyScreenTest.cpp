#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ShellFixture.h"
#include "base/ondemand/OnDemandLibrary.h"
#include "output/EncryptPayroll.h"
#include "payroll/RunValidation.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"
#include "ui/platform/QtText.h"
#include "ui/records/CRecordsDialog.h"
#include "ui/records/RecordTableModel.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using test::ButtonNamed;
using test::Click;
using test::TempFolder;

class VerifyScreen : public ShellTest {
protected:
    QLineEdit& Field(const char* name) { return *screen.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton& VerifyButton() { return *ButtonNamed(screen, QStringLiteral("验证")); }

    // Writes a real encrypted payroll file for unit 123468789; returns its code.
    Text WriteEncryptedFile(const std::string& datPath)
    {
        folder.Write(
            "pay.txt", GBK("6288310000000001~|张三~|1500.00\r\n6288310000000002~|李四~|2300.50\r\n"));
        ValidationState check;
        check.m_srcPath = folder.File("pay.txt");
        check.m_outPath = datPath;
        check.m_unitNo = "123468789";
        RunValidation(check, ExcelSetting {}, {});
        const EncryptOutcome outcome =
            EncryptPayroll(check, GBK("某某公司"), test::ClockAt(2024, 1, 5, 0, 0, 0, 321));
        EXPECT_TRUE(outcome.written) << GbkToUtf8(outcome.error);
        return outcome.code;
    }

    TempFolder folder;
    CFileVerify screen;
};

TEST_F(VerifyScreen, OpensEmptyWithVerifyDisabledAndTheRightTexts)
{
    screen.show();
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("验证"));
    EXPECT_TRUE(Field("unitNumberEdit").text().isEmpty());
    EXPECT_TRUE(Field("verifyCodeEdit").text().isEmpty());
    EXPECT_TRUE(Field("filePathEdit").text().isEmpty());
    EXPECT_TRUE(Field("filePathEdit").isReadOnly());
    EXPECT_FALSE(VerifyButton().isEnabled());
    EXPECT_TRUE(VerifyButton().isDefault());
    for (const char* label : {"代发业务单位编号：", "加密文件验证码：", "加密文件路径："}) {
        bool found = false;
        for (QLabel* l : screen.findChildren<QLabel*>())
            found = found || l->text() == QString::fromUtf8(label);
        EXPECT_TRUE(found) << label;
    }
}

TEST_F(VerifyScreen, OpenFillsThePathAndCancelEmptiesIt)
{
    screen.show();
    Field("unitNumberEdit").setText(QStringLiteral("123468789"));
    Field("verifyCodeEdit").setText(QStringLiteral("54321"));

    platform.nextFiles = {folder.File("某.DAT"), std::nullopt};
    Click(screen, QStringLiteral("打开"));
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_EQ(platform.fileRequests[0].filter, GBK("文件|*.DAT|"));
    EXPECT_EQ(Field("filePathEdit").text(), PathToQString(folder.File("某.DAT")));
    EXPECT_EQ(screen.m_filePath, folder.File("某.DAT"));
    EXPECT_TRUE(VerifyButton().isEnabled());
    // What was typed survives the file dialog.
    EXPECT_EQ(Field("unitNumberEdit").text(), QStringLiteral("123468789"));
    EXPECT_EQ(screen.m_verifyCode, "54321");

    Click(screen, QStringLiteral("打开"));
    EXPECT_TRUE(Field("filePathEdit").text().isEmpty());
    EXPECT_TRUE(screen.m_filePath.empty());
    EXPECT_FALSE(VerifyButton().isEnabled());
    EXPECT_EQ(Field("verifyCodeEdit").text(), QStringLiteral("54321"));
}

TEST_F(VerifyScreen, AnswersInAMessageAndStaysOpen)
{
    const std::string dat = folder.File("I00001234ZIRA.DAT");
    const Text code = WriteEncryptedFile(dat);
    ASSERT_EQ(code.size(), 5u);

    struct Case {
        const char* what;
        Text unit;
        Text code;
        const Text& answer;
    };
    const Case cases[] = {
        {"both right", "123468789", code, GBK("验证成功")},
        {"wrong code", "123468789", code.substr(0, 4) + (code[4] == '9' ? "0" : "9"), GBK("验证失败")},
        {"wrong unit", "123468780", code, GBK("验证失败")},
        {"blank after the code", "123468789", code + " ", GBK("验证失败")},
    };
    screen.show();
    platform.nextFiles = {dat};
    Click(screen, QStringLiteral("打开"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.clear();
        Field("unitNumberEdit").setText(ToQString(c.unit));
        Field("verifyCodeEdit").setText(ToQString(c.code));
        Click(screen, QStringLiteral("验证"));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, c.answer);
        EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(Field("unitNumberEdit").text(), ToQString(c.unit));
        EXPECT_EQ(Field("verifyCodeEdit").text(), ToQString(c.code));
        EXPECT_EQ(Field("filePathEdit").text(), PathToQString(dat));
    }

    Click(screen, QStringLiteral("取消"));
    EXPECT_FALSE(screen.isVisible());
}

// Without the cipher's library the screen says so instead of "验证失败",
// for the verification and for the contents, and stays open.
TEST_F(VerifyScreen, AMissingCryptoLibraryIsToldAndTheScreenStays)
{
    const std::string dat = folder.File("I00001234ZIRA.DAT");
    const Text code = WriteEncryptedFile(dat);
    screen.show();
    platform.nextFiles = {dat};
    Click(screen, QStringLiteral("打开"));
    Field("unitNumberEdit").setText(QStringLiteral("123468789"));
    Field("verifyCodeEdit").setText(ToQString(code));
    Click(screen, QStringLiteral("验证"));  // verified: the contents button is on
    HideOnDemandLibrariesForTest("libcrypto");
    Click(screen, QStringLiteral("查看内容"));
    Click(screen, QStringLiteral("验证"));
    HideOnDemandLibrariesForTest("");

    ASSERT_EQ(platform.messages.size(), 3u);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(platform.messages[i].text, GBK("加密组件未安装或者非正常安装，请重新安装后重试！"));
        EXPECT_EQ(platform.messages[i].caption, GBK("提示"));
    }
    EXPECT_TRUE(screen.isVisible());
    EXPECT_FALSE(ButtonNamed(screen, QStringLiteral("查看内容"))->isEnabled());
    Click(screen, QStringLiteral("验证"));
    EXPECT_EQ(platform.messages.back().text, GBK("验证成功"));
}

TEST_F(VerifyScreen, FileThatVanishedFails)
{
    screen.show();
    platform.nextFiles = {folder.File("gone.DAT")};
    Click(screen, QStringLiteral("打开"));
    Click(screen, QStringLiteral("验证"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("验证失败"));
}

TEST_F(VerifyScreen, ContentsAreShownOnlyForTheValuesThatVerified)
{
    const std::string dat = folder.File("I00001234ZIRA.DAT");
    const Text code = WriteEncryptedFile(dat);
    QPushButton& contents = *ButtonNamed(screen, QStringLiteral("查看内容"));
    screen.show();
    EXPECT_FALSE(contents.isEnabled());

    platform.nextFiles = {dat};
    Click(screen, QStringLiteral("打开"));
    Field("unitNumberEdit").setText(QStringLiteral("123468789"));
    Field("verifyCodeEdit").setText(ToQString(code + "0"));
    Click(screen, QStringLiteral("验证"));
    EXPECT_FALSE(contents.isEnabled());

    Field("verifyCodeEdit").setText(ToQString(code));
    Click(screen, QStringLiteral("验证"));
    ASSERT_TRUE(contents.isEnabled());

    std::vector<std::vector<QString>> rows;
    std::vector<QString> headings;
    std::vector<QString> summary;
    test::ModalScript script;
    script.On<CRecordsDialog>([&](CRecordsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("查看内容"));
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            summary.push_back(edit->text());
        const RecordTableModel& model = dialog.Model();
        for (int column = 0; column < model.columnCount(); ++column)
            headings.push_back(model.headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < model.rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < model.columnCount(); ++column)
                rows.back().push_back(model.data(model.index(row, column)).toString());
        }
        const auto amountAlignment =
            model.data(model.index(0, RecordTableModel::AmountColumn), Qt::TextAlignmentRole);
        EXPECT_TRUE(amountAlignment.value<Qt::Alignment>() & Qt::AlignRight);
        dialog.accept();
    });
    Click(screen, QStringLiteral("查看内容"));
    EXPECT_TRUE(script.Finished());

    EXPECT_EQ(headings,
        (std::vector<QString> {
            QStringLiteral("笔号"), QStringLiteral("账号"), QStringLiteral("姓名"), QStringLiteral("金额")}));
    const std::vector<std::vector<QString>> expected = {
        {QStringLiteral("1"), QStringLiteral("6288310000000001"), QStringLiteral("张三"),
            QStringLiteral("1,500.00")},
        {QStringLiteral("2"), QStringLiteral("6288310000000002"), QStringLiteral("李四"),
            QStringLiteral("2,300.50")},
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[0], QStringLiteral("123468789"));
    EXPECT_EQ(summary[1], QStringLiteral("2"));
    EXPECT_EQ(summary[2], QStringLiteral("3,800.50"));
    // The file keeps "ddmmyyyy"; the screen reads it year first.
    EXPECT_EQ(summary[3], QStringLiteral("2024-01-05"));
    EXPECT_EQ(summary[4], ToQString(code));

    // A changed field takes the contents away until the values verify again.
    Field("unitNumberEdit").setText(QStringLiteral("123468780"));
    EXPECT_FALSE(contents.isEnabled());
    Field("unitNumberEdit").setText(QStringLiteral("123468789"));
    Click(screen, QStringLiteral("验证"));
    EXPECT_TRUE(contents.isEnabled());

    // A file that no longer verifies is not shown, whatever verified before.
    folder.Write("I00001234ZIRA.DAT", "replaced");
    platform.messages.clear();
    Click(screen, QStringLiteral("查看内容"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("验证失败"));
    EXPECT_FALSE(contents.isEnabled());
}

// Opened after an encryption of this run, the screen is as empty as ever and
// offers the file just written by a button of its own; the file dialog
// starts in that file's folder.
TEST_F(VerifyScreen, OffersTheFileOfThisRunOnlyWhenAsked)
{
    QPushButton* useLast = ButtonNamed(screen, QStringLiteral("使用本次加密文件"));
    ASSERT_NE(useLast, nullptr);
    screen.show();
    EXPECT_FALSE(useLast->isVisible());  // nothing written yet in this run

    const std::string dat = folder.File("I00001234ZIRA050120240000.DAT");
    const Text code = WriteEncryptedFile(dat);
    ApplicationValues().g_lastWrittenFile = dat;
    CFileVerify after;
    after.show();
    const auto field = [&](const char* name) { return after.findChild<QLineEdit*>(QLatin1String(name)); };
    for (const char* name : {"unitNumberEdit", "verifyCodeEdit", "filePathEdit"})
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    QPushButton* verify = ButtonNamed(after, QStringLiteral("验证"));
    EXPECT_FALSE(verify->isEnabled());
    QPushButton* offered = ButtonNamed(after, QStringLiteral("使用本次加密文件"));
    ASSERT_TRUE(offered->isVisible());
    EXPECT_TRUE(platform.fileRequests.empty());

    field("unitNumberEdit")->setText(QStringLiteral("123468789"));
    field("verifyCodeEdit")->setText(ToQString(code));
    offered->click();
    EXPECT_TRUE(platform.fileRequests.empty());  // taken as it is, no dialog
    EXPECT_EQ(field("filePathEdit")->text(), PathToQString(dat));
    EXPECT_EQ(after.m_filePath, dat);
    EXPECT_EQ(field("unitNumberEdit")->text(), QStringLiteral("123468789"));
    ASSERT_TRUE(verify->isEnabled());
    verify->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("验证成功"));

    Click(after, QStringLiteral("打开"));
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_EQ(platform.fileRequests[0].folder, folder.Path().string());
}

}  // namespace
}  // namespace tolvane
