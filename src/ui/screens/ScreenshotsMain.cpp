// Renders every screen, message box and file dialog of the desktop program
// to PNG files, for reviewing layouts and texts without a display:
//   tolvane-screens OUTPUT_DIR DEMO_DIR BANK_FILE
// The screens run against a scripted desktop and a fixed clock, fed with the
// sample payroll sources of demo.zip.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/SettingsFiles.h"
#include "file/FileIo.h"
#include "output/FormLayout.h"
#include "payroll/ControlTotals.h"
#include "payroll/PayrollRecord.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkLiteral.h"
#include "ui/compare/CCompareDialog.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/history/CHistoryDlg.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/platform/QtDialogs.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/print/FormPrint.h"
#include "ui/records/CRecordsDialog.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/shell/CTolvaneLogin.h"
#include "ui/verify/CFileVerify.h"
#include "verify/VerifyEncryptedFile.h"
#include "verify/compare/PayrollComparison.h"

namespace fs = std::filesystem;
using namespace tolvane;

namespace {

fs::path g_output;
bool g_failed = false;

// Lets layouts settle and an animation paint before the picture is taken.
void Settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (clock.elapsed() < milliseconds);
}

void Save(QWidget& screen, const char* name, int settleMs = 100)
{
    screen.show();
    Settle(settleMs);
    const fs::path file = g_output / (std::string(name) + ".png");
    if (!screen.grab().save(QString::fromStdString(file.string()))) {
        std::cerr << "tolvane-screens: cannot write " << file << "\n";
        g_failed = true;
        return;
    }
    // The size beside the picture: what the layout needs and what it got.
    const QSize least = screen.minimumSizeHint().expandedTo(screen.minimumSize());
    std::cout << file.string() << "  " << screen.width() << "x" << screen.height() << " (min "
              << least.width() << "x" << least.height() << ")\n";
    screen.hide();
}

// The message boxes shown since the last call, as the program draws them:
// NAME.png, then NAME-2.png and so on.
void SaveMessages(const ScriptedPlatform& platform, const std::string& name)
{
    static size_t saved = 0;
    for (size_t count = 1; saved < platform.messages.size(); ++saved, ++count) {
        const ScriptedPlatform::Message& message = platform.messages[saved];
        std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, message.text, message.caption);
        const std::string file = count == 1 ? name : name + "-" + std::to_string(count);
        Save(*box, file.c_str());
    }
}

LocalClock FixedClock()
{
    LocalClock clock;
    clock.local.tm_year = 2024 - 1900;
    clock.local.tm_mon = 5;
    clock.local.tm_mday = 25;
    clock.local.tm_hour = 9;
    clock.local.tm_min = 30;
    clock.millisecond = 417;
    return clock;
}

void FillCheck(CTolvaneCheck& check, const std::string& source, const fs::path& outDir)
{
    ValidationState& state = check.State();
    state.m_unitNo = "123468789";
    state.m_srcPath = source;
    state.m_outDir = outDir.string() + "/";
    state.m_outName = "I00001234ZIRA250620240930.DAT";
    state.m_outPath = state.m_outDir + state.m_outName;
    check.RunValidation();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: tolvane-screens OUTPUT_DIR DEMO_DIR BANK_FILE\n";
        return 2;
    }
    QApplication application(argc, argv);
    PrepareDesktop(application);

    g_output = argv[1];
    const fs::path demo = argv[2];
    std::error_code error;
    fs::create_directories(g_output, error);
    const fs::path work = fs::temp_directory_path() / "tolvane-screens";
    fs::remove_all(work, error);
    fs::create_directories(work, error);
    if (error) {
        std::cerr << "tolvane-screens: cannot prepare " << work << ": " << error.message() << "\n";
        return 1;
    }

    ScriptedPlatform platform;
    platform.clock = FixedClock();
    ScopedPlatform installed(platform);

    AppValues& values = ApplicationValues();
    values.g_workDir = work.string();
    values.g_unitNumber = "123468789";
    values.g_unitName = GBK("青岚科技有限公司");
    ReadBankFile(argv[3], values.g_ownBankPrefixes);

    const std::string goodSource = (demo / "payroll-tilde-bar.txt").string();
    const std::string badSource = (work / "bad.txt").string();
    if (!WriteFileAtomically(badSource,
            GBK("6288310000102345~|张伟~|5230.00\r\n62883100~|王~|5230.005\r\n"
                "6288310000102345~|李娜~|-20\r\n6214 9600 0045 8821~|刘洋~|3980.00\r\n"
                "62883200003112O7~|陈静~|45O0.00\r\n"))) {
        std::cerr << "cannot write " << badSource << "\n";
        return 1;
    }

    {
        CTolvaneLogin login;
        Save(login, "entry", 600);
        // Eight digits: refused in a box.
        login.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->setText(QStringLiteral("12346878"));
        login.OnOK();
        SaveMessages(platform, "message-refused-number");
    }
    {
        CFileMain menu;
        menu.m_encryptEnabled = true;
        menu.m_unitNumber = values.g_unitNumber;
        Save(menu, "menu");
    }
    {
        CNotify notice;
        Save(notice, "notice");
    }
    {
        CAboutDlg about;
        Save(about, "about");
    }
    {
        CTolvaneDlg input;
        input.m_unitNumber = values.g_unitNumber;
        platform.nextFiles = {goodSource};
        platform.nextFolders = {work.string()};
        input.show();
        input.OnOpenSource();
        input.OnChooseFolder();
        input.findChild<QLineEdit*>(QStringLiteral("expectCountEdit"))->setText(QStringLiteral("3"));
        input.findChild<QLineEdit*>(QStringLiteral("expectTotalEdit"))->setText(QStringLiteral("10000.00"));
        Save(input, "encrypt-input");

        // Both dialogs open in the working folder; here it holds the samples.
        const QString saved = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(demo.string()));
        Save(*MakeOpenFileDialog(&input, platform.fileRequests.back()), "dialog-open-source", 300);
        Save(*MakeFolderDialog(&input, platform.folderTitles.back(), platform.folderStarts.back()),
            "dialog-choose-folder", 300);
        QDir::setCurrent(saved);
        input.OnDownloadSample();
        SaveMessages(platform, "message-sample-missing");
        fs::copy_file(demo.string() + ".zip", work / "demo.zip", error);
        input.OnDownloadSample();
        if (!platform.saveRequests.empty())
            Save(*MakeSaveFileDialog(&input, platform.saveRequests.back()), "dialog-save-sample", 300);
        SaveMessages(platform, "message-sample");
    }
    QString code;
    {
        CTolvaneCheck check;
        FillCheck(check, goodSource, work);
        Save(check, "check-passed");
        check.OnEncrypt();
        SaveMessages(platform, "message-encrypted");
        Save(check, "check-encrypted");
        // The printed form, as a PDF that scripts/screenshots turns into a picture.
        const fs::path form = fs::path(check.State().m_outPath).replace_extension(".txt");
        if (const auto text = ReadFileBytes(form.string())) {
            const QByteArray pdf = FormPdfBytes(*text);
            std::ofstream(g_output / "application-form.pdf", std::ios::binary)
                .write(pdf.constData(), static_cast<std::streamsize>(pdf.size()));

            // What "打印申请单" opens: the print preview of the same page.
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageSize(QPageSize(QPageSize::A4));
            QPrintPreviewDialog preview(&printer);
            preview.setWindowTitle(QStringLiteral("柜台代发业务申请单"));
            const FormLayout layout = LayOutForm(*text);
            QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                [&layout](QPrinter* target) { PaintForm(*target, layout); });
            preview.resize(720, 900);
            Save(preview, "print-preview", 300);
        }

        // Last month as this month with a salary moved, a name respelt, a raise and a leaver.
        PayrollRecords last = SourceRecords(check.State());
        if (last.size() >= 4) {
            last[0].account = "6288310000999999";
            last[1].name = GBK("王晓");
            last[2].cents = last[2].cents / 2;
            last[2].amount = FormatYuan(last[2].cents);
            last.push_back({0, "6222020200778899", GBK("陈静"), "4100.00", 410000});
        }
        CCompareDialog compare;
        compare.SetComparison(ComparePayrolls(last, SourceRecords(check.State())), kDefaultChangePercent,
            (work / "I00001234ZIRA250520240930.DAT").string());
        Save(compare, "compare");
        // The code ends the success message, "加密成功！\r\n验证码为：" + code.
        if (!platform.messages.empty())
            code = QString::fromStdString(GbkToUtf8(platform.messages.back().text)).right(5);
    }
    {
        CTolvaneCheck check;
        FillCheck(check, badSource, work);
        SaveMessages(platform, "message-check-failed");
        Save(check, "check-failed");
        // A message line chosen: its record is selected, and its messages shown under the table.
        check.show();
        check.SelectRecord(1);
        Save(check, "check-failed-record");
        check.show();
        check.ShowFilter(RecordFilter::Errors);
        Save(check, "check-failed-errors");
    }
    {
        // The error list's save dialog, as the desktop's own file dialog draws it.
        QFileDialog dialog(nullptr, QStringLiteral("导出错误清单"), QString::fromStdString(work.string()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(
            {QStringLiteral("Excel工作簿 (*.xlsx)"), QStringLiteral("CSV文件（UTF-8） (*.csv)")});
        dialog.selectFile(QStringLiteral("错误清单.xlsx"));
        dialog.resize(720, 420);
        Save(dialog, "check-export-dialog");
    }
    {
        // The file passes every rule, but not the figures the payroll system gave.
        CTolvaneCheck check;
        check.m_expected = ControlTotals {3, 1000000};
        FillCheck(check, goodSource, work);
        Save(check, "check-control-totals");
    }
    {
        // A UTF-8 source, as many payroll systems write it, with a name GBK cannot hold.
        const std::string utf8Source = (work / "utf8.txt").string();
        std::ofstream(utf8Source, std::ios::binary) << "\xEF\xBB\xBF"
                                                       "6288310000102345~|张伟~|5230.00\r\n"
                                                       "6288310000102346~|李\xF0\xA0\x80\x80~|3980.00\r\n";
        CTolvaneCheck check;
        FillCheck(check, utf8Source, work);
        Save(check, "check-utf8-outside-gbk");
    }
    {
        // A workbook that is none: told before the screen opens.
        const std::string broken = (work / "broken.xlsx").string();
        std::ofstream(broken, std::ios::binary) << "not a workbook";
        CTolvaneCheck check;
        FillCheck(check, broken, work);
        SaveMessages(platform, "message-workbook-unreadable");
    }
    {
        // A sheet name the workbook lacks: the box names the sheets it has.
        const ExcelSetting kept = values.g_excelSetting;
        values.g_excelSetting.m_sheetName = GBK("工资");
        CTolvaneCheck check;
        FillCheck(check, (demo / "payroll.xlsx").string(), work);
        SaveMessages(platform, "message-sheet-missing");
        values.g_excelSetting = kept;
    }
    {
        // An output folder that has gone away since it was chosen.
        CTolvaneCheck check;
        FillCheck(check, goodSource, work / "gone");
        check.show();
        check.OnEncrypt();
        check.hide();
        SaveMessages(platform, "message-write-failed");
    }
    {
        CExcelSetting settings(values.g_excelSetting);
        Save(settings, "excel-setting");
        settings.findChild<QLineEdit*>(QStringLiteral("amountColEdit"))->setText(QStringLiteral("0"));
        settings.show();
        settings.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        SaveMessages(platform, "message-excel-setting");
    }
    {
        CFileVerify verify;
        platform.nextFiles = {(work / "I00001234ZIRA250620240930.DAT").string()};
        verify.show();
        verify.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->setText(QStringLiteral("123468789"));
        verify.findChild<QLineEdit*>(QStringLiteral("verifyCodeEdit"))->setText(code);
        verify.OnOpenFile();
        Save(verify, "verify");
        verify.show();
        verify.OnVerify();
        SaveMessages(platform, "message-verified");
        verify.findChild<QLineEdit*>(QStringLiteral("verifyCodeEdit"))->setText(QStringLiteral("99999"));
        verify.OnVerify();
        SaveMessages(platform, "message-not-verified");
    }
    if (auto payroll = ReadEncryptedFile(
            (work / "I00001234ZIRA250620240930.DAT").string(), "123468789", code.toStdString())) {
        CRecordsDialog contents;
        CFileVerify::FillContents(contents, std::move(*payroll));
        Save(contents, "verify-contents");
    }
    {
        // The same source again: the ledger asks before anything is written.
        CTolvaneCheck check;
        FillCheck(check, goodSource, work);
        check.show();
        check.OnEncrypt();
        check.hide();
        if (!platform.questions.empty()) {
            const ScriptedPlatform::Message& asked = platform.questions.back();
            Save(*MakeQuestionBox(nullptr, asked.text, asked.caption), "question-repeat");
        }
        CHistoryDlg history;
        Save(history, "history");
    }
    fs::remove_all(work, error);
    return g_failed ? 1 : 0;
}
