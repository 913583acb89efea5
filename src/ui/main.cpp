#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "ui/picture/ProgramResources.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/platform/GeometryReport.h"
#include "ui/platform/SystemFonts.h"
#include "ui/shell/CTolvaneApp.h"

int main(int argc, char* argv[])
{
    // The fonts are set up while Qt connects to the display.
    QFuture<void> fontSetup = tolvane::StartFontSetup();
    QApplication application(argc, argv);
    fontSetup.waitForFinished();
    tolvane::PrepareDesktop(application);
    tolvane::StartGeometryReportIfAsked(&application);
    // Reading the icon loads Qt's image readers: left until the entry screen is up.
    QTimer::singleShot(0, [] {
        QApplication::setWindowIcon(
            QIcon(tolvane::ProgramResourcePath(tolvane::kProgramIconResource, "icon")));
    });

    // The run is the entry screen's own modal loop; the program ends with it.
    tolvane::CTolvaneApp app;
    app.InitInstance();
    return 0;
}
