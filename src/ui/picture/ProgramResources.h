#pragma once

#include <QString>

namespace tolvane {

// The numbers of the program's own resources.
inline constexpr int kProgramIconResource = 128;  // "icon": the program icon
inline constexpr int kBannerResource = 139;       // "gif": the entry screen's banner

// The Qt resource path of one of the program's own resources, named by its
// number and type as the screens know them: (139, "gif") is the entry
// screen's banner ":/gif/139", (128, "icon") the program icon ":/icon/128".
// An empty type gives an empty path.
inline QString ProgramResourcePath(int id, const char* type)
{
    if (type == nullptr || *type == '\0') {
        return {};
    }
    return QStringLiteral(":/%1/%2").arg(QString::fromLatin1(type).toLower()).arg(id);
}

}  // namespace tolvane
