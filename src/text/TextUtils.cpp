#include "text/TextUtils.h"

#include <optional>

namespace tolvane {

void SplitText(std::string_view text, std::string_view delimiter, TextList& list)
{
    if (delimiter.empty()) {
        if (!text.empty())
            list.emplace_back(text);
        return;
    }
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::string_view::npos;
         found = text.find(delimiter, start)) {
        list.emplace_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    if (start < text.size())
        list.emplace_back(text.substr(start));
}

namespace {

bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

// Byte positions of the characters of a GBK text: a lead byte followed by
// another byte forms one double-byte character.
template <typename Visit> void ForEachCharStart(std::string_view text, Visit visit)
{
    for (size_t i = 0; i < text.size();) {
        visit(i);
        i += (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
}

std::optional<size_t> LastSingleByte(std::string_view text, char wanted)
{
    std::optional<size_t> last;
    ForEachCharStart(text, [&](size_t i) {
        if (text[i] == wanted)
            last = i;
    });
    return last;
}

}  // namespace

FileNameParts SplitFileName(std::string_view path)
{
    std::string_view component = path;
    auto slash = LastSingleByte(path, '/');
    if (!slash)
        slash = LastSingleByte(path, '\\');
    if (slash)
        component = path.substr(*slash + 1);

    auto dot = LastSingleByte(component, '.');
    if (!dot)
        return {Text(component), Text(component)};
    return {Text(component.substr(0, *dot)), Text(component.substr(*dot + 1))};
}

Text& TrimText(Text& text)
{
    size_t end = text.size();
    while (end > 0 && IsTrimSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    size_t begin = 0;
    while (begin < end && IsTrimSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    text.erase(end);
    text.erase(0, begin);
    return text;
}

}  // namespace tolvane
