#include "ui/platform/DroppedFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "ui/platform/QtText.h"

namespace tolvane {

std::optional<std::string> DroppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return std::nullopt;
    const QUrl url = mime->urls().front();
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return PathFromQString(path);
}

}  // namespace tolvane
