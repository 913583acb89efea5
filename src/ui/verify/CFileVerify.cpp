#include "ui/verify/CFileVerify.h"

#include <filesystem>

#include <QDragEnterEvent>
#include <QDropEvent>

#include "payroll/ShownFigures.h"
#include "text/GbkLiteral.h"
#include "ui/platform/DroppedFile.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/records/CRecordsDialog.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/RememberedFolders.h"
#include "ui_CFileVerify.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane {

CFileVerify::CFileVerify(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CFileVerify>())
{
    m_ui->setupUi(this);
    setAcceptDrops(true);
    connect(m_ui->openButton, &QPushButton::clicked, this, &CFileVerify::OnOpenFile);
    connect(m_ui->lastWrittenButton, &QPushButton::clicked, this, &CFileVerify::OnUseLastWritten);
    connect(m_ui->verifyButton, &QPushButton::clicked, this, &CFileVerify::OnVerify);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->contentsButton, &QPushButton::clicked, this, &CFileVerify::OnShowContents);
    // The contents belong to the values that verified; a change takes them away.
    for (QLineEdit* edit : {m_ui->unitNumberEdit, m_ui->verifyCodeEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { m_ui->contentsButton->setEnabled(false); });
}

CFileVerify::~CFileVerify() = default;

void CFileVerify::showEvent(QShowEvent* event)
{
    // The screen opens empty, with "验证" waiting for a file; the file this
    // run wrote is offered by a button of its own, never taken unasked.
    if (!m_opened) {
        m_opened = true;
        m_ui->lastWrittenButton->setVisible(!ApplicationValues().g_lastWrittenFile.empty());
        m_ui->unitNumberEdit->setFocus();
    }
    QDialog::showEvent(event);
}

void CFileVerify::TakeFields()
{
    m_unitNumber = FromQString(m_ui->unitNumberEdit->text());
    m_verifyCode = FromQString(m_ui->verifyCodeEdit->text());
    // The path field is read-only: m_filePath already holds what it shows, in
    // the platform's encoding, which a round trip through GBK could damage.
}

void CFileVerify::Prefill(const Text& unitNumber, const Text& verifyCode, const std::string& filePath)
{
    m_ui->unitNumberEdit->setText(ToQString(unitNumber));
    m_ui->verifyCodeEdit->setText(ToQString(verifyCode));
    TakeFields();
    TakeFile(filePath);
}

void CFileVerify::OnOpenFile()
{
    TakeFields();
    // The dialog starts where the last encrypted file of this run was
    // written, else where the last one was chosen.
    const std::string& last = ApplicationValues().g_lastWrittenFile;
    const std::string folder =
        last.empty() ? LastFolder(FolderKind::Encrypted) : std::filesystem::path(last).parent_path().string();
    const auto chosen = CurrentPlatform().OpenFile(this, {GBK("文件|*.DAT|"), folder});
    TakeFile(chosen.value_or(std::string()));
}

void CFileVerify::OnUseLastWritten()
{
    const std::string& last = ApplicationValues().g_lastWrittenFile;
    if (last.empty())
        return;
    TakeFields();
    TakeFile(last);
}

void CFileVerify::TakeFile(const std::string& path)
{
    if (!path.empty())
        RememberFolderOf(FolderKind::Encrypted, path);
    m_filePath = path;
    m_ui->verifyButton->setEnabled(!path.empty());
    m_ui->contentsButton->setEnabled(false);
    // The typed fields already show what the members hold; only the path is new.
    m_ui->filePathEdit->setText(ShownPath(m_filePath));
}

namespace {

// Only encrypted files are taken from a drag, as the open dialog offers only them.
std::optional<std::string> DroppedEncryptedFile(const QMimeData* mime)
{
    std::optional<std::string> file = DroppedFile(mime);
    if (file && !QString::fromStdString(*file).endsWith(QStringLiteral(".DAT"), Qt::CaseInsensitive))
        return std::nullopt;
    return file;
}

}  // namespace

void CFileVerify::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedEncryptedFile(event->mimeData()))
        event->acceptProposedAction();
}

void CFileVerify::dropEvent(QDropEvent* event)
{
    const std::optional<std::string> file = DroppedEncryptedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    TakeFields();
    TakeFile(*file);
}

namespace {

// "验证失败", unless no file can verify here at all.
Text FailureText()
{
    const Text unavailable = VerificationUnavailableText();
    return unavailable.empty() ? GBK("验证失败") : unavailable;
}

}  // namespace

void CFileVerify::OnVerify()
{
    TakeFields();
    const bool verified = VerifyEncryptedFile(m_filePath, m_unitNumber, m_verifyCode);
    m_ui->contentsButton->setEnabled(verified);
    CurrentPlatform().ShowMessage(this, verified ? GBK("验证成功") : FailureText(), GBK("提示"));
}

void CFileVerify::OnShowContents()
{
    TakeFields();
    // Read again: the file may have changed since it verified.
    if (!ShowContents(this, m_filePath, m_unitNumber, m_verifyCode))
        m_ui->contentsButton->setEnabled(false);
}

bool CFileVerify::ShowContents(
    QWidget* owner, const std::string& filePath, const Text& unitNumber, const Text& verifyCode)
{
    // Nothing of a file that does not verify is ever shown.
    auto payroll = ReadEncryptedFile(filePath, unitNumber, verifyCode);
    if (!payroll) {
        CurrentPlatform().ShowMessage(owner, FailureText(), GBK("提示"));
        return false;
    }
    CRecordsDialog dialog(owner);
    FillContents(dialog, std::move(*payroll));
    dialog.exec();
    return true;
}

void CFileVerify::FillContents(CRecordsDialog& dialog, EncryptedPayroll payroll)
{
    const PayrollHeader& header = payroll.header;
    dialog.SetSummary({
        {GBK("代发业务单位编号："), header.unitNumber},
        {GBK("总笔数："), std::to_string(header.recordCount)},
        {GBK("总金额："), GroupedYuan(header.totalCents)},
        {GBK("加密日期："), ShownDate(header.date)},
        {GBK("加密文件验证码："), header.code},
    });
    dialog.SetRecords(std::move(payroll.records));
}

}  // namespace tolvane
