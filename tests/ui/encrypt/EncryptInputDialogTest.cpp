#include <fstream>
#include <functional>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/FileBytes.h"
#include "support/FixedClock.h"
#include "support/ModalScript.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/platform/QtText.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

// 5 March 2024, 09:mm:ss.
LocalClock ClockAt(int minute, int second)
{
    return test::ClockAt(2024, 3, 5, 9, minute, second);
}

class EncryptInputDialogTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        saved = ApplicationValues();
        ApplicationValues().g_unitName.clear();
        platform.clock = ClockAt(7, 30);
    }
    void TearDown() override { ApplicationValues() = saved; }

    // The screen as the function menu opens it, with its fields filled.
    std::unique_ptr<CTolvaneDlg> OpenScreen()
    {
        auto dialog = std::make_unique<CTolvaneDlg>();
        dialog->m_unitNumber = "123461234";
        dialog->show();
        return dialog;
    }

    // "执行验证".
    static QPushButton* RunButton(CTolvaneDlg& dialog)
    {
        return test::Child<QPushButton>(dialog, "runButton");
    }

    static QString FieldText(CTolvaneDlg& dialog, const char* name)
    {
        return test::Child<QLineEdit>(dialog, name)->text();
    }

    std::string WriteSource(const std::string& name)
    {
        const std::string path = folder.File(name);
        std::ofstream(path) << "6222000011112222~|zhang~|100\r\n";
        return path;
    }

    AppValues saved;
    ScriptedPlatform platform;
    ScopedPlatform scoped {platform};
    TempFolder folder;
};

TEST_F(EncryptInputDialogTest, ShowsTheMembersAndTheFixedTexts)
{
    ApplicationValues().g_unitName = GBK("某某公司");
    auto dialog = OpenScreen();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("加密"));
    EXPECT_EQ(dialog->m_unitName, GBK("某某公司"));
    EXPECT_EQ(FieldText(*dialog, "unitNumberEdit"), QStringLiteral("123461234"));
    EXPECT_EQ(FieldText(*dialog, "unitNameEdit"), QStringLiteral("某某公司"));
    for (const char* readOnly : {"unitNumberEdit", "srcPathEdit", "outPathEdit"})
        EXPECT_TRUE(test::Child<QLineEdit>(*dialog, readOnly)->isReadOnly()) << readOnly;
    for (const char* editable : {"unitNameEdit", "outNameEdit"})
        EXPECT_FALSE(test::Child<QLineEdit>(*dialog, editable)->isReadOnly()) << editable;

    // The unit name is known, yet nothing has been checked yet.
    EXPECT_EQ(dialog->m_runButton, RunButton(*dialog));
    EXPECT_FALSE(RunButton(*dialog)->isEnabled());
    EXPECT_TRUE(RunButton(*dialog)->isDefault());
    EXPECT_EQ(RunButton(*dialog)->text(), QStringLiteral("执行验证"));

    const std::pair<const char*, QString> buttons[] = {
        {"openButton", QStringLiteral("打开")},
        {"saveButton", QStringLiteral("保存")},
        {"resetButton", QStringLiteral("重置")},
        {"sampleButton", QStringLiteral("下载代发文件样例及说明文档")},
    };
    for (const auto& [name, text] : buttons) {
        QString caption = test::Child<QPushButton>(*dialog, name)->text();
        EXPECT_EQ(caption.remove(QLatin1Char('\n')), text) << name;
    }
}

TEST_F(EncryptInputDialogTest, RunButtonIsEnabledByAnyOfNameReadableSourceOrOutputPath)
{
    const std::string readable = WriteSource("pay.txt");
    struct Case {
        const char* label;
        Text unitName;
        std::string srcPath;
        std::string outPath;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing", "", "", "", false},
        {"unit name only", GBK("某某公司"), "", "", true},
        {"readable source only", "", readable, "", true},
        {"missing source only", "", folder.File("missing.txt"), "", false},
        {"folder as source only", "", folder.Path().string(), "", false},
        {"output path only", "", "", "/tmp/I0000.DAT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ApplicationValues().g_unitName = c.unitName;
        auto dialog = OpenScreen();
        RunButton(*dialog)->setEnabled(!c.enabled);  // the check must set it either way
        dialog->m_srcPath = c.srcPath;
        dialog->m_outPath = c.outPath;
        dialog->OnUnitNameChange();
        EXPECT_EQ(RunButton(*dialog)->isEnabled(), c.enabled);
    }
}

TEST_F(EncryptInputDialogTest, TypingTheUnitNameRechecksAtEveryKeystroke)
{
    auto dialog = OpenScreen();
    QLineEdit* name = test::Child<QLineEdit>(*dialog, "unitNameEdit");
    QTest::keyClicks(name, QStringLiteral("A"));
    EXPECT_EQ(dialog->m_unitName, "A");
    EXPECT_TRUE(RunButton(*dialog)->isEnabled());
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(dialog->m_unitName, "");
    EXPECT_FALSE(RunButton(*dialog)->isEnabled());
}

TEST_F(EncryptInputDialogTest, StoredUnitNameKeepsItsBytesUntilEdited)
{
    // A byte that is no GBK character shows as a replacement mark; choosing
    // a folder must not write that mark back into the name.
    const Text stored = "\xFF" + GBK("公司");
    ApplicationValues().g_unitName = stored;
    auto dialog = OpenScreen();
    platform.nextFolders = {"/data/out"};
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_unitName, stored);
}

TEST_F(EncryptInputDialogTest, ChoosingAFolderProposesTheNameFromTheClock)
{
    auto dialog = OpenScreen();
    platform.nextFolders = {"/data/out", "/data/out", "/data/out"};
    dialog->OnChooseFolder();
    ASSERT_EQ(platform.folderTitles.size(), 1u);
    EXPECT_EQ(platform.folderTitles[0], GBK("请选择需要打包的目录："));
    EXPECT_EQ(dialog->m_outDir, "/data/out/");
    EXPECT_EQ(dialog->m_outName, "I00001234ZIRA050320240907.DAT");
    EXPECT_EQ(dialog->m_outPath, "/data/out/I00001234ZIRA050320240907.DAT");
    EXPECT_EQ(FieldText(*dialog, "outPathEdit"),
        QDir::toNativeSeparators(QString::fromStdString(dialog->m_outPath)));
    EXPECT_EQ(FieldText(*dialog, "outNameEdit"), QString::fromStdString(dialog->m_outName));
    EXPECT_TRUE(RunButton(*dialog)->isEnabled());

    platform.clock = ClockAt(7, 59);
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_outName, "I00001234ZIRA050320240907.DAT");

    platform.clock = ClockAt(8, 0);
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_outPath, "/data/out/I00001234ZIRA050320240908.DAT");
}

TEST_F(EncryptInputDialogTest, RootFolderGetsASecondSeparator)
{
    auto dialog = OpenScreen();
    platform.nextFolders = {"/"};
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_outDir, "//");
    EXPECT_EQ(dialog->m_outPath, "//I00001234ZIRA050320240907.DAT");
}

TEST_F(EncryptInputDialogTest, CancelledFolderKeepsThePathsButStillRechecks)
{
    ApplicationValues().g_unitName = GBK("某某公司");
    auto dialog = OpenScreen();
    platform.nextFolders = {"/data/out", std::nullopt, std::string()};
    dialog->OnChooseFolder();
    const std::string path = dialog->m_outPath;
    RunButton(*dialog)->setEnabled(false);
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_outPath, path);
    EXPECT_TRUE(RunButton(*dialog)->isEnabled());
    // An empty answer is no folder, not the root.
    dialog->OnChooseFolder();
    EXPECT_EQ(dialog->m_outDir, "/data/out/");
}

TEST_F(EncryptInputDialogTest, EditingTheFileNameUpdatesThePathAtEveryKeystroke)
{
    auto dialog = OpenScreen();
    QLineEdit* name = test::Child<QLineEdit>(*dialog, "outNameEdit");
    QLineEdit* path = test::Child<QLineEdit>(*dialog, "outPathEdit");

    // Before a folder is chosen the path is the bare name, and typing leaves
    // the run button as it was.
    QTest::keyClicks(name, QStringLiteral("a"));
    EXPECT_EQ(path->text(), QStringLiteral("a"));
    EXPECT_FALSE(RunButton(*dialog)->isEnabled());

    platform.nextFolders = {"/data/out"};
    dialog->OnChooseFolder();
    QStringList seen;
    QObject::connect(name, &QLineEdit::textEdited, [&] { seen << QDir::fromNativeSeparators(path->text()); });
    name->end(false);
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("XY"));
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("/data/out/I00001234ZIRA050320240907.DA"),
            QStringLiteral("/data/out/I00001234ZIRA050320240907.DAX"),
            QStringLiteral("/data/out/I00001234ZIRA050320240907.DAXY")}));
    EXPECT_EQ(dialog->m_outPath, "/data/out/I00001234ZIRA050320240907.DAXY");

    // Typing in the middle keeps the cursor where the user put it.
    name->setCursorPosition(1);
    QTest::keyClicks(name, QStringLiteral("Q"));
    EXPECT_EQ(name->text(), QStringLiteral("IQ00001234ZIRA050320240907.DAXY"));
    EXPECT_EQ(name->cursorPosition(), 2);
}

TEST_F(EncryptInputDialogTest, ResetEmptiesBothPathsOnly)
{
    ApplicationValues().g_unitName = GBK("某某公司");
    auto dialog = OpenScreen();
    platform.nextFiles = {WriteSource("pay.txt")};
    platform.nextFolders = {"/data/out"};
    dialog->OnOpenSource();
    dialog->OnChooseFolder();
    ASSERT_TRUE(RunButton(*dialog)->isEnabled());

    test::Child<QPushButton>(*dialog, "resetButton")->click();
    EXPECT_EQ(dialog->m_srcPath, "");
    EXPECT_EQ(dialog->m_outPath, "");
    EXPECT_EQ(FieldText(*dialog, "srcPathEdit"), QString());
    EXPECT_EQ(FieldText(*dialog, "outPathEdit"), QString());
    EXPECT_EQ(dialog->m_outDir, "/data/out/");
    EXPECT_EQ(FieldText(*dialog, "outNameEdit"), QStringLiteral("I00001234ZIRA050320240907.DAT"));
    EXPECT_EQ(dialog->m_unitName, GBK("某某公司"));
    EXPECT_TRUE(RunButton(*dialog)->isEnabled());
}

TEST_F(EncryptInputDialogTest, OpeningASourceAsksWithTheFilterAndCancelClearsIt)
{
    auto dialog = OpenScreen();
    platform.nextFiles = {"/data/pay.txt", std::nullopt};
    dialog->OnOpenSource();
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    EXPECT_EQ(platform.fileRequests[0].filter,
        GBK("txt与xls文件|*.txt;*.xls;*xlsx|txt文件|*.txt|excel文件|*.xls;*.xlsx|"));
    EXPECT_EQ(FieldText(*dialog, "srcPathEdit"), QDir::toNativeSeparators(QStringLiteral("/data/pay.txt")));
    // Opening does not recheck the run button.
    EXPECT_FALSE(RunButton(*dialog)->isEnabled());

    dialog->OnOpenSource();
    EXPECT_EQ(dialog->m_srcPath, "");
    EXPECT_EQ(FieldText(*dialog, "srcPathEdit"), QString());
}

TEST_F(EncryptInputDialogTest, OnlyAWorkbookSourceOpensTheColumnSettings)
{
    const std::pair<const char*, bool> cases[] = {
        {"/data/pay.xls", true},
        {"/data/pay.xlsx", true},
        {"/data/pay.XLS", false},
        {"/data/pay.txt", false},
        {"/data/工资.xls", true},
    };
    for (const auto& [path, opensSettings] : cases) {
        SCOPED_TRACE(path);
        ApplicationValues().g_excelSetting = ExcelSetting();
        auto dialog = OpenScreen();
        platform.nextFiles = {std::string(path)};
        bool settingsShown = false;
        bool openerVisible = false;
        test::ModalScript script;
        if (opensSettings) {
            script.On<CExcelSetting>([&](CExcelSetting& settings) {
                settingsShown = true;
                openerVisible = dialog->isVisible();
                test::Child<QLineEdit>(settings, "amountColEdit")->setText(QStringLiteral("9"));
                test::Child<QPushButton>(settings, "okButton")->click();
            });
        }
        dialog->OnOpenSource();
        EXPECT_EQ(settingsShown, opensSettings);
        EXPECT_EQ(dialog->m_srcPath, path);
        if (opensSettings) {
            EXPECT_TRUE(openerVisible);
            EXPECT_EQ(ApplicationValues().g_excelSetting.m_amountCol, 9);
        }
        EXPECT_TRUE(script.Finished());
    }
}

// The sample archive of the working folder is saved where the clerk chooses
// (the dialog proposes the home folder) and that folder is opened.
TEST_F(EncryptInputDialogTest, SampleButtonSavesTheArchiveAndOpensItsFolder)
{
    const std::filesystem::path work = folder.Path() / "work";
    const std::filesystem::path chosen = folder.Path() / "chosen";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(chosen);
    WriteAll(work / "demo.zip", std::string("PK\x03\x04 sample\0bytes", 17));
    ApplicationValues().g_workDir = work.string();
    auto dialog = OpenScreen();
    QPushButton* sample = test::Child<QPushButton>(*dialog, "sampleButton");

    platform.nextSaves = {std::nullopt, Utf8FromPath(chosen / PathFromUtf8("样例.zip"))};
    sample->click();  // cancelled: nothing written, nothing opened
    EXPECT_TRUE(platform.opened.empty());
    sample->click();
    ASSERT_EQ(platform.saveRequests.size(), 2u);
    EXPECT_EQ(platform.saveRequests[0].initialPath, QDir::homePath().toStdString() + "/demo.zip");
    EXPECT_EQ(ReadAll(chosen / PathFromUtf8("样例.zip")), ReadAll(work / "demo.zip"));
    EXPECT_EQ(platform.opened, (std::vector<std::string> {chosen.string()}));
    EXPECT_TRUE(platform.messages.empty());

    // Saved all the same when no file manager opens its folder, and the clerk is told where.
    platform.desktopOpens = false;
    platform.nextSaves = {Utf8FromPath(chosen / PathFromUtf8("再存.zip"))};
    sample->click();
    EXPECT_EQ(ReadAll(chosen / PathFromUtf8("再存.zip")), ReadAll(work / "demo.zip"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(GbkToUtf8(platform.messages[0].text),
        "代发文件样例已保存，未能打开所在文件夹，请自行打开：\r\n" +
            Utf8FromPath(chosen / PathFromUtf8("再存.zip")));
    EXPECT_EQ(
        platform.messagePaths, (std::vector<std::string> {Utf8FromPath(chosen / PathFromUtf8("再存.zip"))}));
}

TEST_F(EncryptInputDialogTest, SampleButtonTellsWhenTheArchiveCannotBeSaved)
{
    const std::filesystem::path work = folder.Path();
    struct Case {
        bool archivePresent;
        std::string target;
        const char* messageStart;
    };
    const Case cases[] = {
        {false, (work / "out.zip").string(), "未找到代发文件样例"},
        {true, (work / "no-such-folder" / "out.zip").string(), "代发文件样例保存失败："},
    };
    ApplicationValues().g_workDir = work.string();
    for (const Case& c : cases) {
        std::filesystem::remove(work / "demo.zip");
        if (c.archivePresent)
            WriteAll(work / "demo.zip", "PK");
        platform.messages.clear();
        platform.nextSaves = {c.target};
        auto dialog = OpenScreen();
        test::Child<QPushButton>(*dialog, "sampleButton")->click();
        ASSERT_EQ(platform.messages.size(), 1u) << c.target;
        EXPECT_EQ(platform.messages[0].text.rfind(Utf8ToGbk(c.messageStart), 0), 0u) << c.target;
        EXPECT_TRUE(platform.opened.empty());
        EXPECT_FALSE(std::filesystem::exists(c.target));
    }
}

// "执行验证" hides the screen, runs the check screen over it with the inputs
// handed over, and comes back to a screen that is still running.
TEST_F(EncryptInputDialogTest, RunCheckHandsOverAndReturnsToTheRunningScreen)
{
    CTolvaneDlg dialog;
    dialog.m_unitNumber = "123461234";
    platform.nextFolders = {folder.Path().string()};
    CTolvaneCheck* seenCheck = nullptr;
    bool hiddenMeanwhile = false;
    bool backAndVisible = false;
    bool encryptEnabled = true;
    ValidationState handedOver;

    test::ModalScript script;
    script
        .On<CTolvaneDlg>([&](CTolvaneDlg&) {
            test::TypeText(test::Child<QLineEdit>(dialog, "unitNameEdit"), QStringLiteral("某某公司"));
            dialog.OnChooseFolder();
            RunButton(dialog)->click();
        })
        .On<CTolvaneCheck>([&](CTolvaneCheck& check) {
            seenCheck = &check;
            hiddenMeanwhile = !dialog.isVisible();
            encryptEnabled = test::Child<QPushButton>(*seenCheck, "encryptButton")->isEnabled();
            handedOver = seenCheck->State();
            seenCheck->reject();
        })
        .On<CTolvaneDlg>([&](CTolvaneDlg& top) {
            backAndVisible = &top == &dialog && dialog.isVisible();
            dialog.reject();
        });
    dialog.exec();

    EXPECT_TRUE(script.Finished());
    ASSERT_NE(seenCheck, nullptr);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(backAndVisible);
    EXPECT_EQ(ApplicationValues().g_unitName, GBK("某某公司"));
    EXPECT_EQ(handedOver.m_unitNo, "123461234");
    EXPECT_EQ(handedOver.m_srcPath, "");
    EXPECT_EQ(handedOver.m_outDir, folder.Path().string() + "/");
    EXPECT_EQ(handedOver.m_outName, "I00001234ZIRA050320240907.DAT");
    EXPECT_EQ(handedOver.m_outPath, handedOver.m_outDir + handedOver.m_outName);
    // Without a source the check fails and nothing can be encrypted.
    EXPECT_FALSE(handedOver.m_passed);
    EXPECT_FALSE(encryptEnabled);
    EXPECT_EQ(handedOver.m_totalText, "Error");
    EXPECT_EQ(handedOver.m_recordCount, 0);
}

// A press that stops at a malformed expected figure still confirms the unit
// name, as every press of "执行验证" does.
TEST_F(EncryptInputDialogTest, MalformedExpectedFigureStillConfirmsTheUnitName)
{
    struct Case {
        const char* count;
        const char* total;
        Text message;
    };
    const Case cases[] = {
        {"3笔", "", GBK("预期总笔数应为数字，或不填。")},
        {"", "12.345", GBK("预期总金额应为金额（元，最多两位小数），或不填。")},
        {"x", "y", GBK("预期总笔数应为数字，或不填。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + "/" + c.total);
        ApplicationValues().g_unitName = GBK("旧单位");
        platform.messages.clear();
        auto dialog = OpenScreen();
        test::TypeText(test::Child<QLineEdit>(*dialog, "unitNameEdit"), QStringLiteral("某某公司"));
        test::Child<QLineEdit>(*dialog, "expectCountEdit")->setText(QString::fromUtf8(c.count));
        test::Child<QLineEdit>(*dialog, "expectTotalEdit")->setText(QString::fromUtf8(c.total));
        RunButton(*dialog)->click();
        EXPECT_EQ(ApplicationValues().g_unitName, GBK("某某公司"));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, c.message);
        EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
        EXPECT_TRUE(dialog->isVisible());
    }
}

// A typed character GBK cannot hold would reach the form as "?": the press
// goes no further and the name is not confirmed.
TEST_F(EncryptInputDialogTest, UnitNameOutsideGbkIsRefusedWithTheCharacter)
{
    ApplicationValues().g_unitName = GBK("旧单位");
    auto dialog = OpenScreen();
    QLineEdit* name = test::Child<QLineEdit>(*dialog, "unitNameEdit");
    // Typed as one piece: the character is two UTF-16 units.
    name->selectAll();
    name->insert(QStringLiteral("北京𠮷野家公司"));
    test::ModalScript script;
    script.On<CTolvaneCheck>([](CTolvaneCheck& check) { check.reject(); });
    RunButton(*dialog)->click();
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(ApplicationValues().g_unitName, GBK("旧单位"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(GbkToUtf8(platform.messages[0].text),
        "代发工资单位名称中的字符[𠮷](U+20BB7)不能用GBK表示，请修改单位名称。");

    // A name GBK holds goes on as before.
    name->selectAll();
    name->insert(QStringLiteral("北京吉野家公司"));
    RunButton(*dialog)->click();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(ApplicationValues().g_unitName, GBK("北京吉野家公司"));
}

TEST_F(EncryptInputDialogTest, ExpectedFiguresTakeOnlyWhatTheyCanHold)
{
    auto dialog = OpenScreen();
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"expectCountEdit", "12a3", "123"},
        {"expectCountEdit", "3笔", "3"},
        {"expectCountEdit", "1.5", "15"},
        {"expectTotalEdit", "1000.5", "1000.5"},
        {"expectTotalEdit", "392,004.05", "392,004.05"},
        {"expectTotalEdit", "12.345", "12.34"},
        {"expectTotalEdit", "1.2.3", "1.23"},
        {"expectTotalEdit", "abc100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        QLineEdit* field = test::Child<QLineEdit>(*dialog, c.field);
        field->clear();
        test::TypeText(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.kept));
    }
}

TEST_F(EncryptInputDialogTest, ResetAndANewSourceClearTheExpectedFigures)
{
    auto dialog = OpenScreen();
    QLineEdit* count = test::Child<QLineEdit>(*dialog, "expectCountEdit");
    QLineEdit* total = test::Child<QLineEdit>(*dialog, "expectTotalEdit");
    const std::string source = WriteSource("pay.txt");
    const std::function<void()> steps[] = {
        [&] { test::Child<QPushButton>(*dialog, "resetButton")->click(); },
        [&] { dialog->TakeSource(source); },
        [&] { dialog->TakeSource(std::nullopt); },
    };
    for (const auto& step : steps) {
        test::TypeText(count, QStringLiteral("3"));
        test::TypeText(total, QStringLiteral("10000.00"));
        step();
        EXPECT_EQ(count->text(), QString());
        EXPECT_EQ(total->text(), QString());
    }
}

}  // namespace
}  // namespace tolvane
