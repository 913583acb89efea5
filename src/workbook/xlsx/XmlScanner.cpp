#include "workbook/xlsx/XmlScanner.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/Utf8.h"
#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

namespace {

// No workbook part holds a single token (a tag with its attributes, a
// comment) anywhere near this long, nor this many bytes without an event; one
// that does is refused rather than held and scanned again as it grows.
constexpr size_t kMaxTokenBytes = 16 << 20;
constexpr uint64_t kMaxQuietBytes = kMaxTokenBytes;
// Writers nest a sheet a few levels deep; the bound keeps the open names small.
constexpr size_t kMaxDepth = 1 << 16;
// The least a waiting token takes of the next chunk at a time.
constexpr size_t kCarrySlice = 4096;

constexpr std::array<bool, 256> kSpace = [] {
    std::array<bool, 256> space {};
    space[' '] = space['\t'] = space['\n'] = space['\r'] = true;
    return space;
}();

bool IsSpace(char c)
{
    return kSpace[static_cast<unsigned char>(c)];
}

// What each ASCII byte may be in a name; a name's other characters are taken
// as whole UTF-8 sequences.
constexpr uint8_t kNameStart = 1, kNameChar = 2;
constexpr std::array<uint8_t, 256> kNameBytes = [] {
    std::array<uint8_t, 256> kinds {};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        kinds[size_t(c)] = uint8_t((letter ? kNameStart | kNameChar : 0) | (other ? kNameChar : 0));
    }
    return kinds;
}();

bool IsNameStart(char c)
{
    return kNameBytes[static_cast<unsigned char>(c)] & kNameStart;
}

bool IsNameChar(char c)
{
    return kNameBytes[static_cast<unsigned char>(c)] & kNameChar;
}

// Bytes text takes as they are: printable ASCII and DEL but for '<', '&' and
// ']', and tab and line feed.
constexpr std::array<bool, 256> kPlainText = [] {
    std::array<bool, 256> plain {};
    for (int c = 0x20; c <= 0x7F; ++c)
        plain[size_t(c)] = c != '<' && c != '&' && c != ']';
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

// Bytes an attribute value takes as they are: printable ASCII but for the
// markup characters and both quotes.
constexpr std::array<bool, 256> kPlainValue = [] {
    std::array<bool, 256> plain {};
    for (int c = 0x20; c <= 0x7F; ++c)
        plain[size_t(c)] = c != '<' && c != '&' && c != '"' && c != '\'';
    return plain;
}();

// The length of the UTF-8 sequence at `s`: 0 when it is cut off at `end`,
// -1 when it is not a well-formed sequence of a character XML allows.
int SequenceLength(const char* s, const char* end)
{
    const auto b = [&](int i) { return static_cast<unsigned char>(s[i]); };
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead == 0xE0) {
        length = 3;
        low = 0xA0;
    } else if (lead == 0xED) {
        length = 3;
        high = 0x9F;  // no surrogates
    } else if (lead >= 0xE1 && lead <= 0xEF) {
        length = 3;
    } else if (lead == 0xF0) {
        length = 4;
        low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        length = 4;
    } else if (lead == 0xF4) {
        length = 4;
        high = 0x8F;
    } else {
        return -1;
    }
    if (end - s < length)
        return 0;
    if (b(1) < low || b(1) > high)
        return -1;
    for (int i = 2; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return -1;
    }
    if (lead == 0xEF && b(1) == 0xBF && b(2) >= 0xBE)
        return -1;  // U+FFFE, U+FFFF
    return length;
}

// The same for a character of a comment or an instruction, where markup
// characters are plain text.
int MarkupTextLength(const char* s, const char* end)
{
    const char c = *s;
    if (kPlainText[static_cast<unsigned char>(c)] || c == '\r' || c == '<' || c == '&' || c == ']')
        return 1;
    return static_cast<unsigned char>(c) >= 0x80 ? SequenceLength(s, end) : -1;
}

bool IsCharacter(uint32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
        (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes the reference at `s` ('&') into `out` (room for four bytes), which
// gets the decoded length: the reference's length, 0 when it is cut off at
// `end`, -1 when the scanner does not take it.
int DecodeReference(const char* s, const char* end, char* out, int& written)
{
    if (end - s < 2)
        return 0;
    if (s[1] == '#') {
        const char* p = s + 2;
        const bool hex = p < end && *p == 'x';
        if (hex)
            ++p;
        const char* digits = p;
        uint32_t value = 0;
        for (; p < end && p - digits <= 7; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9')
                value = value * (hex ? 16 : 10) + uint32_t(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                value = value * 16 + uint32_t(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                value = value * 16 + uint32_t(c - 'A' + 10);
            else
                break;
        }
        if (p - digits > (hex ? 6 : 7))
            return -1;
        if (p == end)
            return 0;
        if (*p != ';' || p == digits || !IsCharacter(value))
            return -1;
        written = EncodeUtf8(value, out);
        return int(p + 1 - s);
    }
    struct Entity {
        std::string_view name;
        char value;
    };
    static constexpr Entity kEntities[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    const std::string_view rest(s + 1, size_t(std::min<ptrdiff_t>(end - s - 1, 5)));
    for (const Entity& entity : kEntities) {
        if (rest.starts_with(entity.name)) {
            out[0] = entity.value;
            written = 1;
            return int(entity.name.size() + 1);
        }
        if (rest.size() < entity.name.size() && entity.name.starts_with(rest))
            return 0;
    }
    return -1;
}

// Moves `p` past a name with at most one prefix; `local` is where the name's
// local part starts. Characters outside ASCII are compared as their bytes.
enum class NameStep {
    Done,
    More,
    Malformed
};
[[gnu::always_inline]] inline NameStep ScanName(const char*& p, const char* end, const char*& local)
{
    const char* q = p;
    local = p;
    const auto part = [&] {
        if (q == end)
            return NameStep::More;
        if (!IsNameStart(*q) && static_cast<unsigned char>(*q) < 0x80)
            return NameStep::Malformed;
        for (;;) {
            while (q < end && IsNameChar(*q))
                ++q;
            if (q == end)
                return NameStep::More;
            if (static_cast<unsigned char>(*q) < 0x80)
                return NameStep::Done;
            const int length = SequenceLength(q, end);
            if (length <= 0)
                return length == 0 ? NameStep::More : NameStep::Malformed;
            q += length;
        }
    };
    NameStep step = part();
    if (step == NameStep::Done && *q == ':') {
        local = ++q;
        step = part();
    }
    if (step == NameStep::Done)
        p = q;
    return step;
}

// Whether two of the attributes (name, value, name, value...) share a name.
// Writers give an element a few; a long list is sorted rather than compared
// pair by pair.
bool HasRepeatedName(const std::vector<const char*>& attributes)
{
    const size_t count = attributes.size() / 2;
    const auto name = [&](size_t i) {
        return std::string_view(attributes[2 * i], size_t(attributes[2 * i + 1] - attributes[2 * i] - 1));
    };
    if (count <= 16) {
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (name(i) == name(j))
                    return true;
            }
        }
        return false;
    }
    std::vector<std::string_view> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i)
        names.push_back(name(i));
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

}  // namespace

WorkbookStatus XmlScanner::Settle(Step step)
{
    if (step == Step::Stopped)
        m_status = m_handler.Failure();
    else
        m_status = step == Step::TooLarge ? WorkbookStatus::TooLarge : WorkbookStatus::Damaged;
    return m_status;
}

WorkbookStatus XmlScanner::Feed(std::string_view chunk)
{
    if (m_status != WorkbookStatus::Ok)
        return m_status;
    if (m_encoding == Encoding::Utf8)
        return FeedUtf8(chunk);
    if (m_encoding == Encoding::Ascii) {
        // What comes before a byte outside ASCII is read; that byte ends the part.
        const auto high = std::find_if(chunk.begin(), chunk.end(), [](char c) { return c & 0x80; });
        const WorkbookStatus status = FeedUtf8(chunk.substr(0, size_t(high - chunk.begin())));
        return status != WorkbookStatus::Ok || high == chunk.end() ? status : Settle(Step::Malformed);
    }
    std::string utf8;  // Latin-1: each byte is the character of that number
    utf8.reserve(chunk.size() * 2);
    for (const char c : chunk) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += char(0xC0 | byte >> 6);
            utf8 += char(0x80 | (byte & 0x3F));
        }
    }
    return FeedUtf8(utf8);
}

WorkbookStatus XmlScanner::Recode(std::string rest)
{
    // The declaration named another encoding: what follows it is read again
    // through Feed, which converts it.
    m_fed -= rest.size();
    return Feed(rest);
}

WorkbookStatus XmlScanner::FeedUtf8(std::string_view chunk)
{
    m_fed += chunk.size();
    size_t from = 0;  // where scanning in the chunk itself begins
    if (!m_carry.empty()) {
        // The waiting token takes what it needs of the chunk; the rest is
        // scanned where it lies.
        size_t taken = 0;
        for (;;) {
            const size_t more = std::min(chunk.size() - taken, std::max(m_carry.size(), kCarrySlice));
            m_carry.append(chunk.substr(taken, more));
            taken += more;
            Step step;
            const size_t used = Scan(m_carry.data(), m_carry.data() + m_carry.size(), m_consumed, step);
            m_consumed += used;
            if (step == Step::Recode) {
                std::string rest = m_carry.substr(used);
                rest.append(chunk.substr(taken));
                m_carry.clear();
                return Recode(std::move(rest));
            }
            if (step != Step::Done && step != Step::More)
                return Settle(step);
            if (used >= m_carry.size() - taken) {
                from = taken - (m_carry.size() - used);
                m_carry.clear();
                break;
            }
            m_carry.erase(0, used);
            if (m_carry.size() > kMaxTokenBytes)
                return Settle(Step::TooLarge);
            if (taken == chunk.size())
                return m_fed - m_lastEvent > kMaxQuietBytes ? Settle(Step::TooLarge) : WorkbookStatus::Ok;
        }
    }
    Step step;
    const size_t used = Scan(chunk.data() + from, chunk.data() + chunk.size(), m_consumed, step);
    m_consumed += used;
    if (step == Step::Recode)
        return Recode(std::string(chunk.substr(from + used)));
    if (step != Step::Done && step != Step::More)
        return Settle(step);
    if (step == Step::More) {
        m_carry.assign(chunk.substr(from + used));
        if (m_carry.size() > kMaxTokenBytes)
            return Settle(Step::TooLarge);
    }
    return m_fed - m_lastEvent > kMaxQuietBytes ? Settle(Step::TooLarge) : WorkbookStatus::Ok;
}

WorkbookStatus XmlScanner::Finish()
{
    if (m_status != WorkbookStatus::Ok)
        return m_status;
    if (m_fed - m_lastEvent > kMaxQuietBytes)
        return Settle(Step::TooLarge);
    // Anything unfinished is malformed.
    if (!m_carry.empty() || m_phase != Phase::Epilog)
        return Settle(Step::Malformed);
    return WorkbookStatus::Ok;
}

size_t XmlScanner::Scan(const char* begin, const char* end, uint64_t base, Step& step)
{
    const char* p = begin;
    step = Step::Done;
    if (m_phase == Phase::Start) {
        step = ScanDeclaration(p, end);
        if (step != Step::Done)
            return size_t(p - begin);
    }
    while (p < end) {
        const uint64_t at = base + uint64_t(p - begin);
        if (*p == '<') {
            if (end - p < 3)
                step = Step::More;
            else if (p[1] == '/')
                step = ScanEndTag(p, end, at);
            else if (p[1] == '!' && p[2] == '[')
                step = ScanCharacterData(p, end, at);
            else if (p[1] == '!')
                step = ScanComment(p, end);  // or a document type, which it refuses
            else if (p[1] == '?')
                step = ScanInstruction(p, end);
            else if (m_phase == Phase::Epilog)
                step = Step::Malformed;  // a second root
            else
                step = ScanStartTag(p, end, at);
        } else if (m_phase == Phase::Content) {
            step = ScanText(p, end, at);
        } else {
            // Around the root only white space, which is no event.
            while (p < end && IsSpace(*p))
                ++p;
            if (p < end && *p != '<')
                step = Step::Malformed;
        }
        if (step != Step::Done)
            break;
    }
    return size_t(p - begin);
}

XmlScanner::Step XmlScanner::ScanDeclaration(const char*& p, const char* end)
{
    const char* q = p;
    if (q < end && static_cast<unsigned char>(*q) == 0xEF) {
        if (end - q < 3)
            return Step::More;
        if (std::memcmp(q, "\xEF\xBB\xBF", 3) != 0)
            return Step::Malformed;
        q += 3;
    }
    if (end - q < 2)
        return Step::More;
    if (q[0] == '<' && q[1] == '?' && end - q < 6)
        return Step::More;
    // Anything but "<?xml" and a space starts the content, or an instruction.
    if (q[0] != '<' || q[1] != '?' || std::memcmp(q, "<?xml", 5) != 0 || (!IsSpace(q[5]) && q[5] != '?')) {
        p = q;
        m_phase = Phase::Prolog;
        return Step::Done;
    }
    const char* close = nullptr;
    for (const char* at = q + 2; at + 1 < end; ++at) {
        if (at[0] == '?' && at[1] == '>') {
            close = at;
            break;
        }
    }
    if (!close)
        return end - q > ptrdiff_t(kMaxTokenBytes) ? Step::TooLarge : Step::More;
    if (close - q < 6 || std::memcmp(q, "<?xml", 5) != 0 || !IsSpace(q[5]))
        return Step::Malformed;

    // version, then encoding and standalone if given, each after white space.
    const char* d = q + 5;
    const auto pseudoAttribute = [&](std::string_view name, std::string_view& value) {
        const char* r = d;
        if (r == close || !IsSpace(*r))
            return false;
        while (r < close && IsSpace(*r))
            ++r;
        if (std::string_view(r, size_t(close - r)).substr(0, name.size()) != name)
            return false;
        r += name.size();
        while (r < close && IsSpace(*r))
            ++r;
        if (r == close || *r != '=')
            return false;
        ++r;
        while (r < close && IsSpace(*r))
            ++r;
        if (r == close || (*r != '"' && *r != '\''))
            return false;
        const char quote = *r++;
        const char* start = r;
        while (r < close && *r != quote)
            ++r;
        if (r == close)
            return false;
        value = std::string_view(start, size_t(r - start));
        d = r + 1;
        return true;
    };
    std::string_view value;
    if (!pseudoAttribute("version", value) || value != "1.0")
        return Step::Malformed;
    if (pseudoAttribute("encoding", value)) {
        std::string name(value);
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(c | 0x20); });
        if (name == "iso-8859-1")
            m_encoding = Encoding::Latin1;
        else if (name == "us-ascii")
            m_encoding = Encoding::Ascii;
        else if (name != "utf-8")
            return Step::Malformed;
    }
    if (pseudoAttribute("standalone", value) && value != "yes" && value != "no")
        return Step::Malformed;
    while (d < close && IsSpace(*d))
        ++d;
    if (d != close)
        return Step::Malformed;
    p = close + 2;
    m_phase = Phase::Prolog;
    return m_encoding == Encoding::Utf8 ? Step::Done : Step::Recode;
}

XmlScanner::Step XmlScanner::ScanComment(const char*& p, const char* end)
{
    constexpr std::string_view kOpen = "<!--";
    const std::string_view start(p, size_t(std::min<ptrdiff_t>(end - p, 4)));
    if (!kOpen.starts_with(start))
        return Step::Malformed;
    if (start.size() < kOpen.size())
        return Step::More;
    // No "--" inside, so the first one must close it. A comment is no event.
    for (const char* q = p + 4; q < end;) {
        const char c = *q;
        if (c == '-') {
            if (end - q < 3)
                return Step::More;
            if (q[1] == '-') {
                if (q[2] != '>')
                    return Step::Malformed;
                p = q + 3;
                return Step::Done;
            }
            ++q;
        } else {
            const int length = MarkupTextLength(q, end);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            q += length;
        }
    }
    return Step::More;
}

// A character data section is text as it stands, its line ends made line
// feeds; an empty one is no event.
XmlScanner::Step XmlScanner::ScanCharacterData(const char*& p, const char* end, uint64_t at)
{
    constexpr std::string_view kOpen = "<![CDATA[";
    const std::string_view start(p, size_t(std::min<ptrdiff_t>(end - p, ptrdiff_t(kOpen.size()))));
    if (!kOpen.starts_with(start) || (start.size() == kOpen.size() && m_phase != Phase::Content))
        return Step::Malformed;
    if (start.size() < kOpen.size())
        return Step::More;
    const char* const first = p + kOpen.size();
    const char* q = first;
    const char* plain = first;
    bool decoded = false;
    for (;;) {
        if (q == end)
            return Step::More;
        const char c = *q;
        if (c == ']') {
            if (end - q < 3)
                return Step::More;
            if (q[1] == ']' && q[2] == '>')
                break;
            ++q;
        } else if (kPlainText[static_cast<unsigned char>(c)] || c == '<' || c == '&') {
            ++q;
        } else if (c == '\r') {
            if (end - q < 2)
                return Step::More;
            if (!decoded) {
                m_text.clear();
                decoded = true;
            }
            m_text.append(plain, size_t(q - plain));
            m_text += '\n';
            q += q[1] == '\n' ? 2 : 1;
            plain = q;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const int length = SequenceLength(q, end);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            q += length;
        } else {
            return Step::Malformed;
        }
    }
    std::string_view text(first, size_t(q - first));
    if (decoded) {
        m_text.append(plain, size_t(q - plain));
        text = m_text;
    }
    if (!text.empty()) {
        m_lastEvent = at;
        m_handler.OnText(text);
        if (m_handler.Failure() != WorkbookStatus::Ok)
            return Step::Stopped;
    }
    p = q + 3;
    return Step::Done;
}

// A processing instruction is for some other program: no event. Its target
// may not be "xml" in any case, which only the declaration may use.
XmlScanner::Step XmlScanner::ScanInstruction(const char*& p, const char* end)
{
    const char* q = p + 2;
    const char* local = nullptr;
    if (const NameStep step = ScanName(q, end, local); step != NameStep::Done)
        return step == NameStep::More ? Step::More : Step::Malformed;
    if (q - p == 5 && (p[2] | 0x20) == 'x' && (p[3] | 0x20) == 'm' && (p[4] | 0x20) == 'l')
        return Step::Malformed;
    if (*q != '?' && !IsSpace(*q))
        return Step::Malformed;
    for (;;) {
        if (q == end)
            return Step::More;
        const char c = *q;
        if (c == '?') {
            if (end - q < 2)
                return Step::More;
            if (q[1] == '>') {
                p = q + 2;
                return Step::Done;
            }
            ++q;
        } else {
            const int length = MarkupTextLength(q, end);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            q += length;
        }
    }
}

// Decoded, a value is never longer than it was written, and its name and
// value with their two ends never longer than they were with '=' and quotes;
// so an element's attributes fit where the element does.
XmlScanner::Step XmlScanner::ScanValue(const char*& p, const char* end, char quote, char*& out)
{
    const char* q = p;
    for (;;) {
        // Values are short: copied as they are scanned.
        while (q < end && kPlainValue[static_cast<unsigned char>(*q)])
            *out++ = *q++;
        if (q == end)
            return Step::More;
        const char c = *q;
        if (c == quote) {
            p = q + 1;
            return Step::Done;
        }
        if (c == '"' || c == '\'') {
            *out++ = c;
            ++q;
        } else if (c == '\t' || c == '\n') {
            *out++ = ' ';  // white space in a value reads as a space
            ++q;
        } else if (c == '\r') {
            // So does a line end, a carriage return with a line feed included.
            if (end - q < 2)
                return Step::More;
            *out++ = ' ';
            q += q[1] == '\n' ? 2 : 1;
        } else if (c == '&') {
            int written = 0;
            const int length = DecodeReference(q, end, out, written);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            out += written;
            q += length;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const int length = SequenceLength(q, end);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            std::memcpy(out, q, size_t(length));
            out += length;
            q += length;
        } else {
            return Step::Malformed;  // '<', a control character
        }
    }
}

XmlScanner::Step XmlScanner::ScanStartTag(const char*& p, const char* end, uint64_t at)
{
    const char* q = p + 1;
    const char* local = nullptr;
    if (const NameStep step = ScanName(q, end, local); step != NameStep::Done)
        return step == NameStep::More ? Step::More : Step::Malformed;
    const std::string_view rawName(p + 1, size_t(q - p - 1));
    const std::string_view localName(local, size_t(q - local));
    // Room for the attributes as the element is long, at most to the end of the piece.
    const size_t room = size_t(end - q) + 4;
    if (room > m_attributeRoom) {
        m_attributeRoom = std::max(room, size_t(4096));
        m_attributeBytes.reset(new char[m_attributeRoom]);
    }
    char* const bytes = m_attributeBytes.get();
    char* out = bytes;
    m_attributes.clear();  // names and values
    bool empty = false;
    for (;;) {
        const char* spaceStart = q;
        while (q < end && IsSpace(*q))
            ++q;
        if (q == end)
            return Step::More;
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (end - q < 2)
                return Step::More;
            if (q[1] != '>')
                return Step::Malformed;
            q += 2;
            empty = true;
            break;
        }
        if (q == spaceStart)
            return Step::Malformed;
        const char* name = q;
        const char* ignored = nullptr;
        if (const NameStep step = ScanName(q, end, ignored); step != NameStep::Done)
            return step == NameStep::More ? Step::More : Step::Malformed;
        const size_t nameLength = size_t(q - name);
        while (q < end && IsSpace(*q))
            ++q;
        if (q == end)
            return Step::More;
        if (*q != '=')
            return Step::Malformed;
        ++q;
        while (q < end && IsSpace(*q))
            ++q;
        if (q == end)
            return Step::More;
        if (*q != '"' && *q != '\'')
            return Step::Malformed;
        const char quote = *q++;
        m_attributes.push_back(out);
        for (size_t i = 0; i < nameLength; ++i)
            *out++ = name[i];
        *out++ = '\0';
        m_attributes.push_back(out);
        if (const Step step = ScanValue(q, end, quote, out); step != Step::Done)
            return step;
        *out++ = '\0';
    }
    if (HasRepeatedName(m_attributes))
        return Step::Malformed;  // an attribute given twice
    m_attributes.push_back(nullptr);

    if (!empty) {
        if (m_nameEnds.size() >= kMaxDepth)
            return Step::TooLarge;
        m_openNames.append(rawName);
        m_nameEnds.push_back(uint32_t(m_openNames.size()));
    }
    m_lastEvent = at;
    m_handler.OnStart(localName, m_attributes.data());
    // The full parser ends an empty element even when its start stopped the parse.
    if (empty)
        m_handler.OnEnd(localName);
    if (m_handler.Failure() != WorkbookStatus::Ok)
        return Step::Stopped;
    if (m_phase == Phase::Prolog)
        m_phase = empty ? Phase::Epilog : Phase::Content;
    p = q;
    return Step::Done;
}

XmlScanner::Step XmlScanner::ScanEndTag(const char*& p, const char* end, uint64_t at)
{
    const char* q = p + 2;
    const char* local = nullptr;
    if (const NameStep step = ScanName(q, end, local); step != NameStep::Done)
        return step == NameStep::More ? Step::More : Step::Malformed;
    const std::string_view rawName(p + 2, size_t(q - p - 2));
    const std::string_view localName(local, size_t(q - local));
    while (q < end && IsSpace(*q))
        ++q;
    if (q == end)
        return Step::More;
    if (*q != '>' || m_nameEnds.empty())
        return Step::Malformed;
    ++q;
    const size_t top = m_nameEnds.size() > 1 ? m_nameEnds[m_nameEnds.size() - 2] : 0;
    if (m_openNames.size() - top != rawName.size())
        return Step::Malformed;
    const char* open = m_openNames.data() + top;
    for (size_t i = 0; i < rawName.size(); ++i) {
        if (open[i] != rawName[i])
            return Step::Malformed;
    }
    m_openNames.resize(top);
    m_nameEnds.pop_back();
    m_lastEvent = at;
    m_handler.OnEnd(localName);
    if (m_handler.Failure() != WorkbookStatus::Ok)
        return Step::Stopped;
    if (m_nameEnds.empty())
        m_phase = Phase::Epilog;
    p = q;
    return Step::Done;
}

XmlScanner::Step XmlScanner::ScanText(const char*& p, const char* end, uint64_t at)
{
    // Plain stretches are handed over as they lie; text with references or
    // carriage returns is decoded into m_text first.
    const char* q = p;
    const char* plain = p;
    bool decoded = false;
    for (;;) {
        while (q < end && kPlainText[static_cast<unsigned char>(*q)])
            ++q;
        if (q == end)
            return Step::More;
        const char c = *q;
        if (c == '<')
            break;
        if (c == ']') {
            if (end - q < 3)
                return Step::More;
            if (q[1] == ']' && q[2] == '>')
                return Step::Malformed;  // not allowed in text
            ++q;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const int length = SequenceLength(q, end);
            if (length <= 0)
                return length == 0 ? Step::More : Step::Malformed;
            q += length;
        } else if (c == '&' || c == '\r') {
            if (!decoded) {
                m_text.clear();
                decoded = true;
            }
            m_text.append(plain, size_t(q - plain));
            if (c == '&') {
                char character[4];
                int written = 0;
                const int length = DecodeReference(q, end, character, written);
                if (length <= 0)
                    return length == 0 ? Step::More : Step::Malformed;
                m_text.append(character, size_t(written));
                q += length;
            } else {
                // A line ends in a line feed, whichever way it was written.
                if (end - q < 2)
                    return Step::More;
                m_text += '\n';
                q += q[1] == '\n' ? 2 : 1;
            }
            plain = q;
        } else {
            return Step::Malformed;  // a control character
        }
    }
    std::string_view text(p, size_t(q - p));
    if (decoded) {
        m_text.append(plain, size_t(q - plain));
        text = m_text;
    }
    m_lastEvent = at;
    m_handler.OnText(text);
    if (m_handler.Failure() != WorkbookStatus::Ok)
        return Step::Stopped;
    p = q;
    return Step::Done;
}

}  // namespace tolvane
