#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// How many bytes of byte-order mark the encoding's sources start with.
size_t ByteOrderMarkLength(SourceEncoding encoding);

// The encoding of a separated text source: a UTF-8 byte-order mark, or text
// that is well-formed UTF-8 and holds characters beyond ASCII, is UTF-8; a
// UTF-16 byte-order mark is UTF-16; everything else is GBK. Reads the file
// only as far as it takes to decide; a file that cannot be read is GBK.
SourceEncoding DetectFileEncoding(const std::string& path);

// The same for bytes in memory.
SourceEncoding DetectTextEncoding(std::string_view bytes);

}  // namespace tolvane
