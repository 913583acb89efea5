#pragma once

#include <QDir>
#include <QString>

#include "text/GbkConvert.h"
#include "text/Text.h"

namespace tolvane {

// Texts live as GBK in the program and cross into Qt here.
inline QString ToQString(const Text& gbk)
{
    return QString::fromStdString(GbkToUtf8(gbk));
}

// For message boxes and multi-line fields: "\r\n" becomes one line break,
// and a lone "\r" (which Qt would draw as a box) becomes one too.
inline QString ToDisplayText(const Text& gbk)
{
    QString text = ToQString(gbk);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

inline Text FromQString(const QString& text)
{
    return Utf8ToGbk(text.toStdString());
}

// Paths stay in the platform's encoding (UTF-8).
inline QString PathToQString(const std::string& path)
{
    return QString::fromStdString(path);
}

inline std::string PathFromQString(const QString& path)
{
    return path.toStdString();
}

// A path as the clerk reads it, with the system's separators (C:\pay\a.txt
// on Windows). Stored paths keep '/'; never read a shown path back.
inline QString ShownPath(const std::string& path)
{
    return QDir::toNativeSeparators(PathToQString(path));
}

}  // namespace tolvane
