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
