#include "workbook/xlsx/CellStyles.h"

#include <charconv>
#include <string_view>
#include <unordered_map>

#include "workbook/xlsx/DateFormats.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

namespace {

uint32_t FormatIdOf(const char** attributes)
{
    const char* text = FindAttribute(attributes, "numFmtId");
    if (!text)
        return 0;
    const std::string_view view(text);
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), id);
    // A format id that does not parse shows the cell as General, which is harmless.
    return error == std::errc() && end == view.data() + view.size() ? id : 0;
}

class StylesHandler final : public XmlHandler {
public:
    void OnStart(std::string_view name, const char** attributes) override
    {
        // Conditional formats (dxfs) carry numFmt elements of their own that may
        // reuse an id; only those under numFmts define the cell formats' codes.
        if (name == "numFmts") {
            m_inFormatCodes = true;
        } else if (name == "numFmt" && m_inFormatCodes) {
            const char* code = FindAttribute(attributes, "formatCode");
            m_customKinds[FormatIdOf(attributes)] = code ? FormatCodeKind(code) : FormatKind::Number;
        } else if (name == "cellXfs") {
            m_inCellFormats = true;
        } else if (name == "xf" && m_inCellFormats) {
            m_cellFormatIds.push_back(FormatIdOf(attributes));
        }
    }
    void OnEnd(std::string_view name) override
    {
        if (name == "numFmts")
            m_inFormatCodes = false;
        else if (name == "cellXfs")
            m_inCellFormats = false;
    }

    // Custom codes may redefine a built-in id, so they are looked up first.
    std::vector<FormatKind> Kinds() const
    {
        std::vector<FormatKind> kinds;
        kinds.reserve(m_cellFormatIds.size());
        for (const uint32_t id : m_cellFormatIds) {
            const auto custom = m_customKinds.find(id);
            kinds.push_back(custom != m_customKinds.end() ? custom->second : BuiltInFormatKind(id));
        }
        return kinds;
    }

private:
    std::unordered_map<uint32_t, FormatKind> m_customKinds;
    std::vector<uint32_t> m_cellFormatIds;
    bool m_inFormatCodes = false;
    bool m_inCellFormats = false;
};

}  // namespace

WorkbookStatus ReadCellStyles(const ZipPackage& package, const std::string& part, CellStyles& styles)
{
    styles.Clear();
    StylesHandler handler;
    const WorkbookStatus status = ParseXmlPart(package, part, handler);
    if (status == WorkbookStatus::Ok)
        styles.m_kinds = handler.Kinds();
    return status;
}

}  // namespace tolvane
