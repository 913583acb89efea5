#include "ui/platform/FileFilter.h"

#include <QStringList>

#include "text/TextUtils.h"
#include "ui/platform/QtText.h"

namespace tolvane {

QString ToQtFileFilter(const Text& filter)
{
    TextList pieces;
    SplitText(filter, "|", pieces);

    QStringList entries;
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        QStringList patterns = ToQString(pieces[i + 1]).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        entries << QStringLiteral("%1 (%2)").arg(ToQString(pieces[i]), patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace tolvane
