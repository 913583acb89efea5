#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tolvane {

// A conversion between two character sets through iconv. At each byte that
// cannot be converted, `onBad` sees the rest of the input, appends its
// replacement to the output and returns how many bytes to skip (at least 1).
class CharsetConverter {
public:
    using OnBad = std::function<size_t(std::string_view rest, std::string& out)>;

    CharsetConverter(const char* to, const char* from);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // False when iconv knows no such conversion; Convert then gives nothing.
    bool IsOpen() const;
    std::string Convert(std::string_view in, const OnBad& onBad);

private:
    void* m_cd;
};

// A conversion from the Windows code page `codePage` (the number a workbook
// stores) to `to`; nothing when iconv knows no charset for that page. The
// Macintosh pages go by their iconv names, which differ between iconv
// implementations: each known name is tried.
std::unique_ptr<CharsetConverter> OpenCodePage(const char* to, uint16_t codePage);

// Whether `codePage` is a Macintosh one (10000 to 10082, and 32768, the
// number early Excel gave Mac Roman): no Windows page reads those bytes.
bool IsMacCodePage(uint16_t codePage);

}  // namespace tolvane
