#pragma once

// Small GIF streams put together block by block. The walker never decodes
// pixels, so image data is a token sub-block.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tolvane::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Signature and logical screen, with a 2-entry global colour table or none.
inline Bytes Header(std::uint16_t width = 10, std::uint16_t height = 8, bool colourTable = true)
{
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a', std::uint8_t(width), std::uint8_t(width >> 8),
        std::uint8_t(height), std::uint8_t(height >> 8), std::uint8_t(colourTable ? 0x80 : 0x00), 0, 0};
    if (colourTable) {
        bytes.insert(bytes.end(), {0, 0, 0, 255, 255, 255});
    }
    return bytes;
}

inline Bytes Control(std::uint16_t delay, std::uint8_t disposal)
{
    return {0x21, 0xF9, 0x04, std::uint8_t((disposal << 2) | 1), std::uint8_t(delay),
        std::uint8_t(delay >> 8), 0, 0};
}

inline Bytes Image(
    std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height, bool localTable = false)
{
    Bytes bytes = {0x2C, std::uint8_t(left), std::uint8_t(left >> 8), std::uint8_t(top),
        std::uint8_t(top >> 8), std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
        std::uint8_t(height >> 8), std::uint8_t(localTable ? 0x81 : 0x00)};
    if (localTable) {
        bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // 4 entries
    }
    bytes.insert(bytes.end(), {0x02, 0x03, 0xAA, 0xBB, 0xCC, 0x01, 0xDD, 0x00});
    return bytes;
}

inline Bytes Application()
{
    return {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00,
        0x00};
}

inline Bytes Comment(const std::string& text)
{
    Bytes bytes = {0x21, 0xFE, std::uint8_t(text.size())};
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    bytes.push_back(0);
    return bytes;
}

inline Bytes PlainText()
{
    return {0x21, 0x01, 0x0C, 0, 0, 0, 0, 8, 0, 8, 0, 4, 4, 1, 0, 0x02, 'h', 'i', 0x00};
}

inline Bytes Trailer()
{
    return {0x3B};
}

}  // namespace tolvane::test
