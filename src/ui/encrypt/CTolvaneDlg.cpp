#include "ui/encrypt/CTolvaneDlg.h"

#include <filesystem>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "app/UnitName.h"
#include "file/FileIo.h"
#include "output/OutputFileName.h"
#include "output/OutputProblem.h"
#include "payroll/ControlTotals.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"
#include "text/TextUtils.h"
#include "ui/encrypt/CExcelSetting.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/platform/DroppedFile.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/platform/RunHidden.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/RememberedFolders.h"
#include "ui_CTolvaneDlg.h"

namespace tolvane {

namespace {

// Rewriting a field with its own text would move the cursor of a user who is
// typing in the middle of it, so only changed texts are written.
void ShowInField(QLineEdit& field, const QString& text)
{
    if (field.text() != text)
        field.setText(text);
}

bool IsWorkbookExtension(const std::string& path)
{
    // The extension is taken on the GBK form of the path, the way the loader
    // takes it, so both agree on which files are workbooks.
    const Text extension = SplitFileName(Utf8ToGbk(path)).extension;
    return extension == "xls" || extension == "xlsx";
}

}  // namespace

CTolvaneDlg::CTolvaneDlg(QWidget* parent)
    : QDialog(parent), m_unitName(ApplicationValues().g_unitName), m_ui(std::make_unique<Ui::CTolvaneDlg>())
{
    m_ui->setupUi(this);
    m_runButton = m_ui->runButton;
    m_runButton->setEnabled(false);
    setAcceptDrops(true);
    // The expected figures take only what they can hold as they are typed:
    // a count of digits, a total of yuan ("," allowed between thousands) with
    // one point and two decimals. A pasted text is still checked at "执行验证".
    m_ui->expectCountEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), this));
    m_ui->expectTotalEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,]{0,24}(\\.[0-9]{0,2})?")), this));
    // The tab order follows the layout; typing starts at the unit name.
    m_ui->unitNameEdit->setFocus();

    connect(m_runButton, &QPushButton::clicked, this, &CTolvaneDlg::OnRunCheck);
    connect(m_ui->openButton, &QPushButton::clicked, this, &CTolvaneDlg::OnOpenSource);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &CTolvaneDlg::OnChooseFolder);
    connect(m_ui->resetButton, &QPushButton::clicked, this, &CTolvaneDlg::OnReset);
    connect(m_ui->sampleButton, &QPushButton::clicked, this, &CTolvaneDlg::OnDownloadSample);
    // Only the user's edits run the handlers; the fields this screen fills
    // itself must not re-enter them.
    connect(m_ui->unitNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Taken only from the user's edits: a stored name is kept byte for
        // byte until the user changes it, even where Qt cannot show it.
        m_unitName = FromQString(text);
        m_nameTyped = true;
        OnUnitNameChange();
    });
    connect(m_ui->outNameEdit, &QLineEdit::textEdited, this, &CTolvaneDlg::OnFileNameChange);
}

CTolvaneDlg::~CTolvaneDlg() = default;

void CTolvaneDlg::showEvent(QShowEvent* event)
{
    // The opener sets the members between construction and exec(); the
    // fields take them at the first showing and stay in step afterwards.
    if (!m_fieldsFilled) {
        m_fieldsFilled = true;
        ShowMembers();
    }
    QDialog::showEvent(event);
}

void CTolvaneDlg::ShowMembers()
{
    ShowInField(*m_ui->unitNumberEdit, ToQString(m_unitNumber));
    ShowInField(*m_ui->unitNameEdit, ToQString(m_unitName));
    ShowInField(*m_ui->srcPathEdit, ShownPath(m_srcPath));
    ShowInField(*m_ui->outPathEdit, ShownPath(m_outPath));
    ShowInField(*m_ui->outNameEdit, PathToQString(m_outName));
}

void CTolvaneDlg::OnRunCheck()
{
    // A typed character GBK cannot hold would be confirmed and printed as "?".
    if (m_nameTyped) {
        if (const Text problem = UnitNameProblem(m_ui->unitNameEdit->text().toStdString());
            !problem.empty()) {
            CurrentPlatform().ShowMessage(this, problem, GBK("提示"));
            m_ui->unitNameEdit->setFocus();
            return;
        }
    }
    // The name is confirmed by every press, even one that goes no further.
    ApplicationValues().g_unitName = m_unitName;
    // The expected figures are checked before anything else happens, so a
    // typing slip costs no reading of the source.
    bool countValid = true, totalValid = true;
    const ControlTotals expected {ParseExpectedCount(FromQString(m_ui->expectCountEdit->text()), countValid),
        ParseExpectedCents(FromQString(m_ui->expectTotalEdit->text()), totalValid)};
    if (!countValid || !totalValid) {
        CurrentPlatform().ShowMessage(this,
            countValid ? GBK("预期总金额应为金额（元，最多两位小数），或不填。")
                       : GBK("预期总笔数应为数字，或不填。"),
            GBK("提示"));
        (countValid ? m_ui->expectTotalEdit : m_ui->expectCountEdit)->setFocus();
        return;
    }
    // A name the writers keep for themselves would be taken by the next write.
    if (const Text refused = RefusedOutputText(GBK("加密文件"), m_outPath, {}, GBK("加密后数据文件名"));
        !refused.empty()) {
        CurrentPlatform().ShowMessage(this, refused, GBK("提示"));
        m_ui->outNameEdit->setFocus();
        return;
    }

    auto check = std::make_unique<CTolvaneCheck>(this);
    check->m_expected = expected;
    check->State().m_unitNo = m_unitNumber;
    check->State().m_srcPath = m_srcPath;
    check->State().m_outPath = m_outPath;
    check->State().m_outDir = m_outDir;
    check->State().m_outName = m_outName;
    // Read over this screen, which stays as it is when the clerk cancels.
    if (!check->LoadWithProgress(this))
        return;
    RunHidden(*this, *check);
    check.reset();
}

void CTolvaneDlg::OnOpenSource()
{
    Platform& platform = CurrentPlatform();
    const Platform::OpenFileRequest request {
        GBK("txt与xls文件|*.txt;*.xls;*xlsx|txt文件|*.txt|excel文件|*.xls;*.xlsx|"),
        LastFolder(FolderKind::Source),
    };
    TakeSource(platform.OpenFile(this, request));
}

void CTolvaneDlg::TakeSource(const std::optional<std::string>& chosen)
{
    if (chosen)
        RememberFolderOf(FolderKind::Source, *chosen);
    if (chosen && IsWorkbookExtension(*chosen)) {
        // Shown over this screen, which stays visible; its outcome lives in
        // the setting itself.
        CExcelSetting settings(ApplicationValues().g_excelSetting, this);
        settings.OfferSheets(WorkbookSheetNames(*chosen, WorkbookReaders::Installed()));
        settings.exec();
    }
    // Cancelling forgets a source chosen before. The expected figures
    // belonged to the source before, so they go with it.
    m_srcPath = chosen.value_or(std::string());
    ClearExpectedFigures();
    ShowMembers();
}

void CTolvaneDlg::OnChooseFolder()
{
    const std::optional<std::string> folder =
        CurrentPlatform().ChooseFolder(this, GBK("请选择需要打包的目录："), LastFolder(FolderKind::Output));
    // An empty answer names no folder; taken as is it would put the file in
    // the root folder.
    if (folder && !folder->empty()) {
        RememberFolder(FolderKind::Output, *folder);
        m_outDir = *folder + "/";
        m_outName = OutputFileName(m_unitNumber, CurrentPlatform().Now());
        m_outPath = m_outDir + m_outName;
    }
    OnUnitNameChange();
    ShowMembers();
}

void CTolvaneDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void CTolvaneDlg::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> file = DroppedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    TakeSource(file);
}

void CTolvaneDlg::OnUnitNameChange()
{
    const bool sourceReadable = CanOpenForReading(m_srcPath);
    m_runButton->setEnabled(sourceReadable || !m_unitName.empty() || !m_outPath.empty());
}

void CTolvaneDlg::OnFileNameChange()
{
    m_outName = PathFromQString(m_ui->outNameEdit->text());
    m_outPath = m_outDir + m_outName;
    ShowMembers();
}

void CTolvaneDlg::OnReset()
{
    m_srcPath.clear();
    m_outPath.clear();
    ClearExpectedFigures();
    ShowMembers();
}

void CTolvaneDlg::ClearExpectedFigures()
{
    m_ui->expectCountEdit->clear();
    m_ui->expectTotalEdit->clear();
}

void CTolvaneDlg::OnDownloadSample()
{
    // A desktop without an archive tool would hand a zip file to whatever
    // it finds, so the archive is saved where the clerk chooses and that
    // folder is opened instead.
    Platform& platform = CurrentPlatform();
    const Result<std::string> sample = ReadFileBytes(ApplicationValues().g_workDir + "/demo.zip");
    if (!sample) {
        platform.ShowMessage(this, GBK("未找到代发文件样例（demo.zip），请重新安装本软件。"), GBK("提示"));
        return;
    }
    const std::string home = QDir::homePath().toStdString();
    const std::optional<std::string> target = platform.SaveFile(
        this, {GBK("保存代发文件样例及说明文档"), home + "/demo.zip", GBK("zip压缩文件|*.zip|")});
    if (!target)
        return;
    if (const Result<void> written = WriteFileAtomically(*target, *sample); !written) {
        platform.ShowMessage(this,
            GBK("代发文件样例保存失败：") + Utf8ToGbk(*target) + "\r\n" +
                Utf8ToGbk(written.error().Describe()),
            GBK("提示"));
        return;
    }
    // Without a file manager the clerk still learns where the archive went.
    if (!platform.OpenWithDesktop(std::filesystem::path(*target).parent_path().string()))
        platform.ShowPathMessage(
            this, GBK("代发文件样例已保存，未能打开所在文件夹，请自行打开："), *target, GBK("提示"));
}

}  // namespace tolvane
