#include "ui/shell/CAboutDlg.h"

#include <QIcon>

#include "ui/picture/ProgramResources.h"
#include "ui_CAboutDlg.h"

namespace tolvane {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
    const QIcon icon(ProgramResourcePath(kProgramIconResource, "icon"));
    m_ui->iconLabel->setPixmap(icon.pixmap(40, 40));
    m_ui->nameLabel->setText(QStringLiteral("Tolvane 代发工资数据加密软件"));
    m_ui->versionLabel->setText(QStringLiteral("版本 %1").arg(QStringLiteral(TOLVANE_VERSION)));
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace tolvane
