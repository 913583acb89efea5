#include "text/SourceEncoding.h"

#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

SourceEncoding ByMark(std::string_view head, bool& marked)
{
    marked = true;
    if (head.starts_with("\xEF\xBB\xBF"))
        return SourceEncoding::Utf8WithBom;
    if (head.starts_with("\xFF\xFE"))
        return SourceEncoding::Utf16Le;
    if (head.starts_with("\xFE\xFF"))
        return SourceEncoding::Utf16Be;
    marked = false;
    return SourceEncoding::Gbk;
}

SourceEncoding ByContent(const Utf8Scanner& scanner)
{
    return scanner.Valid() && scanner.SawMultiByte() ? SourceEncoding::Utf8 : SourceEncoding::Gbk;
}

}  // namespace

const char* SourceEncodingName(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Gbk:
        return "GBK";
    case SourceEncoding::Utf8:
        return "UTF-8";
    case SourceEncoding::Utf8WithBom:
        return "UTF-8 BOM";
    case SourceEncoding::Utf16Le:
        return "UTF-16LE";
    case SourceEncoding::Utf16Be:
        return "UTF-16BE";
    case SourceEncoding::Workbook:
        return "workbook";
    }
    return "GBK";
}

Text SourceEncodingLabel(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Utf8WithBom:
        return GBK("UTF-8（带BOM）");
    case SourceEncoding::Workbook:
        return GBK("Excel工作簿");
    default:
        return SourceEncodingName(encoding);
    }
}

size_t ByteOrderMarkLength(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Utf8WithBom:
        return 3;
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be:
        return 2;
    default:
        return 0;
    }
}

SourceEncoding DetectTextEncoding(std::string_view bytes)
{
    bool marked;
    const SourceEncoding mark = ByMark(bytes, marked);
    if (marked)
        return mark;
    Utf8Scanner scanner;
    scanner.Feed(bytes);
    return ByContent(scanner);
}

bool EncodingDetector::Feed(std::string_view piece)
{
    if (m_marked)
        return false;
    if (m_first && !piece.empty()) {
        m_first = false;
        m_mark = ByMark(piece, m_marked);
        if (m_marked)
            return false;
    }
    m_scanner.Feed(piece);
    // GBK text with any Chinese in it stops being UTF-8 within its first characters.
    return m_scanner.StillValid();
}

SourceEncoding EncodingDetector::Encoding() const
{
    return m_marked ? m_mark : ByContent(m_scanner);
}

}  // namespace tolvane
