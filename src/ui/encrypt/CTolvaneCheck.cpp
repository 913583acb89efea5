#include "ui/encrypt/CTolvaneCheck.h"

#include <QPushButton>
#include <QScrollBar>

#include "output/EncryptPayroll.h"
#include "payroll/RunValidation.h"
#include "text/GbkLiteral.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/shell/AppValues.h"
#include "ui_CTolvaneCheck.h"

namespace tolvane {

CTolvaneCheck::CTolvaneCheck(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTolvaneCheck>())
{
    m_ui->setupUi(this);
    connect(m_ui->encryptButton, &QPushButton::clicked, this, &CTolvaneCheck::OnEncrypt);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CTolvaneCheck::~CTolvaneCheck() = default;

Text CTolvaneCheck::RunValidation()
{
    const AppValues& app = ApplicationValues();
    Text message = tolvane::RunValidation(m_state, app.excelSetting, app.ownBankPrefixes);
    if (!message.empty())
        CurrentPlatform().ShowMessage(this, message, GBK("提示"));
    return message;
}

void CTolvaneCheck::showEvent(QShowEvent* event)
{
    ShowMembers();
    m_ui->encryptButton->setEnabled(m_state.passed);
    QDialog::showEvent(event);
}

void CTolvaneCheck::ShowMembers()
{
    m_ui->unitNoEdit->setText(ToQString(m_state.unitNo));
    m_ui->totalEdit->setText(ToQString(m_state.totalText));
    m_ui->recordCountEdit->setText(QString::number(m_state.recordCount));
    m_ui->messageEdit->setPlainText(ToDisplayText(m_state.messageText));
}

void CTolvaneCheck::OnEncrypt()
{
    // The button is disabled for a failed check and after one encryption;
    // the guard keeps a stray activation from writing anything.
    if (!m_state.passed || !m_ui->encryptButton->isEnabled())
        return;

    Platform& platform = CurrentPlatform();
    const EncryptOutcome outcome = EncryptPayroll(m_state, ApplicationValues().unitName, platform.Now());
    if (!outcome.written) {
        // Nothing is on disk, so there is no code to hand to the bank; the
        // user may free the folder and press "执行加密" again.
        platform.ShowMessage(this, outcome.error, GBK("提示"));
        return;
    }

    platform.ShowMessage(this, GBK("加密成功！\r\n验证码为：") + outcome.code, GBK("提示"));
    m_state.messageText += GBK("\r\n验证码为：") + outcome.code;
    m_ui->cancelButton->setText(QStringLiteral("返回"));
    m_ui->encryptButton->setEnabled(false);
    ShowMembers();
    // The code is the last line; bring it into view.
    QScrollBar* scroll = m_ui->messageEdit->verticalScrollBar();
    scroll->setValue(scroll->maximum());

    if (!outcome.formWritten)
        platform.ShowMessage(this, outcome.error, GBK("提示"));
}

}  // namespace tolvane
