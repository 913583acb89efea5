#include "payroll/workbook/ThreadTeam.h"

#include <system_error>

namespace tolvane {

ThreadTeam::ThreadTeam(unsigned size) : m_size(size)
{
    if (size == 0)
        return;
    try {
        m_first = std::thread([this] { Member(0); });
    } catch (const std::system_error&) {
        // No thread to be had: the job's caller does the work alone.
    }
}

ThreadTeam::~ThreadTeam()
{
    uint32_t waiting = 0;
    if (m_state.compare_exchange_strong(waiting, kDismissed, std::memory_order_relaxed))
        m_state.notify_all();
    Join();
}

void ThreadTeam::Run(const std::function<void(unsigned)>& job)
{
    m_job = &job;
    m_state.store(kGiven, std::memory_order_release);
    m_state.notify_all();
}

void ThreadTeam::Join()
{
    if (m_first.joinable())
        m_first.join();
}

void ThreadTeam::Member(unsigned number)
{
    if (number == 0) {
        try {
            for (unsigned other = 1; other < m_size; ++other)
                m_others.emplace_back([this, other] { Member(other); });
        } catch (const std::system_error&) {
            // Fewer members: the job does with those there are.
        }
    }
    m_state.wait(0, std::memory_order_acquire);
    if (m_state.load(std::memory_order_acquire) == kGiven)
        (*m_job)(number);
    if (number == 0) {
        for (std::thread& other : m_others)
            other.join();
    }
}

}  // namespace tolvane
