#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPoint>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

#include "base/ondemand/OnDemandLibrary.h"
#include "output/ErrorList.h"
#include "payroll/workbook/CellText.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "support/FileBytes.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/encrypt/CheckRecordsModel.h"
#include "ui/platform/QtText.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using test::ReadAll;
using test::TempFolder;
using test::WriteAll;

// Record 2 has a letter O among the digits of its account and amount; 1 and 3
// share an account; 4 breaks the name and range rules.
const char* const kMixedSource = "6228480012345678~|张三~|1500\n"
                                 "62883200003112O7~|李四~|12O0\n"
                                 "6228480012345678~|王五~|100\n"
                                 "6228480012345679~|a~|50000.01\n";

class CheckWorkbenchTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        saved = ApplicationValues();
        ApplicationValues().g_workDir = folder.Path().string();
        ApplicationValues().g_ownBankPrefixes.clear();
    }
    void TearDown() override { ApplicationValues() = saved; }

    std::unique_ptr<CTolvaneCheck> Checked(const char* source = kMixedSource, ControlTotals expected = {})
    {
        auto check = std::make_unique<CTolvaneCheck>();
        ValidationState& state = check->State();
        state.m_unitNo = "123461234";
        state.m_srcPath = folder.Write("pay.txt", Utf8ToGbk(source));
        state.m_outDir = folder.Path().string() + "/";
        state.m_outName = "I00001234ZIRA050320240907.DAT";
        state.m_outPath = state.m_outDir + state.m_outName;
        check->m_expected = expected;
        check->RunValidation();
        check->show();
        return check;
    }

    static QTableView* Table(CTolvaneCheck& check) { return test::Child<QTableView>(check, "recordsView"); }

    // The record numbers the table shows, in order.
    static std::vector<int> ShownRecords(CTolvaneCheck& check)
    {
        QAbstractItemModel* model = Table(check)->model();
        std::vector<int> records;
        for (int row = 0; row < model->rowCount(); ++row)
            records.push_back(model->index(row, CheckRecordsModel::RecordColumn).data().toInt());
        return records;
    }

    static int SelectedRecord(CTolvaneCheck& check)
    {
        const QModelIndex current = Table(check)->currentIndex();
        return current.isValid() ? current.siblingAtColumn(CheckRecordsModel::RecordColumn).data().toInt()
                                 : 0;
    }

    static QString LabelText(CTolvaneCheck& check, const char* name)
    {
        return test::Child<QLabel>(check, name)->text();
    }

    AppValues saved;
    ScriptedPlatform platform;
    ScopedPlatform scoped {platform};
    TempFolder folder;
};

TEST_F(CheckWorkbenchTest, TableShowsEveryRecordWithItsFaultsMarked)
{
    auto check = Checked();
    // The check's own fields stay as they are for a failed file.
    EXPECT_EQ(test::Child<QLineEdit>(*check, "totalEdit")->text(), QStringLiteral("Error"));
    EXPECT_EQ(test::Child<QLineEdit>(*check, "recordCountEdit")->text(), QStringLiteral("0"));
    EXPECT_EQ(LabelText(*check, "readFiguresLabel"),
        QStringLiteral("已读取4笔，错误2笔，警告2笔，有效金额合计1600.00元"));

    QAbstractItemModel* model = Table(*check)->model();
    ASSERT_EQ(model->rowCount(), 4);
    const QStringList headers = {QStringLiteral("笔号"), QStringLiteral("行号"), QStringLiteral("账号"),
        QStringLiteral("姓名"), QStringLiteral("金额"), QStringLiteral("状态")};
    for (int column = 0; column < model->columnCount(); ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), headers[column]);

    struct Cell {
        int row, column;
        const char* text;
        bool filled;          // the cell's background marks a fault or a shared account
        QVariantList marked;  // characters marked inside the cell
    };
    using C = CheckRecordsModel;
    const Cell cells[] = {
        {0, C::AccountColumn, "6228480012345678", true, {}},
        {0, C::StatusColumn, "警告：账号同第3笔", false, {}},
        {1, C::AccountColumn, "62883200003112O7", true, {QPoint(14, 1)}},
        {1, C::NameColumn, "李四", false, {}},
        {1, C::AmountColumn, "12O0", true, {QPoint(2, 1)}},
        {1, C::StatusColumn, "错误：账号非数字", false, {}},
        {3, C::NameColumn, "a", true, {}},
        {3, C::AmountColumn, "50000.01", true, {}},
        {3, C::AccountColumn, "6228480012345679", false, {}},
        // An amount that broke no rule reads grouped; a refused one keeps its bytes.
        {0, C::AmountColumn, "1,500.00", false, {}},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.text);
        const QModelIndex index = model->index(cell.row, cell.column);
        EXPECT_EQ(index.data().toString(), QString::fromUtf8(cell.text));
        EXPECT_EQ(index.data(Qt::BackgroundRole).isValid(), cell.filled);
        EXPECT_EQ(index.data(C::MarkedRangesRole).toList(), cell.marked);
    }
    EXPECT_NE(model->index(0, C::AccountColumn).data(Qt::BackgroundRole),
        model->index(1, C::AccountColumn).data(Qt::BackgroundRole));  // a warning is another colour
    EXPECT_TRUE(model->index(1, C::AmountColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("金额非数字[12O0]")));
}

TEST_F(CheckWorkbenchTest, FilterButtonsCountAndShowTheirRecords)
{
    auto check = Checked();
    struct Case {
        const char* button;
        const char* text;
        std::vector<int> records;
    };
    const Case cases[] = {
        {"errorsButton", "错误（2）", {2, 4}},
        {"warningsButton", "警告（2）", {1, 3}},
        {"allButton", "全部（4）", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QPushButton* button = test::Child<QPushButton>(*check, c.button);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
        button->click();
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(ShownRecords(*check), c.records);
    }
}

TEST_F(CheckWorkbenchTest, AMessageLineSelectsItsRecordAndARecordShowsItsMessages)
{
    auto check = Checked();
    QPlainTextEdit* messages = test::Child<QPlainTextEdit>(*check, "messageEdit");
    auto chooseLine = [&](int line) {
        messages->setTextCursor(QTextCursor(messages->document()->findBlockByNumber(line)));
    };
    // 验证失败！ / 警告信息： / the repeat of record 3 / 错误信息： / record 2 and its two lines / record 4 ...
    struct Case {
        int line;
        const char* filterBefore;
        int record;
        const char* shown;
    };
    const Case cases[] = {
        {4, "allButton", 2, "第2笔：账号非数字；金额非数字[12O0]"},
        {6, "warningsButton", 2, "第2笔：账号非数字；金额非数字[12O0]"},  // hidden: all records again
        {2, "warningsButton", 3, "第3笔：账号[6228480012345678]重复!"},
        {8, "errorsButton", 4, "第4笔：姓名长度错误；工资金额错误!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        test::Child<QPushButton>(*check, c.filterBefore)->click();
        chooseLine(0);  // the verdict: no record, the choice stays
        chooseLine(c.line);
        EXPECT_EQ(SelectedRecord(*check), c.record);
        EXPECT_EQ(LabelText(*check, "recordMessagesLabel"), QString::fromUtf8(c.shown));
        EXPECT_FALSE(messages->extraSelections().isEmpty());
    }
    // Chosen in the table, a record in order says so.
    test::Child<QPushButton>(*check, "allButton")->click();
    Table(*check)->selectRow(0);
    EXPECT_EQ(LabelText(*check, "recordMessagesLabel"), QStringLiteral("第1笔：正常"));
}

TEST_F(CheckWorkbenchTest, ErrorListIsExportedAsAWorkbookOrCsv)
{
    ApplicationValues().g_unitName = GBK("某某公司");
    platform.clock = test::ClockAt(2027, 1, 3, 16, 32, 5);
    const char* const title =
        "数据来源：pay.txt　代发单位：某某公司（123461234）　导出时间：2027-01-03 16:32";
    auto check = Checked();
    const std::string book = folder.File("清单.xlsx");
    const std::string bare = folder.File("list");
    const std::string csv = folder.File("list.CSV");
    platform.nextSaves = {std::nullopt, book, bare, csv, folder.File("missing/list.csv")};
    QPushButton* exportButton = test::Child<QPushButton>(*check, "exportButton");
    ASSERT_TRUE(exportButton->isEnabled());

    exportButton->click();  // cancelled
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_EQ(platform.saveRequests.size(), 1u);
    EXPECT_EQ(test::NormalPath(platform.saveRequests[0].initialPath),
        folder.File("pay-错误清单.xlsx"));  // beside the source

    exportButton->click();
    ExcelSetting excel;
    excel.m_sheetName = GBK("错误清单");
    const WorkbookTable read = LoadWorkbookTable(book, excel, WorkbookReaders::Installed());
    ASSERT_EQ(read.failure, WorkbookFailure::None);
    EXPECT_EQ(read.table.RowCount(), 6u);  // the title, the header and the four records not in order
    EXPECT_EQ(GbkToUtf8(CellToText(*read.table.At(1, 1), CellRole::Plain)), title);
    EXPECT_EQ(CellToText(*read.table.At(4, 3), CellRole::Plain), "62883200003112O7");
    EXPECT_EQ(platform.messages.back().text, GBK("错误清单已导出：") + Utf8ToGbk(book));
    // The next export starts where this one went.
    exportButton->click();
    EXPECT_EQ(test::NormalPath(platform.saveRequests.back().initialPath), folder.File("pay-错误清单.xlsx"));
    EXPECT_EQ(ReadAll(bare + ".xlsx").substr(0, 2), "PK");  // no extension: a workbook

    exportButton->click();
    const std::string written = ReadAll(csv);
    EXPECT_EQ(written.substr(0, written.find("\r\n")), "\xEF\xBB\xBF" + std::string(title));
    EXPECT_EQ(written,
        ErrorListCsv({check->State().m_srcPath, GBK("某某公司"), "123461234", platform.clock},
            ErrorListRows(check->State())));

    exportButton->click();
    EXPECT_EQ(platform.messages.back().text.rfind(GBK("错误清单导出失败："), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

// Without the workbook library the .xlsx list is refused with a message that
// points to the CSV list, which is still written; the screen stays open.
TEST_F(CheckWorkbenchTest, AMissingWorkbookLibraryLeavesTheCsvList)
{
    auto check = Checked();
    check->show();
    const std::string book = folder.File("list.xlsx");
    const std::string csv = folder.File("list.csv");
    platform.nextSaves = {book, csv};
    QPushButton* exportButton = test::Child<QPushButton>(*check, "exportButton");
    HideOnDemandLibrariesForTest("libxlsxwriter");
    exportButton->click();
    exportButton->click();
    HideOnDemandLibrariesForTest("");

    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0].text,
        GBK("Excel工作簿组件未安装或者非正常安装，请改为导出CSV文件，或重新安装后重试！"));
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    EXPECT_FALSE(std::filesystem::exists(book));
    EXPECT_EQ(platform.messages[1].text, GBK("错误清单已导出：") + Utf8ToGbk(csv));
    const ErrorListTitle title {
        check->State().m_srcPath, ApplicationValues().g_unitName, check->State().m_unitNo, platform.clock};
    EXPECT_EQ(ReadAll(csv), ErrorListCsv(title, ErrorListRows(check->State())));
    EXPECT_TRUE(check->isVisible());
}

// A sheet name the workbook lacks: the box names the sheets it has below the
// message, the message area shows the message as the results hold it.
TEST_F(CheckWorkbenchTest, AMissingSheetIsToldWithTheSheetsTheWorkbookHas)
{
    ApplicationValues().g_excelSetting.m_sheetName = GBK("工资");
    auto check = std::make_unique<CTolvaneCheck>();
    check->State().m_unitNo = "123461234";
    check->State().m_srcPath = folder.Write("pay.xlsx", ReadAll(TOLVANE_TEST_DATA "/xlsx/payroll.xlsx"));
    check->RunValidation();
    check->show();
    const char* const message = "Excel文件中没有名为[工资]的工作表，请检查Excel设置中的工作表名!";
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(GbkToUtf8(platform.messages[0].text),
        std::string(message) + "\r\n本工作簿中的工作表：Sheet1、工资表、Empty、One");
    EXPECT_EQ(platform.messages[0].caption, GBK("提示"));
    EXPECT_EQ(GbkToUtf8(check->State().m_errorText), message);
    EXPECT_EQ(test::Child<QPlainTextEdit>(*check, "messageEdit")->toPlainText(),
        QStringLiteral("验证失败！\n错误信息：\n") + QString::fromUtf8(message));
}

TEST_F(CheckWorkbenchTest, NothingToExportForAFileInOrder)
{
    auto check = Checked("6228480012345678~|张三~|1500\n");
    EXPECT_FALSE(test::Child<QPushButton>(*check, "exportButton")->isEnabled());
    EXPECT_EQ(test::Child<QPushButton>(*check, "errorsButton")->text(), QStringLiteral("错误（0）"));
}

TEST_F(CheckWorkbenchTest, ControlTotalsKeepADifferingFileFromEncryption)
{
    const char* const source = "6228480012345678~|张三~|1500\n6228480012345679~|李四~|100\n";
    struct Case {
        ControlTotals expected;
        bool labelShown;
        const char* label;
        bool mayEncrypt;
    };
    const Case cases[] = {
        {{}, false, "", true},
        {{2, 160000}, true, "总笔数、总金额与预期相符", true},
        {{3, std::nullopt}, true, "总笔数与预期不符：预期3笔，读取2笔，少1笔", false},
        {{std::nullopt, 150000}, true, "总金额与预期不符：预期1500.00元，读取1600.00元，多100.00元", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto check = Checked(source, c.expected);
        EXPECT_TRUE(check->State().m_passed);  // the rules' verdict is the same
        QLabel* label = test::Child<QLabel>(*check, "controlTotalsLabel");
        EXPECT_EQ(label->isVisible(), c.labelShown);
        if (c.labelShown) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        }
        QPushButton* encrypt = test::Child<QPushButton>(*check, "encryptButton");
        EXPECT_EQ(encrypt->isEnabled(), c.mayEncrypt);
        // The cases encrypt the same pay again, which the ledger asks about.
        platform.nextGoOns = {true};
        check->OnEncrypt();  // a stray activation writes nothing either
        EXPECT_EQ(std::filesystem::exists(check->State().m_outPath), c.mayEncrypt);
        std::filesystem::remove(check->State().m_outPath);
    }
}

// When only the control figures stand in the way, the screen says so under
// the verdict and on the disabled "执行加密", and the read-figures line names
// the amount the expected total was compared with beside the valid one.
TEST_F(CheckWorkbenchTest, DifferingControlFiguresAreToldBesideTheVerdictAndOnTheButton)
{
    // Records 1 and 3 share an account: a warning line follows the verdict.
    const char* const passing =
        "6228480012345678~|张三~|1500\n6228480012345679~|李四~|100\n6228480012345678~|王五~|12.5\n";
    struct Case {
        const char* source;
        ControlTotals expected;
        const char* figures;
        const char* refusal;  // the second line of the message area and the tooltip; empty for none
    };
    const Case cases[] = {
        {passing, {}, "已读取3笔，错误0笔，警告2笔，有效金额合计1612.50元", ""},
        {passing, {3, 161250}, "已读取3笔，错误0笔，警告2笔，读取金额合计1612.50元，有效金额合计1612.50元",
            ""},
        {passing, {4, std::nullopt}, "已读取3笔，错误0笔，警告2笔，有效金额合计1612.50元",
            "总笔数与预期不符：预期4笔，读取3笔，少1笔，不能加密"},
        {passing, {4, 160000}, "已读取3笔，错误0笔，警告2笔，读取金额合计1612.50元，有效金额合计1612.50元",
            "总笔数与预期不符：预期4笔，读取3笔，少1笔；"
            "总金额与预期不符：预期1600.00元，读取1612.50元，多12.50元，不能加密"},
        // A file the rules fail says so in its verdict; the figures still tell what was compared.
        {kMixedSource, {std::nullopt, 160000},
            "已读取4笔，错误2笔，警告2笔，读取金额合计51612.01元，有效金额合计1600.00元", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures);
        auto check = Checked(c.source, c.expected);
        EXPECT_EQ(LabelText(*check, "readFiguresLabel"), QString::fromUtf8(c.figures));
        QPushButton* encrypt = test::Child<QPushButton>(*check, "encryptButton");
        EXPECT_EQ(encrypt->toolTip(), QString::fromUtf8(c.refusal));
        QPlainTextEdit* messages = test::Child<QPlainTextEdit>(*check, "messageEdit");
        const QString verdict = messages->document()->findBlockByNumber(0).text();
        QStringList shown = messages->toPlainText().split(QLatin1Char('\n'));
        if (*c.refusal != '\0') {
            EXPECT_EQ(verdict, QStringLiteral("验证通过！"));
            EXPECT_FALSE(encrypt->isEnabled());
            EXPECT_EQ(messages->document()->findBlockByNumber(1).text(), QString::fromUtf8(c.refusal));
            shown.removeAt(1);
        }
        // Otherwise the area is the check's own message text, line for line.
        EXPECT_EQ(shown.join(QLatin1Char('\n')), ToDisplayText(check->State().m_messageText));
    }

    // The line the refusal takes does not shift the link from message lines to records.
    auto check = Checked(passing, {4, std::nullopt});
    QPlainTextEdit* messages = test::Child<QPlainTextEdit>(*check, "messageEdit");
    ASSERT_EQ(messages->document()->findBlockByNumber(3).text().trimmed(),
        QStringLiteral("账号[6228480012345678]重复!"));
    messages->setTextCursor(QTextCursor(messages->document()->findBlockByNumber(3)));
    EXPECT_EQ(SelectedRecord(*check), 3);
}

// Drops the files at `paths` on `target` and tells whether it took them.
bool Drop(QWidget& target, const std::vector<std::string>& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(PathToQString(path)));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST_F(CheckWorkbenchTest, ScreensTakeADroppedFileAsIfChosen)
{
    const std::string source = folder.Write("pay.txt", "6228480012345678~|x~|1\n");
    const std::string other = folder.Write("other.txt", "x");
    const std::string dat = folder.Write("I0000.dat", "x");
    CTolvaneDlg input;
    input.m_unitNumber = "123461234";
    input.show();
    CFileVerify verify;
    verify.show();
    struct Case {
        QWidget* screen;
        std::vector<std::string> paths;
        bool taken;
    };
    const Case cases[] = {
        {&input, {source, other}, false},           // two files
        {&input, {folder.Path().string()}, false},  // a folder
        {&input, {source}, true},
        {&verify, {source}, false},  // not an encrypted file
        {&verify, {dat}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front());
        EXPECT_EQ(Drop(*c.screen, c.paths), c.taken);
    }
    // Qt gives a dropped file's path with '/' on every system.
    EXPECT_EQ(test::NormalPath(input.m_srcPath), source);
    EXPECT_EQ(test::Child<QLineEdit>(input, "srcPathEdit")->text(),
        QDir::toNativeSeparators(PathToQString(source)));
    EXPECT_EQ(test::NormalPath(verify.m_filePath), dat);
    EXPECT_TRUE(test::Child<QPushButton>(verify, "verifyButton")->isEnabled());
}

TEST_F(CheckWorkbenchTest, DialogsStartInTheFolderLastUsedForTheirKind)
{
    const std::filesystem::path sources = folder.Path() / "sources";
    const std::filesystem::path out = folder.Path() / "out";
    std::filesystem::create_directories(sources);
    std::filesystem::create_directories(out);
    const std::string source = (sources / "pay.txt").string();
    WriteAll(source, "6228480012345678~|x~|1\n");
    {
        CTolvaneDlg input;
        input.show();
        platform.nextFiles = {source};
        platform.nextFolders = {out.string()};
        input.OnOpenSource();
        input.OnChooseFolder();
    }
    CTolvaneDlg next;
    next.show();
    next.OnOpenSource();
    next.OnChooseFolder();
    ASSERT_EQ(platform.fileRequests.size(), 2u);
    EXPECT_EQ(platform.fileRequests[0].folder, "");
    EXPECT_EQ(platform.fileRequests[1].folder, sources.string());
    EXPECT_EQ(platform.folderStarts, (std::vector<std::string> {"", out.string()}));
    // Beside config.dat, in a file of the program's own.
    EXPECT_NE(ReadAll(folder.Path() / "folders.ini").find("source=" + sources.string()), std::string::npos);
}

// A long load shows its progress; cancelled, it leaves the encryption screen
// as it was and opens no check screen.
TEST_F(CheckWorkbenchTest, CancelledLoadLeavesTheScreenAsItWas)
{
    std::string lines;
    for (int i = 0; i < 1'000'000; ++i)
        lines += "62284800" + std::to_string(10'000'000 + i) + "~|zhang~|1500\n";
    const std::string source = folder.Write("long.txt", lines);
    const int savedAfter = CTolvaneCheck::s_progressAfterMs;
    CTolvaneCheck::s_progressAfterMs = 0;
    CTolvaneDlg input;
    input.m_unitNumber = "123461234";
    input.m_srcPath = source;
    input.show();

    QString shown;
    bool sawCheckScreen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CTolvaneCheck*>(widget) && widget->isVisible()) {
                sawCheckScreen = true;
                widget->close();
            }
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress && progress->isVisible() && !progress->wasCanceled()) {
                shown = progress->labelText();
                if (QPushButton* cancel = progress->findChild<QPushButton*>())
                    cancel->click();
            }
        }
    });
    watch.start(5);
    input.OnRunCheck();
    watch.stop();
    CTolvaneCheck::s_progressAfterMs = savedAfter;

    EXPECT_TRUE(shown.startsWith(QStringLiteral("正在读取数据文件……"))) << shown.toStdString();
    EXPECT_FALSE(sawCheckScreen);
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ(input.m_srcPath, source);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace tolvane
