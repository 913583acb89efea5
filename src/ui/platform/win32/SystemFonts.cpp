#include "ui/platform/SystemFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace tolvane {

QFuture<void> StartFontSetup()
{
    // Windows keeps its font list in the system: nothing to read beforehand.
    return QtFuture::makeReadyFuture();
}

QString InterfaceFontFamily()
{
    // The Chinese editions' own interface fonts, the newer first; a system
    // without either keeps the font Qt takes from it.
    const QStringList families = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")})
        if (families.contains(family, Qt::CaseInsensitive))
            return family;
    return QGuiApplication::font().family();
}

}  // namespace tolvane
