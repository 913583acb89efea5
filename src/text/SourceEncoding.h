#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Text.h"
#include "text/Utf8.h"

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

// How many bytes of byte-order mark the encoding's sources start with.
size_t ByteOrderMarkLength(SourceEncoding encoding);

// The encoding of a separated text source: a UTF-8 byte-order mark, or text
// that is well-formed UTF-8 and holds characters beyond ASCII, is UTF-8; a
// UTF-16 byte-order mark is UTF-16; everything else is GBK.
SourceEncoding DetectTextEncoding(std::string_view bytes);

// The same for a source that arrives in pieces, so a large one is read only
// as far as it takes to decide.
class EncodingDetector {
public:
    // False once the encoding is decided and more bytes cannot change it.
    bool Feed(std::string_view piece);
    // After the last piece, or once Feed returned false.
    SourceEncoding Encoding() const;

private:
    bool m_first = true;
    bool m_marked = false;
    SourceEncoding m_mark = SourceEncoding::Gbk;
    Utf8Scanner m_scanner;
};

}  // namespace tolvane
