#include "ui/shell/CNotify.h"

#include "app/AppSettings.h"
#include "app/UnitNumber.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui_CNotify.h"

namespace tolvane {

CNotify::CNotify(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CNotify>())
{
    m_ui->setupUi(this);
    m_ui->noticeLabel->setText(ToDisplayText(NoticeText()));
    connect(m_ui->downloadButton, &QPushButton::clicked, this, &CNotify::OnDownload);
    connect(m_ui->backButton, &QPushButton::clicked, this, &QDialog::accept);
}

CNotify::~CNotify() = default;

void CNotify::OnDownload()
{
    CurrentPlatform().OpenWithDesktop(DownloadPageUrl());
}

}  // namespace tolvane
