#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "base/ondemand/OnDemandLibrary.h"
#include "output/EncryptPayroll.h"
#include "support/FileStepFault.h"
#include "support/FixedClock.h"
#include "support/ModalScript.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/platform/QtText.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/RememberedFolders.h"

namespace tolvane {
namespace {

using test::TempFolder;

class EncryptCheckDialogTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        saved = ApplicationValues();
        ApplicationValues().g_unitName = GBK("某某公司");
        // Second 7, millisecond 42: the code is the milliseconds, then the seconds.
        platform.clock = test::ClockAt(2024, 3, 5, 9, 7, 7, 42);
    }
    void TearDown() override { ApplicationValues() = saved; }

    // A check screen for a source that passed with a duplicate-account warning.
    std::unique_ptr<CTolvaneCheck> PassedCheck(const std::string& outDir)
    {
        auto check = std::make_unique<CTolvaneCheck>();
        check->State().m_unitNo = "123461234";
        check->State().m_outDir = outDir + "/";
        check->State().m_outName = "I00001234ZIRA050320240907.DAT";
        check->State().m_outPath = check->State().m_outDir + check->State().m_outName;
        check->State().m_recordText = GBK("6222000011112222~|张三~|100\r\n6222000011112222~|李四~|250\r\n");
        check->State().m_valid = true;
        check->State().m_passed = true;
        check->State().m_totalCents = 350;
        check->State().m_totalText = "3.50";
        check->State().m_recordCount = 2;
        check->State().m_ownBankCount = 2;
        check->State().m_messageText = GBK("验证通过！\r\n警告信息：\r\n账号重复\r\n");
        return check;
    }

    static QPushButton* Button(CTolvaneCheck& check, const char* name)
    {
        return test::Child<QPushButton>(check, name);
    }

    static QString MessageArea(CTolvaneCheck& check)
    {
        return test::Child<QPlainTextEdit>(check, "messageEdit")->toPlainText();
    }

    AppValues saved;
    ScriptedPlatform platform;
    ScopedPlatform scoped {platform};
    TempFolder folder;
};

TEST_F(EncryptCheckDialogTest, ShowsTheResultsOfAPassedCheck)
{
    auto check = PassedCheck(folder.Path().string());
    check->State().m_messageText += "line\rwith a lone CR\r\n";
    check->show();
    EXPECT_EQ(check->windowTitle(), QStringLiteral("加密验证"));
    EXPECT_EQ(test::Child<QLineEdit>(*check, "unitNoEdit")->text(), QStringLiteral("123461234"));
    EXPECT_EQ(test::Child<QLineEdit>(*check, "totalEdit")->text(), QStringLiteral("3.50"));
    EXPECT_EQ(test::Child<QLineEdit>(*check, "recordCountEdit")->text(), QStringLiteral("2"));
    for (const char* field : {"unitNoEdit", "totalEdit", "recordCountEdit"})
        EXPECT_TRUE(test::Child<QLineEdit>(*check, field)->isReadOnly()) << field;
    EXPECT_TRUE(test::Child<QPlainTextEdit>(*check, "messageEdit")->isReadOnly());
    EXPECT_EQ(
        MessageArea(*check), QStringLiteral("验证通过！\n警告信息：\n账号重复\nline\nwith a lone CR\n"));

    EXPECT_EQ(Button(*check, "encryptButton")->text(), QStringLiteral("执行加密"));
    EXPECT_TRUE(Button(*check, "encryptButton")->isDefault());
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_EQ(Button(*check, "cancelButton")->text(), QStringLiteral("取消加密"));
}

TEST_F(EncryptCheckDialogTest, EncryptWritesTheFileAndShowsTheCodeOnce)
{
    auto check = PassedCheck(folder.Path().string());
    const Text before = check->State().m_messageText;
    check->show();
    Button(*check, "encryptButton")->click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("加密成功！\r\n验证码为：04207"));
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    EXPECT_EQ(check->State().m_messageText, before + GBK("\r\n验证码为：04207"));
    EXPECT_TRUE(MessageArea(*check).endsWith(QStringLiteral("账号重复\n\n验证码为：04207")));
    EXPECT_EQ(Button(*check, "cancelButton")->text(), QStringLiteral("返回"));
    EXPECT_FALSE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_TRUE(check->isVisible());

    const std::filesystem::path dat(check->State().m_outPath);
    EXPECT_GT(std::filesystem::file_size(dat), 33u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dat).replace_extension(".txt")));

    // Once encrypted, the file is not written again by this screen.
    std::filesystem::remove(dat);
    check->OnEncrypt();
    EXPECT_FALSE(std::filesystem::exists(dat));
    EXPECT_EQ(platform.messages.size(), 1u);

    Button(*check, "cancelButton")->click();
    EXPECT_FALSE(check->isVisible());
}

// Minimising and restoring the window shows it again; "执行加密" must not
// come back, or a second .DAT would replace the one whose code was shown.
TEST_F(EncryptCheckDialogTest, EncryptButtonStaysOffWhenTheWindowComesBack)
{
    auto check = PassedCheck(folder.Path().string());
    check->show();
    Button(*check, "encryptButton")->click();
    check->showMinimized();
    check->hide();
    check->showNormal();
    EXPECT_FALSE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_EQ(Button(*check, "cancelButton")->text(), QStringLiteral("返回"));
    EXPECT_TRUE(MessageArea(*check).endsWith(QStringLiteral("验证码为：04207")));
}

// Under the figures: the source checked and, for a passed file, the split
// between own-bank and other-bank records; after encryption the code, large
// and copyable, both files written and their folder.
TEST_F(EncryptCheckDialogTest, DetailsNameTheSourceAndTheFilesWritten)
{
    auto check = PassedCheck(folder.Path().string());
    check->State().m_srcPath = folder.File("工资.txt");
    check->State().m_ownBankCount = 1;
    check->State().m_otherBankCount = 1;
    check->show();
    const auto label = [&](const char* name) { return test::Child<QLabel>(*check, name); };
    EXPECT_EQ(label("sourceLabel")->text(), QString::fromStdString(folder.File("工资.txt")));
    EXPECT_EQ(label("banksLabel")->text(), QStringLiteral("本行 1 笔，他行 1 笔"));
    EXPECT_FALSE(test::Child<QWidget>(*check, "writtenPanel")->isVisible());

    Button(*check, "encryptButton")->click();
    EXPECT_TRUE(test::Child<QWidget>(*check, "writtenPanel")->isVisible());
    EXPECT_EQ(label("codeLabel")->text(), QStringLiteral("04207"));
    EXPECT_TRUE(label("codeLabel")->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Shown with the system's separators.
    EXPECT_EQ(label("datPathLabel")->text(),
        QDir::toNativeSeparators(QString::fromStdString(check->State().m_outPath)));
    EXPECT_EQ(label("formPathLabel")->text(),
        QDir::toNativeSeparators(QString::fromStdString(folder.File("I00001234ZIRA050320240907.txt"))));
    EXPECT_EQ(ApplicationValues().g_lastWrittenFile, check->State().m_outPath);

    Button(*check, "copyCodeButton")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("04207"));
    platform.messages.clear();  // the encryption's own
    Button(*check, "openFolderButton")->click();
    EXPECT_EQ(platform.opened, (std::vector<std::string> {folder.Path().string()}));
    EXPECT_TRUE(platform.messages.empty());

    // No file manager: the clerk is told where the folder is.
    platform.desktopOpens = false;
    Button(*check, "openFolderButton")->click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(GbkToUtf8(platform.messages[0].text),
        "未能打开所在文件夹，请自行打开：\r\n" + folder.Path().string());
    EXPECT_EQ(platform.messagePaths, (std::vector<std::string> {folder.Path().string()}));
}

TEST_F(EncryptCheckDialogTest, DetailsNameTheEncodingTheSourceWasReadIn)
{
    struct {
        SourceEncoding read;
        const char* shown;  // empty: no encoding line
    } const cases[] = {
        {SourceEncoding::Gbk, "GBK"},
        {SourceEncoding::Utf8WithBom, "UTF-8（带BOM）"},
        {SourceEncoding::Utf16Le, "UTF-16LE"},
        {SourceEncoding::Workbook, ""},
    };
    for (const auto& c : cases) {
        auto check = PassedCheck(folder.Path().string());
        check->State().m_sourceEncoding = c.read;
        check->show();
        QLabel* encoding = test::Child<QLabel>(*check, "encodingLabel");
        EXPECT_EQ(encoding->isVisible(), *c.shown != '\0') << c.shown;
        if (*c.shown) {
            EXPECT_EQ(encoding->text(), QString::fromUtf8(c.shown));
        }
    }
    // The captions beside the details are the program's own texts.
    auto check = PassedCheck(folder.Path().string());
    check->show();
    QStringList captions;
    for (const QLabel* label : check->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption :
        {"数据文件：", "文件编码：", "笔数分布：", "验证码：", "加密文件：", "申请单："})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
}

// "改选编码" reads the same text source again in the encoding chosen; after
// a file was written from the check it is no longer offered.
TEST_F(EncryptCheckDialogTest, SourceIsReadAgainInTheEncodingChosen)
{
    // 小谢 in GBK is D0A1 D0BB, well-formed UTF-8 for "Сл".
    auto check = PassedCheck(folder.Path().string());
    check->State().m_srcPath = folder.Write("pay.txt", GBK("6222000011112222~|小谢~|100\r\n"));
    EXPECT_TRUE(check->RunValidation().empty());
    check->show();
    QLabel* encoding = test::Child<QLabel>(*check, "encodingLabel");
    auto* choose = test::Child<QPushButton>(*check, "chooseEncodingButton");
    ASSERT_NE(choose->menu(), nullptr);
    EXPECT_TRUE(choose->isVisible());
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_EQ(choose->text(), QStringLiteral("改选编码"));
    QStringList offered, ticked;
    for (QAction* action : choose->menu()->actions()) {
        offered << action->text();
        if (action->isChecked())
            ticked << action->text();
    }
    EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("GBK UTF-8 UTF-16LE UTF-16BE"));
    EXPECT_EQ(ticked.join(QLatin1Char(' ')), QStringLiteral("GBK"));
    EXPECT_EQ(encoding->text(), QStringLiteral("GBK"));
    const auto pick = [&](const char* name) {
        for (QAction* action : choose->menu()->actions())
            if (action->text() == QLatin1String(name))
                action->trigger();
    };

    struct {
        const char* chosen;
        const char* shown;
        bool passed;
        const char* name;  // UTF-8, as the record text holds it
    } const steps[] = {
        {"UTF-8", "UTF-8", true, "Сл"},
        {"UTF-16LE", "UTF-16LE", false, ""},
        {"GBK", "GBK", true, "小谢"},
    };
    for (const auto& step : steps) {
        pick(step.chosen);
        EXPECT_EQ(encoding->text(), QString::fromUtf8(step.shown)) << step.chosen;
        EXPECT_EQ(Button(*check, "encryptButton")->isEnabled(), step.passed) << step.chosen;
        EXPECT_EQ(check->State().m_passed, step.passed) << step.chosen;
        if (step.passed) {
            EXPECT_EQ(GbkToUtf8(check->State().m_recordText),
                "6222000011112222~|" + std::string(step.name) + "~|100\r\n")
                << step.chosen;
        }
        EXPECT_TRUE(MessageArea(*check).startsWith(
            step.passed ? QStringLiteral("验证通过！") : QStringLiteral("验证失败！")))
            << step.chosen;
    }

    Button(*check, "encryptButton")->click();
    EXPECT_FALSE(choose->isEnabled());
    const Text written = check->State().m_recordText;
    pick("UTF-8");
    EXPECT_EQ(check->State().m_recordText, written);
    EXPECT_EQ(encoding->text(), QStringLiteral("GBK"));
}

TEST_F(EncryptCheckDialogTest, UndecidedEncodingSaysTheClerkMayChoose)
{
    // 㐀 (U+3400) in UTF-8: neither reading holds a GB2312 character.
    auto check = PassedCheck(folder.Path().string());
    check->State().m_srcPath = folder.Write("pay.txt", "6222000011112222~|\xE3\x90\x80~|100\r\n");
    check->RunValidation();
    check->show();
    EXPECT_EQ(
        test::Child<QLabel>(*check, "encodingLabel")->text(), QStringLiteral("GBK（无法确定，可改选）"));
    EXPECT_TRUE(test::Child<QPushButton>(*check, "chooseEncodingButton")->isVisible());

    // A workbook has no file encoding to choose.
    auto sheet = PassedCheck(folder.Path().string());
    sheet->State().m_sourceEncoding = SourceEncoding::Workbook;
    sheet->State().m_fromExcel = true;
    sheet->show();
    EXPECT_FALSE(test::Child<QPushButton>(*sheet, "chooseEncodingButton")->isVisible());
}

TEST_F(EncryptCheckDialogTest, FailedCheckLeavesTheBankSplitOut)
{
    auto check = PassedCheck(folder.Path().string());
    check->State().m_passed = false;
    check->show();
    EXPECT_FALSE(test::Child<QLabel>(*check, "banksLabel")->isVisible());
    EXPECT_EQ(test::Child<QLabel>(*check, "sourceLabel")->text(), QStringLiteral("（未选择）"));
}

// Without bank.dat every card counts as another bank's; the counts stay, and
// the screen says why, whether or not the file passed.
TEST_F(EncryptCheckDialogTest, AMissingBankFileIsSaidBesideTheSplit)
{
    for (const bool missing : {false, true}) {
        for (const bool passed : {false, true}) {
            SCOPED_TRACE(std::to_string(missing) + "/" + std::to_string(passed));
            ApplicationValues().g_bankFileMissing = missing;
            auto check = PassedCheck(folder.Path().string());
            check->State().m_passed = passed;
            check->show();
            QLabel* notice = test::Child<QLabel>(*check, "bankNoticeLabel");
            EXPECT_EQ(notice->isVisible(), missing);
            EXPECT_EQ(notice->text(),
                QStringLiteral(
                    "未找到本行账号前缀文件（bank.dat），所有账号均按他行计算，请重新安装本软件。"));
            EXPECT_EQ(test::Child<QLabel>(*check, "banksLabel")->isVisible(), passed);
        }
    }
}

// The window can be enlarged from its least size: the message area and the
// record table beside it (a splitter between them) take the room, both the height.
TEST_F(EncryptCheckDialogTest, MessageAreaGrowsWithTheWindow)
{
    auto check = PassedCheck(folder.Path().string());
    check->show();
    check->resize(check->minimumSizeHint());
    QApplication::processEvents();
    QPlainTextEdit* messages = test::Child<QPlainTextEdit>(*check, "messageEdit");
    QWidget* records = test::Child<QWidget>(*check, "recordsView");
    const QSize before = messages->size();
    const QSize recordsBefore = records->size();
    check->resize(check->width() + 50, check->height() + 150);
    QApplication::processEvents();
    EXPECT_GE(messages->width() + records->width(), before.width() + recordsBefore.width() + 40);
    EXPECT_GE(messages->height(), before.height() + 120);
    EXPECT_GE(records->height(), recordsBefore.height() + 100);
}

TEST_F(EncryptCheckDialogTest, FormThatCannotBeWrittenIsToldAfterTheCode)
{
    auto check = PassedCheck(folder.Path().string());
    // The form's rename fails once the encrypted file stands.
    const test::FileStepFault fault(
        FileStep::PuttingInPlace, folder.File("I00001234ZIRA050320240907.txt"), EIO);
    check->show();
    Button(*check, "encryptButton")->click();

    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text, GBK("加密成功！\r\n验证码为：04207"));
    // The path as the program joined it: on Windows its separators may differ.
    auto slashed = [](std::string text) {
        std::replace(text.begin(), text.end(), '\\', '/');
        return text;
    };
    EXPECT_NE(slashed(platform.messages[1].text)
                  .find(slashed(Utf8ToGbk(folder.File("I00001234ZIRA050320240907.txt")))),
        Text::npos);
    EXPECT_EQ(platform.messages[1].caption, GBK("提示"));
    EXPECT_TRUE(MessageArea(*check).endsWith(QStringLiteral("验证码为：04207")));
    EXPECT_FALSE(Button(*check, "encryptButton")->isEnabled());
}

TEST_F(EncryptCheckDialogTest, FailedWriteTellsTheUserAndKeepsTheButton)
{
    auto check = PassedCheck(folder.File("missing"));
    const Text before = check->State().m_messageText;
    check->show();
    Button(*check, "encryptButton")->click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    EXPECT_NE(platform.messages[0].text.find(Utf8ToGbk(check->State().m_outPath)), Text::npos);
    EXPECT_EQ(platform.messages[0].text.find(GBK("验证码")), Text::npos);
    EXPECT_EQ(check->State().m_messageText, before);
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_EQ(Button(*check, "cancelButton")->text(), QStringLiteral("取消加密"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // Once the folder is there, the same screen can encrypt.
    std::filesystem::create_directory(folder.File("missing"));
    Button(*check, "encryptButton")->click();
    EXPECT_EQ(platform.messages.back().text, GBK("加密成功！\r\n验证码为：04207"));
}

// After "重置" the input screen hands over no output path: the clerk is told to
// choose the folder, and nothing is written.
TEST_F(EncryptCheckDialogTest, NoOutputPathIsRefusedBeforeWriting)
{
    auto check = PassedCheck(folder.Path().string());
    check->State().m_outPath.clear();
    check->show();
    Button(*check, "encryptButton")->click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(
        platform.messages[0].text, GBK("未选择加密后数据文件的保存目录，请返回加密窗口按“保存”选择目录。"));
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    EXPECT_TRUE(ApplicationValues().g_lastWrittenFile.empty());
}

// Without the cipher's library "执行加密" says so and the screen stays open
// with its check, where the first cipher call would have ended the program.
TEST_F(EncryptCheckDialogTest, AMissingCryptoLibraryIsToldAndTheScreenStays)
{
    auto check = PassedCheck(folder.Path().string());
    const Text before = check->State().m_messageText;
    check->show();
    HideOnDemandLibrariesForTest("libcrypto");
    Button(*check, "encryptButton")->click();
    HideOnDemandLibrariesForTest("");

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, GBK("加密组件未安装或者非正常安装，请重新安装后重试！"));
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->State().m_messageText, before);
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // Installed again, the same screen encrypts.
    Button(*check, "encryptButton")->click();
    EXPECT_EQ(platform.messages.back().text, GBK("加密成功！\r\n验证码为：04207"));
}

TEST_F(EncryptCheckDialogTest, FailedCheckCannotBeEncrypted)
{
    auto check = std::make_unique<CTolvaneCheck>();
    check->State().m_unitNo = "123461234";
    check->State().m_outPath = folder.File("out.DAT");
    check->State().m_srcPath = folder.File("blank.txt");
    std::ofstream(check->State().m_srcPath) << "\r\n\r\n";

    EXPECT_EQ(check->RunValidation(), Text());
    EXPECT_TRUE(platform.messages.empty());
    check->show();
    EXPECT_FALSE(Button(*check, "encryptButton")->isEnabled());
    EXPECT_EQ(test::Child<QLineEdit>(*check, "totalEdit")->text(), QStringLiteral("Error"));
    EXPECT_EQ(test::Child<QLineEdit>(*check, "recordCountEdit")->text(), QStringLiteral("0"));
    EXPECT_TRUE(MessageArea(*check).startsWith(QStringLiteral("验证失败！\n")));
    EXPECT_TRUE(MessageArea(*check).endsWith(QStringLiteral("总金额为0")));

    check->OnEncrypt();
    EXPECT_FALSE(std::filesystem::exists(check->State().m_outPath));
}

TEST_F(EncryptCheckDialogTest, WorkbookThatCannotBeReadIsToldBeforeTheScreenOpens)
{
    auto check = std::make_unique<CTolvaneCheck>();
    check->State().m_srcPath = folder.File("pay.xls");
    std::ofstream(check->State().m_srcPath) << "not a workbook";

    const Text message = check->RunValidation();
    EXPECT_FALSE(message.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, message);
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    check->show();
    EXPECT_FALSE(Button(*check, "encryptButton")->isEnabled());
}

TEST_F(EncryptCheckDialogTest, CompareWithASourceShowsTheFindingsAndNeverBlocksEncryption)
{
    // Last month 李四 was paid to an account of his own; now the same account as 张三.
    const std::string previous =
        folder.Write("last.txt", GBK("6222000011112222~|张三~|100\r\n6222000099999999~|李四~|250\r\n"));
    auto check = PassedCheck(folder.Path().string());
    check->show();
    EXPECT_TRUE(Button(*check, "compareButton")->isEnabled());

    platform.nextFiles = {previous};
    QString report;
    bool warned = false;
    test::ModalScript script;
    script.On<CCompareDialog>([&](CCompareDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("与上期对比"));
        EXPECT_EQ(test::Child<QLineEdit>(dialog, "previousEdit")->text(), PathToQString(previous));
        warned = test::Child<QLabel>(dialog, "divertedLabel")->isVisible();
        report = test::Child<QPlainTextEdit>(dialog, "reportEdit")->toPlainText();
        test::Child<QPushButton>(dialog, "closeButton")->click();
    });
    Button(*check, "compareButton")->click();
    EXPECT_TRUE(script.Finished());

    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_EQ(platform.fileRequests[0].filter, GBK("上期文件|*.DAT;*.txt;*.xls;*.xlsx|所有文件|*.*|"));
    EXPECT_TRUE(warned);
    EXPECT_TRUE(
        report.contains(QStringLiteral("户名[李四]上期账号[6222000099999999]，本期账号[6222000011112222]")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("停发账号：\n\t账号[6222000099999999]")))
        << report.toStdString();
    EXPECT_TRUE(platform.textLabels.empty());  // a source needs no code
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());

    // Cancelling the file dialog changes nothing.
    Button(*check, "compareButton")->click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
}

TEST_F(EncryptCheckDialogTest, ComparedEncryptedFileOpensOnlyWithItsCode)
{
    // Last month's file, encrypted with this screen's clock: its code is 04207.
    auto last = PassedCheck(folder.Path().string());
    last->State().m_outPath = folder.File("last.DAT");
    last->State().m_totalCents = 35000;  // what its records add up to, so that it verifies
    ASSERT_TRUE(EncryptPayroll(last->State(), GBK("某某公司"), platform.clock).written);
    auto check = PassedCheck(folder.Path().string());
    check->show();

    // A wrong code is told and asked for again; only cancelling ends there.
    struct Case {
        const char* what;
        std::deque<std::optional<Text>> codes;
        bool shown;
    } const cases[] = {
        {"the code typed", {Text("04207")}, true},
        {"a wrong code, then the right one", {Text("04208"), Text("04207")}, true},
        {"a wrong code, then the box cancelled", {Text("04208")}, false},
        {"the code box cancelled", {std::nullopt}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.clear();
        platform.textLabels.clear();
        platform.nextFiles = {last->State().m_outPath};
        platform.nextTexts = c.codes;
        const bool wrongFirst = c.codes.front() == Text("04208");
        QString report;
        test::ModalScript script;
        if (c.shown) {
            script.On<CCompareDialog>([&](CCompareDialog& dialog) {
                EXPECT_FALSE(test::Child<QLabel>(dialog, "divertedLabel")->isVisible());
                report = test::Child<QPlainTextEdit>(dialog, "reportEdit")->toPlainText();
                dialog.accept();
            });
        }
        Button(*check, "compareButton")->click();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(platform.textLabels, std::vector<Text>(wrongFirst ? 2 : 1, GBK("上期加密文件验证码：")));
        if (c.shown) {
            EXPECT_TRUE(report.endsWith(QStringLiteral("与上期相比未发现变动。\n"))) << report.toStdString();
        }
        if (wrongFirst) {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(GbkToUtf8(platform.messages[0].text),
                "加密文件验证失败，请核对代发业务单位编号及验证码。\r\n文件：" + last->State().m_outPath);
        } else {
            EXPECT_TRUE(platform.messages.empty());
        }
    }
    EXPECT_TRUE(Button(*check, "encryptButton")->isEnabled());
}

// The threshold is on the screen: changing it compares again, and the next
// comparison starts from it. Last month's folder is remembered on its own.
TEST_F(EncryptCheckDialogTest, CompareThresholdAndFolderAreTheClerksOwn)
{
    ApplicationValues().g_workDir = folder.Path().string();
    folder.MakeFolder("上月");
    // 张三 moved from 100 to 140 yuan: 40 %.
    const std::string previous = folder.Write("上月/last.txt", GBK("6222000011112222~|张三~|100\r\n"));
    auto check = PassedCheck(folder.Path().string());
    check->State().m_recordText = GBK("6222000011112222~|张三~|140\r\n");
    check->show();

    struct Step {
        int set;  // 0: left as it opened
        int shown;
        bool listed;
    } const steps[] = {{0, 30, true}, {50, 50, false}, {0, 50, false}, {25, 25, true}};
    int kept = 30;  // the default, before the clerk changed anything
    for (const Step& step : steps) {
        SCOPED_TRACE(step.set);
        platform.nextFiles = {previous};
        int opened = 0;
        QString report;
        test::ModalScript script;
        script.On<CCompareDialog>([&](CCompareDialog& dialog) {
            QSpinBox* spin = test::Child<QSpinBox>(dialog, "changeSpin");
            opened = spin->value();
            if (step.set != 0)
                spin->setValue(step.set);
            EXPECT_EQ(spin->value(), step.shown);
            report = test::Child<QPlainTextEdit>(dialog, "reportEdit")->toPlainText();
            dialog.accept();
        });
        Button(*check, "compareButton")->click();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(
            report.contains(QStringLiteral("金额变动超过%1%或超过上期两倍：").arg(step.shown)), step.listed)
            << report.toStdString();
        EXPECT_EQ(opened, kept);
        kept = step.shown;
    }
    // The dialog started in the output folder, then where last month's file came from.
    ASSERT_EQ(platform.fileRequests.size(), std::size(steps));
    EXPECT_EQ(platform.fileRequests[0].folder, check->State().m_outDir);
    EXPECT_EQ(platform.fileRequests[1].folder, folder.File("上月"));
    EXPECT_EQ(LastFolder(FolderKind::Output), "");
}

TEST_F(EncryptCheckDialogTest, PrintFormIsOfferedOnceTheFormIsWritten)
{
    auto check = PassedCheck(folder.Path().string());
    check->show();
    EXPECT_FALSE(Button(*check, "printButton")->isVisible());
    Button(*check, "encryptButton")->click();
    ASSERT_TRUE(Button(*check, "printButton")->isVisible());

    Button(*check, "printButton")->click();
    ASSERT_EQ(platform.prints.size(), 1u);
    EXPECT_EQ(platform.prints[0].title, GBK("柜台代发业务申请单"));
    // A print to a file goes beside the encrypted file, under its name.
    EXPECT_EQ(test::NormalPath(platform.prints[0].pdfPath), folder.File("I00001234ZIRA050320240907.pdf"));
    const QByteArray& pdf = platform.prints[0].pdf;
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // One page: the page tree's "/Type /Pages" aside, a single "/Type /Page".
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
            pdf.count("/Type /Page "),
        1);
}

TEST_F(EncryptCheckDialogTest, NoPrintWithoutAForm)
{
    auto check = PassedCheck(folder.Path().string());
    std::filesystem::create_directory(folder.File("I00001234ZIRA050320240907.txt"));
    check->show();
    Button(*check, "encryptButton")->click();
    EXPECT_FALSE(Button(*check, "printButton")->isVisible());
}

}  // namespace
}  // namespace tolvane
