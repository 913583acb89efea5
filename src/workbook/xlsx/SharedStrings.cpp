#include "workbook/xlsx/SharedStrings.h"

#include "workbook/xlsx/RichText.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

static_assert(kMaxInflatedPartBytes < (uint64_t(1) << 32), "string spans are 32-bit");

void SharedStrings::Add(std::string_view text)
{
    m_spans.push_back({uint32_t(m_bytes.size()), uint32_t(text.size())});
    m_bytes += text;
}

void SharedStrings::Clear()
{
    m_bytes.clear();
    m_spans.clear();
}

namespace {

class SharedStringsHandler final : public XmlHandler {
public:
    explicit SharedStringsHandler(SharedStrings& strings) : m_strings(strings) { }

    void OnStart(std::string_view name, const char**) override
    {
        if (IsName(name, "si"))
            m_inItem = true;
        else if (m_inItem)
            m_item.Start(name);
    }
    void OnEnd(std::string_view name) override
    {
        if (IsName(name, "si") && m_inItem) {
            // The item's text keeps its room from one item to the next.
            m_strings.Add(m_item.Decoded());
            m_item.Clear();
            m_inItem = false;
        } else if (m_inItem) {
            m_item.End(name);
        }
    }
    void OnText(std::string_view text) override
    {
        if (m_inItem)
            m_item.Characters(text);
    }

private:
    SharedStrings& m_strings;
    RichText m_item;
    bool m_inItem = false;
};

}  // namespace

WorkbookStatus ReadSharedStrings(const ZipPackage& package, const std::string& part, SharedStrings& strings)
{
    strings.Clear();
    SharedStringsHandler handler(strings);
    // Some writers leave a string table of no bytes when no cell holds a string.
    return ParseXmlPart(package, part, handler, EmptyPart::NoElements);
}

WorkbookStatus ReadSharedStringsXml(std::string_view xml, SharedStrings& strings, size_t pieceBytes)
{
    strings.Clear();
    SharedStringsHandler handler(strings);
    return ParseXmlText(xml, handler, pieceBytes, EmptyPart::NoElements);
}

}  // namespace tolvane
