#include "workbook/xls/BiffText.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tolvane::xls {

namespace {

void AppendCodePoint(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Whether every byte is below 0x80, tested eight at a time.
bool IsAscii(std::span<const uint8_t> bytes)
{
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        high |= word;
    }
    for (; i < bytes.size(); ++i)
        high |= bytes[i];
    return (high & 0x8080808080808080u) == 0;
}

}  // namespace

void AppendUtf16AsUtf8(std::u16string_view units, std::string& out)
{
    // Written in place: a unit takes at most three bytes, and a surrogate pair
    // takes four for its two units.
    const size_t start = out.size();
    out.resize(start + units.size() * 3);
    char* at = out.data() + start;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp < 0x80) {
            *at++ = static_cast<char>(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x800) {
            *at++ = static_cast<char>(0xC0 | cp >> 6);
            *at++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *at++ = static_cast<char>(0xE0 | cp >> 12);
            *at++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            *at++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *at++ = static_cast<char>(0xF0 | cp >> 18);
            *at++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            *at++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            *at++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(at - out.data()));
}

void AppendLatin1AsUtf8(std::span<const uint8_t> bytes, std::string& out)
{
    // ASCII, as nearly every such string is, goes over as it is.
    if (IsAscii(bytes)) {
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return;
    }
    const size_t start = out.size();
    out.resize(start + 2 * bytes.size());
    char* at = out.data() + start;
    for (const uint8_t byte : bytes) {
        if (byte < 0x80) {
            *at++ = static_cast<char>(byte);
        } else {
            *at++ = static_cast<char>(0xC0 | byte >> 6);
            *at++ = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(at - out.data()));
}

bool ContinuedReader::NextPieceIfDone()
{
    while (m_piece < m_pieces.size() && m_pos == m_pieces[m_piece].size()) {
        ++m_piece;
        m_pos = 0;
    }
    if (m_piece == m_pieces.size()) {
        m_ok = false;
        return false;
    }
    return true;
}

uint8_t ContinuedReader::U8()
{
    if (!m_ok || !NextPieceIfDone())
        return 0;
    return m_pieces[m_piece][m_pos++];
}

uint16_t ContinuedReader::U16()
{
    uint16_t low = U8();
    return static_cast<uint16_t>(low | U8() << 8);
}

uint32_t ContinuedReader::U32()
{
    uint32_t low = U16();
    return low | static_cast<uint32_t>(U16()) << 16;
}

void ContinuedReader::Skip(size_t count)
{
    while (count > 0 && m_ok && NextPieceIfDone()) {
        size_t step = std::min(count, m_pieces[m_piece].size() - m_pos);
        m_pos += step;
        count -= step;
    }
}

void ContinuedReader::Chars(size_t count, bool wide, std::u16string& out)
{
    while (count > 0 && m_ok) {
        if (m_piece >= m_pieces.size()) {
            m_ok = false;
            return;
        }
        if (m_pos == m_pieces[m_piece].size()) {
            // The characters go on in the next piece, which says their width anew.
            ++m_piece;
            m_pos = 0;
            if (m_piece == m_pieces.size() || m_pieces[m_piece].empty()) {
                m_ok = false;
                return;
            }
            wide = (m_pieces[m_piece][m_pos++] & kStringWide) != 0;
            continue;
        }
        std::span<const uint8_t> piece = m_pieces[m_piece];
        size_t width = wide ? 2 : 1;
        size_t take = std::min(count, (piece.size() - m_pos) / width);
        if (take == 0) {  // half a 16-bit character before the piece ends
            m_ok = false;
            return;
        }
        const uint8_t* at = piece.data() + m_pos;
        if (wide) {
            for (size_t i = 0; i < take; ++i)
                out += static_cast<char16_t>(at[2 * i] | at[2 * i + 1] << 8);
        } else {
            out.append(at, at + take);  // 8-bit characters are the low bytes of UTF-16
        }
        m_pos += take * width;
        count -= take;
    }
}

std::span<const uint8_t> ContinuedReader::BytesInPiece(size_t count)
{
    if (!m_ok || m_piece >= m_pieces.size() || m_pos >= m_pieces[m_piece].size() ||
        m_pieces[m_piece].size() - m_pos < count)
        return {};
    const std::span<const uint8_t> bytes = m_pieces[m_piece].subspan(m_pos, count);
    m_pos += count;
    return bytes;
}

bool ContinuedReader::AtEnd()
{
    while (m_piece < m_pieces.size() && m_pos == m_pieces[m_piece].size()) {
        ++m_piece;
        m_pos = 0;
    }
    return m_piece == m_pieces.size();
}

bool ReadSharedString(ContinuedReader& reader, std::u16string& scratch, std::string& out)
{
    uint16_t count = reader.U16();
    uint8_t options = reader.U8();
    uint16_t runs = (options & kStringRich) ? reader.U16() : 0;
    uint32_t phoneticBytes = (options & kStringPhonetic) ? reader.U32() : 0;
    const bool wide = (options & kStringWide) != 0;
    // 8-bit characters inside one piece, as most strings are, go to UTF-8 at
    // once; they are the low bytes of UTF-16, so no surrogate is among them.
    const std::span<const uint8_t> narrow =
        wide || count == 0 ? std::span<const uint8_t>() : reader.BytesInPiece(count);
    if (!narrow.empty()) {
        AppendLatin1AsUtf8(narrow, out);
    } else {
        scratch.clear();
        reader.Chars(count, wide, scratch);
    }
    reader.Skip(size_t {runs} * 4);
    reader.Skip(phoneticBytes);
    if (!reader.ok())
        return false;
    if (narrow.empty())
        AppendUtf16AsUtf8(scratch, out);
    return true;
}

namespace {

// Notes the plain ASCII strings that follow each other in the reader's
// current piece (8-bit characters, no runs or phonetic text, the whole
// string inside the piece) by their offsets from `stream`, up to `unique`
// strings in all; how many it took.
size_t TakePlainStrings(
    ContinuedReader& reader, const uint8_t* stream, size_t unique, std::vector<uint32_t>& entries)
{
    const std::span<const uint8_t> rest = reader.RestOfPiece();
    const uint8_t* at = rest.data();
    const uint8_t* const end = at + rest.size();
    const size_t before = entries.size();
    while (entries.size() < unique && end - at >= 3 &&
        (at[2] & (kStringWide | kStringRich | kStringPhonetic)) == 0) {
        const size_t count = size_t {at[0]} | size_t {at[1]} << 8;
        if (size_t(end - at) - 3 < count || !IsAscii(std::span<const uint8_t>(at + 3, count)))
            break;
        entries.push_back(static_cast<uint32_t>(at - stream));
        at += 3 + count;
    }
    reader.Advance(size_t(at - rest.data()));
    return entries.size() - before;
}

}  // namespace

SharedStringTable ReadSharedStringTable(
    std::span<const std::span<const uint8_t>> pieces, std::span<const uint8_t> stream)
{
    ContinuedReader reader(pieces);
    reader.U32();  // total references, not needed
    uint32_t unique = reader.U32();
    SharedStringTable table;
    if (!reader.ok())
        return table;
    size_t bytes = 0;
    for (auto piece : pieces)
        bytes += piece.size();
    // Strings are kept as offsets of 31 bits, into the stream or the block
    // of decoded ones; neither comes near that in a stream of the size the
    // reader takes, and a table that would is cut there.
    constexpr size_t kMostOffset = SharedStringTable::kDecoded - 1;
    const std::less_equal<const uint8_t*> notAfter;
    const bool viewsStream = !stream.empty() && stream.size() <= kMostOffset &&
        std::all_of(pieces.begin(), pieces.end(), [&](std::span<const uint8_t> piece) {
            return notAfter(stream.data(), piece.data()) &&
                notAfter(piece.data() + piece.size(), stream.data() + stream.size());
        });
    if (viewsStream)
        table.m_stream = stream.data();
    // Every string takes at least three bytes, so a forged count cannot
    // make the reservation outgrow the stream.
    table.m_entries.reserve(std::min<size_t>(unique, bytes / 3));
    if (!viewsStream)
        table.m_decoded.reserve(bytes + 4 * table.m_entries.capacity());
    std::u16string scratch;
    while (table.m_entries.size() < unique && !reader.AtEnd()) {
        // Runs of plain ASCII strings in the stream, as nearly all are, are
        // only noted where they lie.
        if (viewsStream && TakePlainStrings(reader, stream.data(), unique, table.m_entries) > 0)
            continue;
        // Most others are 8-bit characters without formatting runs or
        // phonetic text, inside one piece: their bytes are taken straight.
        const std::span<const uint8_t> rest = reader.RestOfPiece();
        bool plain = false;
        size_t count = 0;
        if (rest.size() >= 3 && (rest[2] & (kStringWide | kStringRich | kStringPhonetic)) == 0) {
            count = size_t {rest[0]} | size_t {rest[1]} << 8;
            plain = rest.size() - 3 >= count;
        }
        const std::span<const uint8_t> narrow = plain ? rest.subspan(3, count) : std::span<const uint8_t>();
        const size_t start = table.m_decoded.size();
        if (start > kMostOffset)
            break;
        table.m_decoded.append(sizeof(uint32_t), '\0');
        if (plain) {
            AppendLatin1AsUtf8(narrow, table.m_decoded);
            reader.Advance(3 + narrow.size());
        } else if (!ReadSharedString(reader, scratch, table.m_decoded)) {
            table.m_decoded.resize(start);
            break;
        }
        const auto length = static_cast<uint32_t>(table.m_decoded.size() - start - sizeof(uint32_t));
        std::memcpy(table.m_decoded.data() + start, &length, sizeof length);
        table.m_entries.push_back(static_cast<uint32_t>(start) | SharedStringTable::kDecoded);
    }
    return table;
}

std::vector<std::string> ReadSharedStrings(std::span<const std::span<const uint8_t>> pieces)
{
    const SharedStringTable table = ReadSharedStringTable(pieces);
    std::vector<std::string> strings;
    strings.reserve(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        strings.emplace_back(table[i]);
    return strings;
}

std::string CodePageDecoder::ToUtf8(std::span<const uint8_t> bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes.begin(), bytes.end());
    if (!m_converter && !m_undecodable) {
        m_converter = OpenCodePage("UTF-8", m_codePage);
        // An unknown code page: Excel's own default is the Western one. A Mac
        // page's bytes mean other letters in every Windows page, though, so
        // such a text is not read at all.
        if (!m_converter && IsMacCodePage(m_codePage))
            m_undecodable = true;
        else if (!m_converter)
            m_converter = std::make_unique<CharsetConverter>("UTF-8", "CP1252");
    }
    if (!m_converter || !m_converter->IsOpen()) {
        std::string out;
        for (uint8_t b : bytes)
            AppendCodePoint(b < 0x80 ? b : kReplacement, out);
        return out;
    }
    // A byte that starts no character of the code page (or a cut-off
    // double-byte character at the end) is marked and skipped.
    return m_converter->Convert(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        [](std::string_view, std::string& out) {
            AppendCodePoint(kReplacement, out);
            return size_t {1};
        });
}

}  // namespace tolvane::xls
