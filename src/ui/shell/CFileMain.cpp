#include "ui/shell/CFileMain.h"

#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/history/CHistoryDlg.h"
#include "ui/platform/RunHidden.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/verify/CFileVerify.h"
#include "ui_CFileMain.h"

namespace tolvane {

CFileMain::CFileMain(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CFileMain>())
{
    m_ui->setupUi(this);
    connect(m_ui->encryptButton, &QPushButton::clicked, this, &CFileMain::OnOpenEncrypt);
    connect(m_ui->verifyButton, &QPushButton::clicked, this, &CFileMain::OnOpenVerify);
    connect(m_ui->historyButton, &QPushButton::clicked, this, &CFileMain::OnOpenHistory);
    connect(m_ui->aboutButton, &QPushButton::clicked, this, &CFileMain::OnAbout);
}

CFileMain::~CFileMain() = default;

void CFileMain::showEvent(QShowEvent* event)
{
    // The flag is set after construction, so it is read when the menu first
    // appears, not again when it comes back from a function.
    if (!m_opened) {
        m_opened = true;
        m_ui->encryptButton->setEnabled(m_encryptEnabled);
    }
    QDialog::showEvent(event);
}

void CFileMain::OnOpenEncrypt()
{
    CTolvaneDlg input(this);
    input.m_unitNumber = m_unitNumber;
    RunHidden(*this, input);
}

void CFileMain::OnAbout()
{
    // Over the menu, which stays visible, as the entry screen shows it.
    CAboutDlg about(this);
    about.exec();
}

void CFileMain::OnOpenVerify()
{
    // Opened empty; the file just written is a button press away on the screen.
    CFileVerify verify(this);
    RunHidden(*this, verify);
}

void CFileMain::OnOpenHistory()
{
    CHistoryDlg history(this);
    RunHidden(*this, history);
}

}  // namespace tolvane
