#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/CharsetConverter.h"

namespace tolvane::xls {

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
void AppendUtf16AsUtf8(std::u16string_view units, std::string& out);
// 8-bit characters (the low bytes of UTF-16, so Latin-1) to UTF-8.
void AppendLatin1AsUtf8(std::span<const uint8_t> bytes, std::string& out);

// Reads a record body together with its CONTINUE pieces as one byte sequence,
// except for string characters: where those run into the next piece, that
// piece opens with a fresh option byte saying whether they go on as 8-bit or
// 16-bit. A read past the last piece marks the reader failed.
class ContinuedReader {
public:
    explicit ContinuedReader(std::span<const std::span<const uint8_t>> pieces) : m_pieces(pieces) { }

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    void Skip(size_t count);
    // Appends `count` characters; `wide` tells the width they start with.
    void Chars(size_t count, bool wide, std::u16string& out);
    // The next `count` bytes when the current piece holds them all (none of
    // them starting a piece), and moves past them; otherwise an empty span
    // and the reader stays.
    std::span<const uint8_t> BytesInPiece(size_t count);
    // What is left of the current piece, from where the reader stands;
    // Advance moves on within it, by at most that many bytes.
    std::span<const uint8_t> RestOfPiece() const
    {
        return m_ok && m_piece < m_pieces.size() ? m_pieces[m_piece].subspan(m_pos)
                                                 : std::span<const uint8_t>();
    }
    void Advance(size_t count) { m_pos += count; }

    bool AtEnd();
    bool ok() const { return m_ok; }

private:
    bool NextPieceIfDone();

    std::span<const std::span<const uint8_t>> m_pieces;
    size_t m_piece = 0;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Option-byte flags of a stored string.
inline constexpr uint8_t kStringWide = 0x01;
inline constexpr uint8_t kStringPhonetic = 0x04;
inline constexpr uint8_t kStringRich = 0x08;

// Reads one string of the shared-string table: character count, option byte,
// run and phonetic sizes, characters, then skips the runs and phonetic block.
// The string is appended to `out` as UTF-8; after a failure `out` may end
// in part of it.
bool ReadSharedString(ContinuedReader& reader, std::u16string& scratch, std::string& out);

// The shared-string table, in UTF-8; a sheet of distinct accounts has as many
// strings as rows. Most strings are plain ASCII in 8-bit characters, without
// formatting runs or phonetic text, inside one piece: those bytes already are
// their UTF-8, and where the table was read with the workbook stream at hand
// it keeps where they lie there instead of a copy. Every other string is
// decoded into one block of its own.
class SharedStringTable {
public:
    size_t size() const { return m_entries.size(); }
    std::string_view operator[](size_t index) const
    {
        const uint32_t entry = m_entries[index];
        if (entry & kDecoded) {
            const char* at = m_decoded.data() + (entry & ~kDecoded);
            uint32_t length;
            std::memcpy(&length, at, sizeof length);
            return std::string_view(at + sizeof length, length);
        }
        // The string's character count, its option byte, its characters.
        const uint8_t* at = m_stream + entry;
        return std::string_view(reinterpret_cast<const char*>(at + 3), size_t {at[0]} | size_t {at[1]} << 8);
    }

private:
    friend SharedStringTable ReadSharedStringTable(
        std::span<const std::span<const uint8_t>> pieces, std::span<const uint8_t> stream);

    static constexpr uint32_t kDecoded = 0x80000000u;
    const uint8_t* m_stream = nullptr;
    std::string m_decoded;            // per string: its byte length (32 bits), its bytes
    std::vector<uint32_t> m_entries;  // kDecoded and an offset in m_decoded, or an offset in the stream
};

// The shared-string table from the SST body and its CONTINUE pieces. A table
// that ends early keeps the strings read so far. When the pieces lie in
// `stream`, the table may keep views into it: the stream must then outlive
// the table, unchanged.
SharedStringTable ReadSharedStringTable(
    std::span<const std::span<const uint8_t>> pieces, std::span<const uint8_t> stream = {});
// The same strings one by one.
std::vector<std::string> ReadSharedStrings(std::span<const std::span<const uint8_t>> pieces);

// Decodes the 8-bit texts of Excel 95 workbooks from the code page named in
// their CODEPAGE record. Bytes that do not decode become U+FFFD. The
// converter is opened only for the first text that is not plain ASCII: later
// workbooks need none, and opening one loads a module of the C library's.
class CodePageDecoder {
public:
    explicit CodePageDecoder(uint16_t codePage) : m_codePage(codePage) { }

    std::string ToUtf8(std::span<const uint8_t> bytes);
    // A text beyond ASCII came in a code page no converter here reads (one
    // of the Mac pages), so its letters are not known: the workbook cannot
    // be read as it was written.
    bool Undecodable() const { return m_undecodable; }

private:
    uint16_t m_codePage;
    std::unique_ptr<CharsetConverter> m_converter;
    bool m_undecodable = false;
};

}  // namespace tolvane::xls
