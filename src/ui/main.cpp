#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "ui/picture/ProgramResources.h"
#include "ui/platform/AsyncTask.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/platform/GeometryReport.h"
#include "ui/shell/CTolvaneApp.h"

int main(int argc, char* argv[])
{
    // Fontconfig reads its configuration files and font caches on first use,
    // several milliseconds the entry screen would wait for. They are read
    // while Qt connects to the display, and ready before a widget asks for a
    // font. Fontconfig's set-up is safe from any thread.
    QFuture<void> fontSetup = tolvane::AsyncTask::Run([] { (void)FcInit(); });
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
