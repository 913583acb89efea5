#include "payroll/TextSource.h"

#include <vector>

#include "payroll/LineSplitter.h"
#include "payroll/SeparatedSource.h"
#include "text/CharsetConverter.h"

namespace tolvane {

SourceEncoding DetectSourceEncoding(const ByteInput& input)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return SourceEncoding::Gbk;
    EncodingDetector detector;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const Result<size_t> got = stream->Read(buffer.data(), buffer.size());
        if (!got)
            return SourceEncoding::Gbk;
        if (*got == 0 || !detector.Feed(std::string_view(buffer.data(), *got)))
            break;
    }
    return detector.Encoding();
}

void ReadTextSource(ValidationState& state, const ByteInput& input, const TextList& ownBankPrefixes)
{
    const SourceEncoding encoding = DetectSourceEncoding(input);
    state.m_sourceEncoding = encoding;
    switch (encoding) {
    case SourceEncoding::Gbk:
    case SourceEncoding::Workbook: {
        SeparatedSource source(state, ownBankPrefixes);
        ReadLines(input, source);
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
        constexpr uint64_t kMostUtf16Bytes = 256ull << 20;
        const Result<std::string> bytes = ReadFileBytes(input, kMostUtf16Bytes);
        if (!bytes)
            return;  // read as a source without lines, as any unreadable one
        CharsetConverter converter("UTF-8", encoding == SourceEncoding::Utf16Le ? "UTF-16LE" : "UTF-16BE");
        const std::string utf8 =
            converter.Convert(std::string_view(*bytes).substr(ByteOrderMarkLength(encoding)),
                [](std::string_view, std::string& out) {
                    out += "\xEF\xBF\xBD";  // a lone surrogate or a cut-off unit
                    return size_t {2};
                });
        SeparatedSource source(state, ownBankPrefixes, true);
        ReadTextLines(utf8, source);
        return;
    }
    }
}

}  // namespace tolvane
