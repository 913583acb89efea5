#include "ui/encrypt/CTolvaneCheck.h"

#include <QPushButton>
#include <QScrollBar>

#include "output/EncryptPayroll.h"
#include "payroll/RunValidation.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CheckDetails.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/shell/AppValues.h"
#include "ui_CTolvaneCheck.h"

namespace tolvane {

CTolvaneCheck::CTolvaneCheck(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CTolvaneCheck>())
{
    m_ui->setupUi(this);
    m_details = new CheckDetails(this);
    m_ui->mainLayout->insertWidget(1, m_details);
    AnswerEnterWithDefaultOnly(*this, *m_ui->encryptButton);
    // An enlarged window gives its room to the message area.
    m_ui->fieldsLayout->setRowStretch(2, 1);
    m_ui->mainLayout->setStretch(0, 1);
    SetTabOrder({m_ui->unitNoEdit, m_ui->totalEdit, m_ui->recordCountEdit, m_ui->messageEdit,
        m_details->findChild<QWidget*>(QStringLiteral("copyCodeButton")),
        m_details->findChild<QWidget*>(QStringLiteral("openFolderButton")), m_ui->encryptButton,
        m_ui->cancelButton});
    connect(m_ui->encryptButton, &QPushButton::clicked, this, &CTolvaneCheck::OnEncrypt);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CTolvaneCheck::~CTolvaneCheck() = default;

Text CTolvaneCheck::RunValidation()
{
    const AppValues& app = ApplicationValues();
    Text message = tolvane::RunValidation(m_state, app.g_excelSetting, app.g_ownBankPrefixes);
    if (!message.empty())
        CurrentPlatform().ShowMessage(this, message, GBK("提示"));
    return message;
}

void CTolvaneCheck::showEvent(QShowEvent* event)
{
    // Only the first showing fills the screen: coming back from a minimised
    // window must not enable "执行加密" again after the file was written.
    if (!m_shown) {
        m_shown = true;
        ShowMembers();
        m_details->ShowSource(m_state, SourceEncodingName());
        m_ui->encryptButton->setEnabled(m_state.m_passed);
    }
    QDialog::showEvent(event);
}

Text CTolvaneCheck::SourceEncodingName() const
{
    // A workbook's cells carry their own characters: there is no file encoding to name.
    if (m_state.m_sourceEncoding == SourceEncoding::Workbook)
        return Text();
    return SourceEncodingLabel(m_state.m_sourceEncoding);
}

void CTolvaneCheck::ShowMembers()
{
    m_ui->unitNoEdit->setText(ToQString(m_state.m_unitNo));
    m_ui->totalEdit->setText(ToQString(m_state.m_totalText));
    m_ui->recordCountEdit->setText(QString::number(m_state.m_recordCount));
    m_ui->messageEdit->setPlainText(ToDisplayText(m_state.m_messageText));
}

void CTolvaneCheck::OnEncrypt()
{
    // The button is disabled for a failed check and after one encryption;
    // the guard keeps a stray activation from writing anything.
    if (!m_state.m_passed || !m_ui->encryptButton->isEnabled())
        return;

    Platform& platform = CurrentPlatform();
    const EncryptOutcome outcome = EncryptPayroll(m_state, ApplicationValues().g_unitName, platform.Now());
    if (!outcome.written) {
        // Nothing is on disk, so there is no code to hand to the bank; the
        // user may free the folder and press "执行加密" again.
        platform.ShowMessage(this, outcome.error, GBK("提示"));
        return;
    }

    ApplicationValues().g_lastWrittenFile = outcome.datPath;
    platform.ShowMessage(this, GBK("加密成功！\r\n验证码为：") + outcome.code, GBK("提示"));
    m_state.m_messageText += GBK("\r\n验证码为：") + outcome.code;
    m_ui->cancelButton->setText(QStringLiteral("返回"));
    m_ui->encryptButton->setEnabled(false);
    ShowMembers();
    m_details->ShowWritten(outcome.code, outcome.datPath, outcome.formPath);
    // The code is the last line; bring it into view.
    QScrollBar* scroll = m_ui->messageEdit->verticalScrollBar();
    scroll->setValue(scroll->maximum());

    if (!outcome.formWritten)
        platform.ShowMessage(this, outcome.error, GBK("提示"));
}

}  // namespace tolvane
