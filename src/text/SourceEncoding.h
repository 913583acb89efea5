#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/EncodingEvidence.h"
#include "text/Text.h"

namespace tolvane {

// The character encoding a payroll source was read in. Every rule works on
// GBK; the others are converted first.
enum class SourceEncoding {
    Gbk,
    Utf8,
    Utf8WithBom,
    Utf16Le,
    Utf16Be,
    Workbook,  // a workbook's cells carry their own characters
};

// "GBK", "UTF-8", "UTF-8 BOM", "UTF-16LE", "UTF-16BE", "workbook".
const char* SourceEncodingName(SourceEncoding encoding);

// How the encoding is named to the user, GBK: "GBK", "UTF-8", "UTF-8（带BOM）",
// "UTF-16LE", "UTF-16BE", "Excel工作簿".
Text SourceEncodingLabel(SourceEncoding encoding);

// The same, for GBK read only because the content could not tell:
// "GBK（无法确定，可改选）".
Text SourceEncodingLabel(SourceEncoding encoding, bool undecided);

// How many bytes of byte-order mark the encoding's sources start with.
size_t ByteOrderMarkLength(SourceEncoding encoding);

// The encoding a text source is read in, and whether its content left the
// choice open (then it is GBK, and the clerk may choose another).
struct EncodingChoice {
    SourceEncoding encoding = SourceEncoding::Gbk;
    bool undecided = false;
};

// The encoding of a separated text source: a byte-order mark says it (UTF-8,
// UTF-16LE, UTF-16BE); without one it is GBK unless reading it as UTF-8 is
// plainly right (EncodingEvidence), and undecided GBK when both fit equally.
EncodingChoice DecideTextEncoding(std::string_view bytes);
SourceEncoding DetectTextEncoding(std::string_view bytes);

// How the source that starts with `head` is read in the encoding the clerk
// chose (GBK, UTF-8, UTF-16LE or UTF-16BE): the UTF-8 it names is told
// apart by its byte-order mark, and the length of the mark to skip.
struct ChosenReading {
    SourceEncoding encoding = SourceEncoding::Gbk;
    size_t markLength = 0;
};
ChosenReading ReadingChosen(SourceEncoding chosen, std::string_view head);

// The same for a source that arrives in pieces, so a large one is read only
// as far as it takes to decide. A source without a mark is decided on its
// first kDecidingBytes: a payroll of the most records allowed fills a small
// part of that, so time and memory stay bounded for a source of any size.
class EncodingDetector {
public:
    static constexpr uint64_t kDecidingBytes = uint64_t {4} << 20;

    // False once the encoding is decided and more bytes cannot change it.
    bool Feed(std::string_view piece);
    // After the last piece, or once Feed returned false.
    EncodingChoice Choice() const;
    SourceEncoding Encoding() const { return Choice().encoding; }

private:
    bool m_first = true;
    bool m_marked = false;
    SourceEncoding m_mark = SourceEncoding::Gbk;
    uint64_t m_weighed = 0;
    EncodingEvidence m_evidence;
};

}  // namespace tolvane
