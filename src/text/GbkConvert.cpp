#include "text/GbkConvert.h"

#include "text/CharsetConverter.h"

namespace tolvane {

namespace {

size_t Utf8SequenceLength(std::string_view rest)
{
    auto lead = static_cast<unsigned char>(rest[0]);
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > rest.size())
        return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    // One conversion descriptor per direction and thread, opened on first use.
    thread_local CharsetConverter converter("UTF-8", "GBK");
    return converter.Convert(gbk, [](std::string_view, std::string& out) {
        out += "\xEF\xBF\xBD";
        return size_t {1};
    });
}

Text Utf8ToGbk(std::string_view utf8)
{
    thread_local CharsetConverter converter("GBK", "UTF-8");
    return converter.Convert(utf8, [](std::string_view rest, std::string& out) {
        out += '?';
        return Utf8SequenceLength(rest);
    });
}

}  // namespace tolvane
