#include "text/CharsetConverter.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <iconv.h>

namespace tolvane {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

}  // namespace

CharsetConverter::CharsetConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) { }

CharsetConverter::~CharsetConverter()
{
    if (IsOpen())
        iconv_close(static_cast<iconv_t>(m_cd));
}

bool CharsetConverter::IsOpen() const
{
    return static_cast<iconv_t>(m_cd) != kClosed;
}

std::string CharsetConverter::Convert(std::string_view in, const OnBad& onBad)
{
    std::string out;
    if (!IsOpen())
        return out;
    const auto cd = static_cast<iconv_t>(m_cd);
    out.reserve(in.size() * 3 / 2 + 4);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int why = rc == static_cast<size_t>(-1) ? errno : 0;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (why == 0 || why == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a character cut off at the end: replace and skip.
        const size_t skip =
            std::min(srcLeft, std::max<size_t>(1, onBad(std::string_view(src, srcLeft), out)));
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace tolvane
