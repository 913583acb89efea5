#include "picture/StopEvent.h"

#include <chrono>

namespace tolvane {

bool StopEvent::WaitFor(std::uint32_t milliseconds)
{
    std::unique_lock lock(m_mutex);
    return m_woken.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

void StopEvent::Wake()
{
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_woken.notify_all();
}

void StopEvent::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_set = false;
}

}  // namespace tolvane
