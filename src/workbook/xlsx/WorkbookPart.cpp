#include "workbook/xlsx/WorkbookPart.h"

#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

namespace {

bool IsTrue(const char* value)
{
    const std::string_view text = value ? value : "";
    return text == "1" || text == "true";
}

class WorkbookHandler final : public XmlHandler {
public:
    explicit WorkbookHandler(WorkbookInfo& info) : m_info(info) { }

    void OnStart(std::string_view name, const char** attributes) override
    {
        ++m_depth;
        if (!m_sawRoot) {
            m_sawRoot = true;
            if (name != "workbook")
                Fail(WorkbookStatus::NotAWorkbook);
            return;
        }
        // Only the workbook's own properties: an extension list may hold an
        // element of the same local name (x15:workbookPr) without the flag.
        if (name == "workbookPr" && m_depth == 2) {
            m_info.date1904 = IsTrue(FindAttribute(attributes, "date1904"));
        } else if (name == "sheet") {
            const char* sheetName = FindAttribute(attributes, "name");
            const char* id = FindAttribute(attributes, "id");  // r:id
            if (!sheetName || !id)
                return Fail(WorkbookStatus::Damaged);
            m_info.sheets.push_back({sheetName, id});
        }
    }
    void OnEnd(std::string_view) override { --m_depth; }

private:
    WorkbookInfo& m_info;
    bool m_sawRoot = false;
    int m_depth = 0;
};

}  // namespace

WorkbookStatus ReadWorkbookPart(const ZipPackage& package, const std::string& part, WorkbookInfo& info)
{
    info = {};
    WorkbookHandler handler(info);
    const WorkbookStatus status = ParseXmlPart(package, part, handler);
    if (status != WorkbookStatus::Ok)
        return status;
    return info.sheets.empty() ? WorkbookStatus::Damaged : WorkbookStatus::Ok;
}

}  // namespace tolvane
