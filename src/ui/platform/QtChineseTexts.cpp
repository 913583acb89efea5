#include "ui/platform/QtChineseTexts.h"

#include <cstring>

namespace tolvane {

namespace {

struct Entry {
    const char* context;
    const char* source;
    const char* chinese;  // UTF-8
};

const Entry kTexts[] = {
    {"QPlatformTheme", "OK", "确定"},
    {"QPlatformTheme", "Cancel", "取消"},
    // The file dialog, in the words of Windows' own.
    {"QFileSystemModel", "Size", "大小"},
    {"QAbstractFileIconProvider", "Folder", "文件夹"},
    {"QAbstractFileIconProvider", "Drive", "驱动器"},
    {"QAbstractFileIconProvider", "File", "文件"},
};

}  // namespace

QString QtChineseTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr)
        return {};
    for (const Entry& entry : kTexts) {
        if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, sourceText) == 0)
            return QString::fromUtf8(entry.chinese);
    }
    return {};
}

}  // namespace tolvane
