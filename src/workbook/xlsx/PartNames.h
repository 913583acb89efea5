#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

// Part names are zip entry names without a leading "/" ("xl/workbook.xml");
// the package itself is the empty name.

// Where the relationships of `part` live: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels",
// the package -> "_rels/.rels".
std::string RelationshipsPartOf(std::string_view part);

// Resolves a relationship target written in `sourcePart`: relative to that part's
// folder, or from the package root when it starts with "/". "." and ".." are
// folded; nothing when ".." climbs above the root or nothing is left.
std::optional<std::string> ResolvePartTarget(std::string_view sourcePart, std::string_view target);

}  // namespace tolvane
