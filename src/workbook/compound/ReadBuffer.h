#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tolvane {

// Room for bytes that a read is about to fill, left unset when made since the
// read writes every one: a stream of megabytes is not cleared first.
class ReadBuffer {
public:
    ReadBuffer() = default;
    ReadBuffer(ReadBuffer&& other) noexcept { *this = std::move(other); }
    ReadBuffer& operator=(ReadBuffer&& other) noexcept
    {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    // Drops what the buffer held and makes room for exactly `size` bytes,
    // whose values are unset. Throws std::bad_alloc when there is no room.
    void Allocate(size_t size);
    void clear();

    uint8_t* data() { return m_data.get(); }
    const uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + m_size; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + m_size; }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
};

// Room for `size` bytes about to be read, in either kind of buffer.
inline void MakeRoom(ReadBuffer& bytes, size_t size)
{
    bytes.Allocate(size);
}
inline void MakeRoom(std::vector<uint8_t>& bytes, size_t size)
{
    bytes.resize(size);
}

}  // namespace tolvane
