#include "ui/shell/CTolvaneLogin.h"

#include <algorithm>

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/UnitNumber.h"
#include "ui/picture/CPictureEx.h"
#include "ui/picture/ProgramResources.h"
#include "ui/platform/Platform.h"
#include "ui/platform/QtText.h"
#include "ui/platform/RunHidden.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui_CTolvaneLogin.h"

namespace tolvane {

namespace {

// The banner shows the picture at 420 by 420 inside its area.
constexpr PictureRect kBannerRect {40, 5, 460, 425};
// The least side of the banner on a small screen.
constexpr int kSmallestBanner = 160;

}  // namespace

CTolvaneLogin::CTolvaneLogin(QWidget* parent)
    : QDialog(parent), m_unitNumber(ApplicationValues().g_unitNumber),
      m_ui(std::make_unique<Ui::CTolvaneLogin>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    FitBannerTo(RoomForWindow(*this).height());

    m_ui->unitNumberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ui->unitNumberEdit));
    m_ui->unitNumberEdit->setText(ToQString(m_unitNumber));

    // Qt windows have no system menu to extend; the About entry lives in the
    // screen's context menu instead.
    m_aboutAction = new QAction(QStringLiteral("关于 Tolvane(&A)..."), this);
    addAction(m_aboutAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_aboutAction, &QAction::triggered, this, &CTolvaneLogin::OnAbout);

    connect(m_ui->okButton, &QPushButton::clicked, this, &CTolvaneLogin::OnOK);
    connect(m_ui->quitButton, &QPushButton::clicked, this, &QDialog::reject);
    // The banner's frames and the icon are decoded once the banner first
    // paints, so the window shows without waiting for them.
    m_ui->banner->installEventFilter(this);
}

CTolvaneLogin::~CTolvaneLogin() = default;

CPictureEx& CTolvaneLogin::Banner() const
{
    return *m_ui->banner;
}

// On a small screen (a laptop at 150 %) the banner gives up height, so the
// screen with "确定" and "退出" fits above the taskbar. The picture is drawn
// scaled down to the banner.
void CTolvaneLogin::FitBannerTo(int roomHeight)
{
    if (roomHeight <= 0)
        return;
    CPictureEx& banner = *m_ui->banner;
    const int others = layout()->totalSizeHint().height() - banner.minimumHeight();
    const int side = std::clamp(roomHeight - others, kSmallestBanner, static_cast<int>(kBannerRect.Width()));
    banner.setFixedSize(side, side);
}

void CTolvaneLogin::ShowBanner()
{
    setWindowIcon(QIcon(ProgramResourcePath(kProgramIconResource, "icon")));
    CPictureEx& banner = *m_ui->banner;
    banner.m_paintRect = kBannerRect;
    // Without its picture the banner simply stays empty.
    if (banner.LoadFromResource(kBannerResource, "gif")) {
        banner.m_paintRect = kBannerRect;  // loading empties it
        banner.ShowPicture();
    }
}

void CTolvaneLogin::OnOK()
{
    m_unitNumber = FromQString(m_ui->unitNumberEdit->text());
    switch (RouteUnitNumber(m_unitNumber)) {
    case UnitRoute::Refused:
        CurrentPlatform().ShowMessage(this, UnitNumberErrorText(), Text());
        break;
    case UnitRoute::Menu: {
        CFileMain menu(this);
        menu.m_unitNumber = m_unitNumber;
        menu.m_encryptEnabled = true;
        RunHidden(*this, menu);
        ApplicationValues().g_unitNumber = m_unitNumber;
        break;
    }
    case UnitRoute::Notice: {
        CNotify notice(this);
        RunHidden(*this, notice);
        break;
    }
    }
}

void CTolvaneLogin::OnPlatformLink()
{
    CurrentPlatform().OpenWithDesktop(PlatformPageUrl());
}

void CTolvaneLogin::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

bool CTolvaneLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->banner && event->type() == QEvent::Paint && !m_bannerLoading) {
        m_bannerLoading = true;
        QTimer::singleShot(0, this, &CTolvaneLogin::ShowBanner);
    }
    if (watched == m_ui->banner && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_ui->banner->rect().contains(mouse->position().toPoint())) {
            OnPlatformLink();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tolvane
