#include "ui/platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include "ui/platform/AsyncTask.h"

namespace tolvane {

QFuture<void> StartFontSetup()
{
    // Fontconfig reads its configuration files and font caches on first use,
    // several milliseconds the entry screen would wait for. They are read
    // while Qt connects to the display, and ready before a widget asks for a
    // font. Fontconfig's set-up is safe from any thread.
    return AsyncTask::Run([] { (void)FcInit(); });
}

QString InterfaceFontFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

}  // namespace tolvane
