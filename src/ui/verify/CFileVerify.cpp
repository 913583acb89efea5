#include "ui/verify/CFileVerify.h"

#include "text/GbkLiteral.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui_CFileVerify.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane {

CFileVerify::CFileVerify(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CFileVerify>())
{
    m_ui->setupUi(this);
    connect(m_ui->openButton, &QPushButton::clicked, this, &CFileVerify::OnOpenFile);
    connect(m_ui->verifyButton, &QPushButton::clicked, this, &CFileVerify::OnVerify);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CFileVerify::~CFileVerify() = default;

void CFileVerify::TakeFields()
{
    m_unitNumber = FromQString(m_ui->unitNumberEdit->text());
    m_verifyCode = FromQString(m_ui->verifyCodeEdit->text());
    // The path field is read-only: m_filePath already holds what it shows, in
    // the platform's encoding, which a round trip through GBK could damage.
}

void CFileVerify::OnOpenFile()
{
    TakeFields();
    const auto chosen = CurrentPlatform().OpenFile(this, {GBK("文件|*.DAT|"), std::string()});
    m_filePath = chosen.value_or(std::string());
    m_ui->verifyButton->setEnabled(chosen.has_value());
    // The typed fields already show what the members hold; only the path is new.
    m_ui->filePathEdit->setText(PathToQString(m_filePath));
}

void CFileVerify::OnVerify()
{
    TakeFields();
    const bool verified = VerifyEncryptedFile(m_filePath, m_unitNumber, m_verifyCode);
    CurrentPlatform().ShowMessage(this, verified ? GBK("验证成功") : GBK("验证失败"), GBK("提示"));
}

}  // namespace tolvane
