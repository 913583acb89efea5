#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

class ZipPackage;

// The workbook's string table, kept in one buffer since a large workbook holds
// millions of short strings.
class SharedStrings {
public:
    size_t Count() const { return m_spans.size(); }
    std::string_view At(size_t index) const
    {
        const Span span = m_spans[index];
        return std::string_view(m_bytes).substr(span.offset, span.length);
    }
    void Add(std::string_view text);
    void Clear();

private:
    struct Span {
        uint32_t offset;  // a part never inflates past kMaxInflatedPartBytes, well below 4 GiB
        uint32_t length;
    };
    std::string m_bytes;
    std::vector<Span> m_spans;
};

WorkbookStatus ReadSharedStrings(const ZipPackage& package, const std::string& part, SharedStrings& strings);

// The same for the part's XML held in memory, read in pieces of `pieceBytes`.
WorkbookStatus ReadSharedStringsXml(std::string_view xml, SharedStrings& strings, size_t pieceBytes);

}  // namespace tolvane
