#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvane {

// Room for bytes that a read is about to fill, left unset when made since the
// read writes every one. A fresh page costs a fault the first time it is
// written, and a workbook stream of megabytes would take a thousand of them
// one by one in the middle of the read: room of that size is mapped with
// every page in place at once, which costs a good part less, and the last
// room given back is kept for the next buffer that fits in it.
class ReadBuffer {
public:
    ReadBuffer() = default;
    ReadBuffer(ReadBuffer&& other) noexcept;
    ReadBuffer& operator=(ReadBuffer&& other) noexcept;
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;
    ~ReadBuffer();

    // Drops what the buffer held and makes room for exactly `size` bytes,
    // whose values are unset. Throws std::bad_alloc when there is no room.
    void Allocate(size_t size);
    void clear();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t* begin() { return m_data; }
    uint8_t* end() { return m_data + m_size; }
    const uint8_t* begin() const { return m_data; }
    const uint8_t* end() const { return m_data + m_size; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;  // bytes mapped by Allocate itself; 0 for room from the heap
};

// Room for `size` bytes about to be read, in either kind of buffer.
inline void MakeRoom(ReadBuffer& bytes, size_t size) { bytes.Allocate(size); }
inline void MakeRoom(std::vector<uint8_t>& bytes, size_t size) { bytes.resize(size); }

}  // namespace tolvane
