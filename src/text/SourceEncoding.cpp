#include "text/SourceEncoding.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "text/Utf8.h"

namespace tolvane {

namespace {

SourceEncoding ByMark(std::string_view head, bool& marked)
{
    marked = true;
    if (head.starts_with("\xEF\xBB\xBF"))
        return SourceEncoding::Utf8WithBom;
    if (head.starts_with("\xFF\xFE"))
        return SourceEncoding::Utf16Le;
    if (head.starts_with("\xFE\xFF"))
        return SourceEncoding::Utf16Be;
    marked = false;
    return SourceEncoding::Gbk;
}

SourceEncoding ByContent(const Utf8Scanner& scanner)
{
    return scanner.Valid() && scanner.SawMultiByte() ? SourceEncoding::Utf8 : SourceEncoding::Gbk;
}

}  // namespace

const char* SourceEncodingName(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Gbk:
        return "GBK";
    case SourceEncoding::Utf8:
        return "UTF-8";
    case SourceEncoding::Utf8WithBom:
        return "UTF-8 BOM";
    case SourceEncoding::Utf16Le:
        return "UTF-16LE";
    case SourceEncoding::Utf16Be:
        return "UTF-16BE";
    case SourceEncoding::Workbook:
        return "workbook";
    }
    return "GBK";
}

size_t ByteOrderMarkLength(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Utf8WithBom:
        return 3;
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be:
        return 2;
    default:
        return 0;
    }
}

SourceEncoding DetectTextEncoding(std::string_view bytes)
{
    bool marked;
    const SourceEncoding mark = ByMark(bytes, marked);
    if (marked)
        return mark;
    Utf8Scanner scanner;
    scanner.Feed(bytes);
    return ByContent(scanner);
}

SourceEncoding DetectFileEncoding(const std::string& path)
{
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return SourceEncoding::Gbk;
    std::vector<char> buffer(1 << 16);
    Utf8Scanner scanner;
    bool first = true;
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        const std::string_view piece(buffer.data(), got);
        if (first) {
            first = false;
            bool marked;
            const SourceEncoding mark = ByMark(piece, marked);
            if (marked)
                return mark;
        }
        scanner.Feed(piece);
        // GBK text with any Chinese in it stops being UTF-8 within its first characters.
        if (!scanner.StillValid() || got < buffer.size())
            break;
    }
    if (std::ferror(file.get()))
        return SourceEncoding::Gbk;
    return ByContent(scanner);
}

}  // namespace tolvane
