#include "payroll/compound/ReadBuffer.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace tolvane {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = 4096;
// A huge page costs about as much to clear as a few dozen faults of small
// pages, so a tail of less than this many bytes stays in small ones.
constexpr size_t kLeastHugeTail = kHugePage / 8;

size_t RoundUp(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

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
        ::munmap(m_data, m_mapped);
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
    if (size < kHugePage) {
        m_data = static_cast<uint8_t*>(::operator new(size));
        m_size = size;
        return;
    }
    size_t huge = size / kHugePage * kHugePage;
    if (size - huge >= kLeastHugeTail)
        huge += kHugePage;
    const size_t mapped = std::max(huge, RoundUp(size, kPage));
    // Mapped with room to spare, so that a start on a huge-page boundary lies
    // inside; the spare pages on either side go back at once.
    const size_t reserved = mapped + kHugePage - kPage;
    void* raw = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto* first = static_cast<uint8_t*>(raw);
    auto* aligned = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(first), kHugePage));
    if (aligned > first)
        ::munmap(first, size_t(aligned - first));
    if (uint8_t* after = aligned + mapped; after < first + reserved)
        ::munmap(after, size_t(first + reserved - after));
    // Only advice: without huge pages the buffer works the same.
    ::madvise(aligned, huge, MADV_HUGEPAGE);
    m_data = aligned;
    m_size = size;
    m_mapped = mapped;
}

}  // namespace tolvane
