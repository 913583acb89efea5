#include "workbook/xlsx/Relationships.h"

#include "workbook/xlsx/PartNames.h"
#include "workbook/xlsx/XmlPart.h"
#include "workbook/xlsx/ZipPackage.h"

namespace tolvane {

namespace {

class RelationshipsHandler final : public XmlHandler {
public:
    RelationshipsHandler(std::string_view sourcePart, Relationships& out)
        : m_sourcePart(sourcePart), m_out(out)
    {
    }

    void OnStart(std::string_view name, const char** attributes) override
    {
        if (name != "Relationship")
            return;
        const char* id = FindAttribute(attributes, "Id");
        const char* type = FindAttribute(attributes, "Type");
        const char* target = FindAttribute(attributes, "Target");
        const char* mode = FindAttribute(attributes, "TargetMode");
        if (!id || !type || !target)
            return Fail(WorkbookStatus::Damaged);
        Relationship relationship {id, type, {}};
        if (!mode || std::string_view(mode) != "External") {
            relationship.part = ResolvePartTarget(m_sourcePart, target).value_or(std::string());
        }
        m_out.push_back(std::move(relationship));
    }
    void OnEnd(std::string_view) override { }

private:
    std::string_view m_sourcePart;
    Relationships& m_out;
};

}  // namespace

WorkbookStatus ReadRelationships(
    const ZipPackage& package, const std::string& sourcePart, Relationships& relationships)
{
    relationships.clear();
    const std::string relsPart = RelationshipsPartOf(sourcePart);
    if (!package.Contains(relsPart))
        return WorkbookStatus::Ok;
    RelationshipsHandler handler(sourcePart, relationships);
    return ParseXmlPart(package, relsPart, handler);
}

bool IsRelationshipOfKind(const Relationship& relationship, std::string_view kind)
{
    const std::string_view type = relationship.type;
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

const Relationship* FindRelationshipOfKind(const Relationships& relationships, std::string_view kind)
{
    for (const Relationship& relationship : relationships) {
        if (IsRelationshipOfKind(relationship, kind))
            return &relationship;
    }
    return nullptr;
}

const Relationship* FindRelationshipById(const Relationships& relationships, std::string_view id)
{
    for (const Relationship& relationship : relationships) {
        if (relationship.id == id)
            return &relationship;
    }
    return nullptr;
}

}  // namespace tolvane
