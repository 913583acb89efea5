#include "workbook/compound/ReadBuffer.h"

#include <mutex>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace tolvane {

namespace {

// From this size on the heap would map fresh pages anyway.
constexpr size_t kMappedFrom = size_t(128) << 10;
// Room up to this size is kept for the next buffer once it is given back,
// as the heap keeps what it hands out below its own mapping limit: a
// program that opens workbook after workbook then pays for the pages once.
constexpr size_t kMostKept = size_t(32) << 20;

// The room last given back, for the next buffer it is large enough for.
struct KeptRoom {
    std::mutex mutex;
    void* data = nullptr;
    size_t size = 0;
};

KeptRoom& Kept()
{
    // Never destroyed: a buffer may still be given back while the program ends.
    static KeptRoom* const kept = new KeptRoom;
    return *kept;
}

void* TakeKept(size_t size, size_t& mapped)
{
    KeptRoom& kept = Kept();
    void* taken = nullptr;
    size_t takenSize = 0;
    {
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.data && kept.size >= size && kept.size / 2 < size) {
            taken = std::exchange(kept.data, nullptr);
            takenSize = std::exchange(kept.size, 0);
        }
    }
    mapped = takenSize;
    return taken;
}

void GiveBack(void* data, size_t size)
{
    if (size <= kMostKept) {
        KeptRoom& kept = Kept();
        const std::lock_guard<std::mutex> lock(kept.mutex);
        std::swap(kept.data, data);
        std::swap(kept.size, size);
    }
    if (data)
        ::munmap(data, size);
}

}  // namespace

ReadBuffer::ReadBuffer(ReadBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

ReadBuffer& ReadBuffer::operator=(ReadBuffer&& other) noexcept
{
    if (this != &other) {
        clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

ReadBuffer::~ReadBuffer()
{
    clear();
}

void ReadBuffer::clear()
{
    if (m_mapped > 0)
        GiveBack(m_data, m_mapped);
    else
        ::operator delete(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

void ReadBuffer::Allocate(size_t size)
{
    clear();
    if (size == 0)
        return;
    if (size < kMappedFrom) {
        m_data = static_cast<uint8_t*>(::operator new(size));
    } else if (void* kept = TakeKept(size, m_mapped)) {
        m_data = static_cast<uint8_t*>(kept);
    } else {
        void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(mapped);
        m_mapped = size;
    }
    m_size = size;
}

}  // namespace tolvane
