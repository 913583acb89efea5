#include "text/EncodingEvidence.h"

namespace tolvane {

bool IsChinesePayrollCharacter(char32_t c)
{
    switch (c) {
    case U'\u00B7':  // · between the parts of a transcribed name
    case U'\u2014':  // —
    case U'\u2015':  // ―
    case U'\u2018':  // ‘
    case U'\u2019':  // ’
    case U'\u201C':  // “
    case U'\u201D':  // ”
    case U'\u2026':  // …
    case U'\u2027':  // ‧
    case U'\u30FB':  // ・
        return true;
    default:
        break;
    }
    return (c >= 0x3000 && c <= 0x303F)     // CJK symbols and punctuation, 〇 among them
        || (c >= 0x3400 && c <= 0x4DBF)     // ideographs, extension A
        || (c >= 0x4E00 && c <= 0x9FFF)     // the unified ideographs
        || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
        || (c >= 0xFE30 && c <= 0xFE4F)     // CJK compatibility forms
        || (c >= 0xFF01 && c <= 0xFF65)     // full-width forms and half-width CJK punctuation
        || (c >= 0xFFE0 && c <= 0xFFE6)     // full-width signs
        || (c >= 0x20000 && c <= 0x3FFFF);  // ideographs of the supplementary planes
}

void EncodingEvidence::Feed(std::string_view bytes)
{
    if (!m_utf8.StillValid())
        return;
    m_utf8.Feed(bytes, [this](char32_t c) {
        if (!IsChinesePayrollCharacter(c))
            return false;
        m_utf8Tally.Count(Gb2312PartOf(c));
        return true;
    });
    if (!m_utf8.StillValid())
        return;  // decided: the GBK reading needs no weighing
    // The GBK reading byte by byte: a lead 81-FE with a trail
    // 40-7E or 80-FE is a character; any other byte beyond ASCII, and a lead
    // without its trail, is one unreadable character.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (m_gbkLead < 0) {
            i = AsciiRunEnd(bytes, i);
            if (i == bytes.size())
                break;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (m_gbkLead >= 0) {
            const auto lead = static_cast<unsigned char>(m_gbkLead);
            m_gbkLead = -1;
            if ((byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE)) {
                CountGbk(lead, byte);
                continue;
            }
            CountGbk(lead, -1);
        }
        if (byte < 0x80)
            continue;
        if (byte >= 0x81 && byte <= 0xFE)
            m_gbkLead = byte;
        else
            CountGbk(byte, -1);
    }
}

ContentVerdict EncodingEvidence::Verdict(bool cutOff) const
{
    if (!m_utf8.StillValid() || (!cutOff && !m_utf8.Valid()) || m_utf8Tally.characters == 0)
        return ContentVerdict::Gbk;
    Tally gbk = m_gbkTally;
    if (m_gbkLead >= 0 && !cutOff)
        ++gbk.characters;
    // a/b against c/d as a*d against c*b; a source decides on a few MiB, so no product overflows.
    const auto compare = [&](uint64_t utf8Part, uint64_t gbkPart) {
        const uint64_t utf8Share = utf8Part * gbk.characters;
        const uint64_t gbkShare = gbkPart * m_utf8Tally.characters;
        return utf8Share > gbkShare ? 1 : utf8Share < gbkShare ? -1 : 0;
    };
    int better = compare(m_utf8Tally.gb2312, gbk.gb2312);
    if (better == 0)
        better = compare(m_utf8Tally.level1, gbk.level1);
    return better > 0 ? ContentVerdict::Utf8 : better < 0 ? ContentVerdict::Gbk : ContentVerdict::Tie;
}

}  // namespace tolvane
