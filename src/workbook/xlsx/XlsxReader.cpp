#include "base/ondemand/OnDemandProbes.h"
#include "workbook/SheetReader.h"
#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/Relationships.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/SheetPart.h"
#include "workbook/xlsx/WorkbookPart.h"
#include "workbook/xlsx/ZipPackage.h"

namespace tolvane {

namespace {

// Where packages without relationships (some generators skip them) keep the workbook.
const std::string kUsualWorkbookPart = "xl/workbook.xml";

// Finds the workbook part through the package relationships.
WorkbookStatus LocateWorkbook(const ZipPackage& package, std::string& part)
{
    Relationships relationships;
    if (const WorkbookStatus status = ReadRelationships(package, "", relationships);
        status != WorkbookStatus::Ok)
        return status;
    if (const Relationship* document = FindRelationshipOfKind(relationships, "officeDocument")) {
        part = document->part;
        return !part.empty() && package.Contains(part) ? WorkbookStatus::Ok : WorkbookStatus::Damaged;
    }
    if (!relationships.empty() || !package.Contains(kUsualWorkbookPart))
        return WorkbookStatus::NotAWorkbook;
    part = kUsualWorkbookPart;
    return WorkbookStatus::Ok;
}

// Reads the first part that a workbook relationship of `kind` points to and the
// package holds. Writers leave relationships to string tables and styles they
// never wrote; the workbook then reads without them, and a cell that needs
// the missing table fails its sheet.
template <typename Reader, typename Target>
WorkbookStatus ReadRelatedPart(const ZipPackage& package, const Relationships& relationships,
    std::string_view kind, Reader read, Target& target)
{
    for (const Relationship& relationship : relationships) {
        if (IsRelationshipOfKind(relationship, kind) && !relationship.part.empty() &&
            package.Contains(relationship.part))
            return read(package, relationship.part, target);
    }
    return WorkbookStatus::Ok;
}

// What Open read from one package.
struct LoadedWorkbook {
    std::unique_ptr<ZipPackage> package;
    std::vector<std::string> sheetNames;
    std::vector<std::string> sheetParts;  // empty where the relationship is missing
    SharedStrings strings;
    CellStyles styles;
    bool date1904 = false;

    WorkbookStatus Load(const ByteInput& input)
    {
        if (const WorkbookStatus status = ZipPackage::Open(input, package); status != WorkbookStatus::Ok)
            return status;

        std::string workbookPart;
        if (const WorkbookStatus status = LocateWorkbook(*package, workbookPart);
            status != WorkbookStatus::Ok)
            return status;
        WorkbookInfo workbook;
        if (const WorkbookStatus status = ReadWorkbookPart(*package, workbookPart, workbook);
            status != WorkbookStatus::Ok)
            return status;

        Relationships relationships;
        if (const WorkbookStatus status = ReadRelationships(*package, workbookPart, relationships);
            status != WorkbookStatus::Ok)
            return status;
        if (const WorkbookStatus status =
                ReadRelatedPart(*package, relationships, "sharedStrings", ReadSharedStrings, strings);
            status != WorkbookStatus::Ok)
            return status;
        if (const WorkbookStatus status =
                ReadRelatedPart(*package, relationships, "styles", ReadCellStyles, styles);
            status != WorkbookStatus::Ok)
            return status;

        // A broken sheet entry fails only when that sheet is read, so the others stay usable.
        for (const WorkbookSheet& sheet : workbook.sheets) {
            const Relationship* relationship = FindRelationshipById(relationships, sheet.relationshipId);
            sheetNames.push_back(sheet.name);
            sheetParts.push_back(relationship ? relationship->part : std::string());
        }
        date1904 = workbook.date1904;
        return WorkbookStatus::Ok;
    }
};

// Reads .xlsx workbooks (a zip package of XML parts).
class XlsxReader final : public SheetReader {
public:
    WorkbookStatus Open(const ByteInput& workbook) override
    {
        m_workbook = std::make_unique<LoadedWorkbook>();
        const WorkbookStatus status = m_workbook->Load(workbook);
        if (status != WorkbookStatus::Ok)
            m_workbook.reset();
        return status;
    }

    std::vector<std::string> SheetNames() const override
    {
        return m_workbook ? m_workbook->sheetNames : std::vector<std::string>();
    }

    WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) override
    {
        cells.clear();
        const std::string* part = nullptr;
        if (const WorkbookStatus status = FindSheetPart(index, part); status != WorkbookStatus::Ok)
            return status;
        return ReadSheetPart(*m_workbook->package, *part, Context(), cells);
    }

    WorkbookStatus StreamSheet(size_t index, SheetCellSink& sink) override
    {
        const std::string* part = nullptr;
        if (const WorkbookStatus status = FindSheetPart(index, part); status != WorkbookStatus::Ok)
            return status;
        return StreamSheetPart(*m_workbook->package, *part, Context(), sink);
    }

private:
    // The part of sheet `index`: CannotOpen when there is no such sheet,
    // Damaged when the workbook names a part the package lacks.
    WorkbookStatus FindSheetPart(size_t index, const std::string*& part) const
    {
        if (!m_workbook || index >= m_workbook->sheetParts.size())
            return WorkbookStatus::CannotOpen;
        part = &m_workbook->sheetParts[index];
        if (part->empty() || !m_workbook->package->Contains(*part))
            return WorkbookStatus::Damaged;
        return WorkbookStatus::Ok;
    }

    SheetContext Context() const { return {m_workbook->strings, m_workbook->styles, m_workbook->date1904}; }

    std::unique_ptr<LoadedWorkbook> m_workbook;  // null while nothing is open
};

}  // namespace

std::unique_ptr<SheetReader> MakeXlsxReader()
{
    // Without its libraries there is no reader: the check says the workbook
    // cannot be read instead of the first call ending the program.
    if (!ZipLoads())
        return nullptr;
    return std::make_unique<XlsxReader>();
}

}  // namespace tolvane
