#include "workbook/xlsx/XmlPart.h"

#include <algorithm>
#include <cstring>

#include "workbook/xlsx/XmlScanner.h"
#include "workbook/xlsx/ZipPackage.h"

namespace tolvane {

const char* FindAttribute(const char** attributes, std::string_view name)
{
    // Called for every cell: compares in place rather than measuring each name.
    for (const char** at = attributes; at[0]; at += 2) {
        const char* local = at[0];
        for (const char* c = local; *c; ++c) {
            if (*c == ':')
                local = c + 1;
        }
        if (std::strncmp(local, name.data(), name.size()) == 0 && local[name.size()] == '\0')
            return at[1];
    }
    return nullptr;
}

namespace {

// `read` hands the chunks of the part to its sink.
template <typename Read> WorkbookStatus ParseChunks(XmlHandler& handler, Read read, EmptyPart empty)
{
    XmlScanner scanner(handler);
    uint64_t fed = 0;
    const WorkbookStatus status = read([&](std::string_view chunk) {
        fed += chunk.size();
        return scanner.Feed(chunk);
    });
    if (status != WorkbookStatus::Ok)
        return status;
    if (fed == 0 && empty == EmptyPart::NoElements)
        return WorkbookStatus::Ok;
    return scanner.Finish();
}

}  // namespace

WorkbookStatus ParseXmlPart(
    const ZipPackage& package, const std::string& part, XmlHandler& handler, EmptyPart empty)
{
    return ParseChunks(
        handler, [&](const auto& sink) { return package.Read(part, sink); }, empty);
}

WorkbookStatus ParseXmlText(std::string_view text, XmlHandler& handler, size_t pieceBytes, EmptyPart empty)
{
    const size_t slice = std::max<size_t>(pieceBytes, 1);
    return ParseChunks(
        handler,
        [&](const auto& sink) {
            for (size_t at = 0; at < text.size(); at += slice) {
                if (const WorkbookStatus status = sink(text.substr(at, slice)); status != WorkbookStatus::Ok)
                    return status;
            }
            return WorkbookStatus::Ok;
        },
        empty);
}

}  // namespace tolvane
