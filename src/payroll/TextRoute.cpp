#include "payroll/TextRoute.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "payroll/LineSplitter.h"
#include "payroll/SeparatedLines.h"
#include "text/CharsetConverter.h"

namespace tolvane {

SourceEncoding DetectSourceEncoding(const ByteInput& input)
{
    return DecideSourceEncoding(input).encoding;
}

EncodingChoice DecideSourceEncoding(const ByteInput& input)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return {};
    EncodingDetector detector;
    // Most sources are decided by their first lines: the first read is short
    // and the buffer is not cleared, so a small source writes only a page of it.
    constexpr size_t kBufferBytes = kReadPieceBytes;
    constexpr size_t kFirstReadBytes = size_t {4} << 10;
    const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    for (size_t want = kFirstReadBytes;; want = kBufferBytes) {
        const Result<size_t> got = stream->Read(buffer.get(), want);
        if (!got)
            return {};
        if (*got == 0 || !detector.Feed(std::string_view(buffer.get(), *got)))
            break;
    }
    return detector.Choice();
}

namespace {

// A UTF-16 source after its byte-order mark (`markLength` bytes, none when
// the clerk named the encoding of a source without one), converted to UTF-8
// a piece at a time so a source of any size needs only a bounded buffer. A piece never
// ends inside a surrogate pair; a lone surrogate or a cut-off last unit
// becomes U+FFFD, which fails its record as a character GBK cannot hold.
void ReadUtf16Lines(const ByteInput& input, bool littleEndian, size_t markLength, LineSink& sink)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return;
    CharsetConverter converter("UTF-8", littleEndian ? "UTF-16LE" : "UTF-16BE");
    const CharsetConverter::OnBad replace = [](std::string_view rest, std::string& out) {
        out += "\xEF\xBF\xBD";
        return std::min<size_t>(2, rest.size());
    };
    LineSplitter splitter(sink);
    std::string pending;
    std::vector<char> buffer(1 << 20);
    size_t markLeft = markLength;
    for (;;) {
        const Result<size_t> got = stream->Read(buffer.data(), buffer.size());
        if (!got)
            return;  // as for any source: a read error ends the lines where it happens
        if (*got == 0)
            break;
        pending.append(buffer.data(), *got);
        const size_t mark = std::min(markLeft, pending.size());
        pending.erase(0, mark);
        markLeft -= mark;
        size_t cut = pending.size() & ~size_t {1};
        if (cut >= 2) {
            const auto high = static_cast<unsigned char>(pending[littleEndian ? cut - 1 : cut - 2]);
            if (high >= 0xD8 && high <= 0xDB)
                cut -= 2;  // the pair ends in the next piece
        }
        if (!splitter.Feed(converter.Convert(std::string_view(pending).substr(0, cut), replace)))
            return;
        pending.erase(0, cut);
    }
    if (!pending.empty() && !splitter.Feed(converter.Convert(pending, replace)))
        return;
    splitter.Finish();
}

// The first bytes of the source, enough for any byte-order mark.
std::string SourceHead(const ByteInput& input)
{
    char head[3];
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return {};
    size_t got = 0;
    while (got < sizeof head) {
        const Result<size_t> read = stream->Read(head + got, sizeof head - got);
        if (!read || *read == 0)
            break;
        got += *read;
    }
    return std::string(head, got);
}

// The encoding to read the source in, and how many bytes of mark to skip.
ChosenReading ChooseReading(ValidationState& state, const ByteInput& input)
{
    if (state.m_readAs && *state.m_readAs != SourceEncoding::Workbook)
        return ReadingChosen(*state.m_readAs, SourceHead(input));
    const EncodingChoice choice = DecideSourceEncoding(input);
    state.m_encodingUndecided = choice.undecided;
    return {choice.encoding, ByteOrderMarkLength(choice.encoding)};
}

}  // namespace

void ReadTextSource(ValidationState& state, const ByteInput& input, const TextList& ownBankPrefixes)
{
    const ChosenReading reading = ChooseReading(state, input);
    const SourceEncoding encoding = reading.encoding;
    state.m_sourceEncoding = encoding;
    switch (encoding) {
    case SourceEncoding::Gbk:
    case SourceEncoding::Workbook: {
        SeparatedLines source(state, ownBankPrefixes);
        ReadLines(input, source);
        return;
    }
    case SourceEncoding::Utf8:
    case SourceEncoding::Utf8WithBom: {
        SeparatedLines source(state, ownBankPrefixes, true, reading.markLength);
        ReadLines(input, source);
        return;
    }
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be: {
        SeparatedLines source(state, ownBankPrefixes, true);
        ReadUtf16Lines(input, encoding == SourceEncoding::Utf16Le, reading.markLength, source);
        return;
    }
    }
}

}  // namespace tolvane
