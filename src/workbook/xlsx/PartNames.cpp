#include "workbook/xlsx/PartNames.h"

#include <vector>

namespace tolvane {

namespace {

// The folder of a package part with its closing slash; empty at the top.
std::string_view PartFolderOf(std::string_view part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
}

}  // namespace

std::string RelationshipsPartOf(std::string_view part)
{
    const std::string_view folder = PartFolderOf(part);
    std::string rels(folder);
    rels += "_rels/";
    rels += part.substr(folder.size());
    rels += ".rels";
    return rels;
}

std::optional<std::string> ResolvePartTarget(std::string_view sourcePart, std::string_view target)
{
    std::string joined;
    if (target.starts_with('/')) {
        joined = target.substr(1);
    } else {
        joined = PartFolderOf(sourcePart);
        joined += target;
    }

    std::vector<std::string_view> segments;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    if (segments.empty())
        return std::nullopt;

    std::string resolved;
    for (const std::string_view segment : segments) {
        if (!resolved.empty())
            resolved += '/';
        resolved += segment;
    }
    return resolved;
}

}  // namespace tolvane
