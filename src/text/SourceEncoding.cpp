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

Text SourceEncodingLabel(SourceEncoding encoding, bool undecided)
{
    if (undecided && encoding == SourceEncoding::Gbk)
        return GBK("GBK（无法确定，可改选）");
    return SourceEncodingLabel(encoding);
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

EncodingChoice DecideTextEncoding(std::string_view bytes)
{
    EncodingDetector detector;
    detector.Feed(bytes);
    return detector.Choice();
}

SourceEncoding DetectTextEncoding(std::string_view bytes)
{
    return DecideTextEncoding(bytes).encoding;
}

ChosenReading ReadingChosen(SourceEncoding chosen, std::string_view head)
{
    bool marked;
    const SourceEncoding mark = ByMark(head, marked);
    switch (chosen) {
    case SourceEncoding::Utf8:
    case SourceEncoding::Utf8WithBom:
        return mark == SourceEncoding::Utf8WithBom ? ChosenReading {mark, 3}
                                                   : ChosenReading {SourceEncoding::Utf8, 0};
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be:
        return {chosen, marked && mark == chosen ? size_t {2} : 0};
    default:
        // GBK has no mark: whatever the source starts with is read as text.
        return {SourceEncoding::Gbk, 0};
    }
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
    const uint64_t room = kDecidingBytes - m_weighed;
    const bool last = piece.size() >= room;
    if (last)
        piece = piece.substr(0, static_cast<size_t>(room));
    m_weighed += piece.size();
    m_evidence.Feed(piece);
    // GBK text with any Chinese in it stops being UTF-8 within its first characters.
    return !last && m_evidence.Utf8StillPossible();
}

EncodingChoice EncodingDetector::Choice() const
{
    if (m_marked)
        return {m_mark, false};
    switch (m_evidence.Verdict(m_weighed >= kDecidingBytes)) {
    case ContentVerdict::Utf8:
        return {SourceEncoding::Utf8, false};
    case ContentVerdict::Tie:
        return {SourceEncoding::Gbk, true};
    case ContentVerdict::Gbk:
        break;
    }
    return {SourceEncoding::Gbk, false};
}

}  // namespace tolvane
