#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

class ZipPackage;

struct Relationship {
    std::string id;
    std::string type;
    std::string part;  // the resolved target inside the package; empty when it points outside
};

using Relationships = std::vector<Relationship>;

// Reads the relationships of `sourcePart` ("" for the package). A part without
// a relationships part has none: Ok with an empty list.
WorkbookStatus ReadRelationships(
    const ZipPackage& package, const std::string& sourcePart, Relationships& relationships);

// Whether the relationship's type ends in "/<kind>" (so both the transitional
// and the strict namespaces match).
bool IsRelationshipOfKind(const Relationship& relationship, std::string_view kind);

// The first relationship of `kind`, or nullptr.
const Relationship* FindRelationshipOfKind(const Relationships& relationships, std::string_view kind);
const Relationship* FindRelationshipById(const Relationships& relationships, std::string_view id);

}  // namespace tolvane
