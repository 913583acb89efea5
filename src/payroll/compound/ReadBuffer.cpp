#include "payroll/compound/ReadBuffer.h"

#include <new>
#include <utility>

#include <sys/mman.h>

namespace tolvane {

namespace {

// From this size on the heap would map fresh pages anyway.
constexpr size_t kMappedFrom = size_t(128) << 10;

}  // namespace

ReadBuffer::ReadBuffer(ReadBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

ReadBuffer& ReadBuffer::operator=(ReadBuffer&& other) noexcept
{
    if (this != &other) {
        clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

ReadBuffer::~ReadBuffer()
{
    clear();
}

void ReadBuffer::clear()
{
    if (m_mapped)
        ::munmap(m_data, m_size);
    else
        ::operator delete(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

void ReadBuffer::Allocate(size_t size)
{
    clear();
    if (size == 0)
        return;
    if (size < kMappedFrom) {
        m_data = static_cast<uint8_t*>(::operator new(size));
    } else {
        void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<uint8_t*>(mapped);
        m_mapped = true;
    }
    m_size = size;
}

}  // namespace tolvane
