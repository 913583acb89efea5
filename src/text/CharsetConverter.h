#pragma once

#include <cstddef>
#include <functional>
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

}  // namespace tolvane
