#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include "ui/picture/ProgramResources.h"
#include "ui/platform/DesktopSetup.h"
#include "ui/shell/CTolvaneApp.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    tolvane::PrepareDesktop(application);
    // Message boxes without a caption of their own show the program's name,
    // which is the name of its executable.
    QApplication::setApplicationName(QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    // Reading the icon loads Qt's image readers: left until the entry screen is up.
    QTimer::singleShot(0, [] {
        QApplication::setWindowIcon(QIcon(tolvane::ProgramResourcePath(tolvane::kProgramIconResource, "icon")));
    });

    // The run is the entry screen's own modal loop; the program ends with it.
    tolvane::CTolvaneApp app;
    app.InitInstance();
    return 0;
}
