#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tolvane::xls {

// Little-endian reads from one record's body. A read past the end yields 0
// and marks the reader failed, so parsers check ok() once after a group of
// reads instead of bounds-checking every field.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) { }

    uint8_t U8() { return Take(1) ? m_bytes[m_pos - 1] : 0; }
    uint16_t U16()
    {
        if (!Take(2))
            return 0;
        return static_cast<uint16_t>(m_bytes[m_pos - 2] | m_bytes[m_pos - 1] << 8);
    }
    uint32_t U32()
    {
        uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    double F64()
    {
        uint64_t bits = U32();
        bits |= static_cast<uint64_t>(U32()) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::span<const uint8_t> Bytes(size_t count)
    {
        if (!Take(count))
            return {};
        return m_bytes.subspan(m_pos - count, count);
    }
    void Skip(size_t count) { Take(count); }

    size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool ok() const { return m_ok; }

private:
    bool Take(size_t count)
    {
        if (!m_ok || count > m_bytes.size() - m_pos) {
            m_ok = false;
            m_pos = m_bytes.size();
            return false;
        }
        m_pos += count;
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

}  // namespace tolvane::xls
