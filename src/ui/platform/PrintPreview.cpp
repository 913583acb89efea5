#include "ui/platform/PrintPreview.h"

#include <QLibrary>

namespace tolvane {

PreviewPrintFunction* LoadPreviewPrint(const QString& programFolder)
{
    // Both names come from the build: the module's file name and the
    // installed module folder relative to the installed program's.
    const QString name = QStringLiteral(TOLVANE_PRINT_MODULE);
    const QString paths[] = {programFolder + QLatin1Char('/') + name,
        programFolder + QStringLiteral("/" TOLVANE_INSTALLED_MODULE_FOLDER "/") + name};
    for (const QString& path : paths) {
        // The module stays loaded for the rest of the run.
        QLibrary module(path);
        if (auto* preview = reinterpret_cast<PreviewPrintFunction*>(module.resolve(kPreviewPrintSymbol)))
            return preview;
    }
    return nullptr;
}

}  // namespace tolvane
