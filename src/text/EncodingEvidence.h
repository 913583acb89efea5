#pragma once

#include <cstdint>
#include <string_view>

#include "text/Gb2312.h"
#include "text/Utf8.h"

namespace tolvane {

// Which reading of a source without a byte-order mark fits a Chinese payroll.
enum class ContentVerdict {
    Gbk,   // GBK fits better, or the bytes cannot be such UTF-8
    Utf8,  // the UTF-8 reading is plainly right
    Tie,   // both fit equally: GBK, which the clerk may overrule
};

// Weighs the bytes of a source, piece by piece, read both as UTF-8 and as
// GBK. UTF-8 is plainly right only when every character beyond ASCII it
// reads is one a Chinese payroll holds, and the share of GB2312's Chinese
// characters (levels 1 and 2, not its symbol rows) among those characters
// is larger than in the GBK reading (on equal shares, the share of level-1
// characters). Shares, not counts: GBK reads UTF-8 bytes as about half as
// many characters again.
class EncodingEvidence {
public:
    void Feed(std::string_view bytes);
    // False once the bytes cannot be such UTF-8; more bytes cannot change it.
    bool Utf8StillPossible() const { return m_utf8.StillValid(); }
    // `cutOff`: the bytes stop before the source ends, so a character across
    // their end is no fault of the source.
    ContentVerdict Verdict(bool cutOff) const;

private:
    struct Tally {
        uint64_t characters = 0;  // beyond ASCII, a byte GBK cannot read counted as one
        uint64_t gb2312 = 0;      // of level 1 or 2
        uint64_t level1 = 0;
        // Inline, as the two readings count every character beyond ASCII.
        void Count(Gb2312Part part)
        {
            ++characters;
            gb2312 += part == Gb2312Part::Level1 || part == Gb2312Part::Level2;
            level1 += part == Gb2312Part::Level1;
        }
    };
    void CountGbk(unsigned char lead, int trail)
    {
        m_gbkTally.Count(
            trail < 0 ? Gb2312Part::None : Gb2312PartOfGbk(lead, static_cast<unsigned char>(trail)));
    }

    Utf8Scanner m_utf8;
    Tally m_utf8Tally;
    Tally m_gbkTally;
    int m_gbkLead = -1;  // a GBK lead byte whose trail is in the next piece
};

// A character a Chinese payroll is written in: CJK ideographs, CJK and
// full-width punctuation, and the middle dots of transcribed names.
bool IsChinesePayrollCharacter(char32_t c);

}  // namespace tolvane
