#include "payroll/TextSource.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "payroll/LineSplitter.h"
#include "payroll/PrecheckedRead.h"
#include "payroll/SeparatedSource.h"
#include "text/CharsetConverter.h"

namespace tolvane {

SourceEncoding DetectSourceEncoding(const ByteInput& input)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return SourceEncoding::Gbk;
    EncodingDetector detector;
    // Most sources are decided by their first lines: the first read is short
    // and the buffer is not cleared, so a small source writes only a page of it.
    constexpr size_t kBufferBytes = size_t {1} << 16;
    constexpr size_t kFirstReadBytes = size_t {4} << 10;
    const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    for (size_t want = kFirstReadBytes;; want = kBufferBytes) {
        const Result<size_t> got = stream->Read(buffer.get(), want);
        if (!got)
            return SourceEncoding::Gbk;
        if (*got == 0 || !detector.Feed(std::string_view(buffer.get(), *got)))
            break;
    }
    return detector.Encoding();
}

namespace {

// A UTF-16 source after its byte-order mark, converted to UTF-8 a piece at a
// time so a source of any size needs only a bounded buffer. A piece never
// ends inside a surrogate pair; a lone surrogate or a cut-off last unit
// becomes U+FFFD, which fails its record as a character GBK cannot hold.
void ReadUtf16Lines(const ByteInput& input, bool littleEndian, LineSink& sink)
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
    size_t markLeft = ByteOrderMarkLength(SourceEncoding::Utf16Le);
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

}  // namespace

void ReadTextSource(ValidationState& state, const ByteInput& input, const TextList& ownBankPrefixes)
{
    const SourceEncoding encoding = DetectSourceEncoding(input);
    state.m_sourceEncoding = encoding;
    switch (encoding) {
    case SourceEncoding::Gbk:
    case SourceEncoding::Workbook: {
        SeparatedSource source(state, ownBankPrefixes);
        ReadSeparatedLines(input, source);
        return;
    }
    case SourceEncoding::Utf8:
    case SourceEncoding::Utf8WithBom: {
        SeparatedSource source(state, ownBankPrefixes, true, ByteOrderMarkLength(encoding));
        ReadLines(input, source);
        return;
    }
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be: {
        SeparatedSource source(state, ownBankPrefixes, true);
        ReadUtf16Lines(input, encoding == SourceEncoding::Utf16Le, source);
        return;
    }
    }
}

}  // namespace tolvane
